/*
 * Gives geometry tests readable failure output and comparisons with a tolerance. The EXPECT macros
 * hand the argument texts and values to a predicate, which on failure prints both through the
 * PrintTo overloads that googletest picks up. Value lists for point array functions are built here
 * too.
 */
#pragma once

#include "geometry/KRVPoint.h"
#include "geometry/KRVValueBoxing.h"

#include <QVariantList>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Readable failures for the value records, and near-predicates that print both values and
// the tolerance.

inline void PrintTo(const KRVPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}
// googletest finds PrintTo by argument-dependent lookup, so these overloads stay at global scope
// and not in geometry_test.
inline void PrintTo(const NSPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const KRVRect& r, std::ostream* os)
{
    *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height
        << "; z " << r.origin.z << ")";
}
inline void PrintTo(const NSRect& r, std::ostream* os)
{
    *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height
        << ")";
}

namespace geometry_test {

// An absolute tolerance, not scaled by the size of the coordinates.
inline constexpr double nearTolerance = 1e-9;

inline ::testing::AssertionResult pointsNear(const char* aText, const char* bText, KRVPoint a,
                                             KRVPoint b, double tolerance = nearTolerance)
{
    // Each axis is compared on its own and the limit is inclusive. z is ignored, so a test that
    // cares about z must check it separately. A NaN coordinate fails, because its comparison is
    // false.
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << aText << " = " << ::testing::PrintToString(a) << " is not within " << tolerance
           << " of " << bText << " = " << ::testing::PrintToString(b);
}

inline ::testing::AssertionResult rectsNear(const char* aText, const char* bText, NSRect a,
                                            NSRect b, double tolerance = nearTolerance)
{
    if (std::abs(a.origin.x - b.origin.x) <= tolerance &&
        std::abs(a.origin.y - b.origin.y) <= tolerance &&
        std::abs(a.size.width - b.size.width) <= tolerance &&
        std::abs(a.size.height - b.size.height) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << aText << " = " << ::testing::PrintToString(a) << " is not within " << tolerance
           << " of " << bText << " = " << ::testing::PrintToString(b);
}

inline ::testing::AssertionResult rectsNear(const char* aText, const char* bText, KRVRect a,
                                            KRVRect b, double tolerance = nearTolerance)
{
    // The conversion leaves out the origin's z, so rectangles that differ only in z pass, and a
    // failure message shows no z.
    return rectsNear(aText, bText, KRVRectToNSRect(a), KRVRectToNSRect(b), tolerance);
}

inline bool isNoPoint(KRVPoint p)
{
    return KRVEqualPoints(p, KRVNoPoint);
}

// The points boxed as the value lists of point arrays hold them.
inline QVariantList boxed(std::initializer_list<KRVPoint> points)
{
    QVariantList list;
    for (const KRVPoint& p : points)
        list.append(KRVValueWithPoint(p));
    return list;
}

} // namespace geometry_test

// The macro passes just two values, so the default tolerance applies; another one needs a direct
// call of the predicate. A bare braced point such as {1, 2} would be split at its comma by the
// preprocessor, hence KRVMakePoint in the tests.
#define EXPECT_POINT_NEAR(a, b) EXPECT_PRED_FORMAT2(geometry_test::pointsNear, a, b)
#define EXPECT_RECT_NEAR(a, b) EXPECT_PRED_FORMAT2(geometry_test::rectsNear, a, b)
