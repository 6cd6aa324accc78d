#pragma once

#include "CurvesTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandViewController.h"
#include "curves/KRVOffsetManager.h"
#include "geometry/KRVCurveFitting.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/UserDefaults.h"

#include <QVariantList>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace offset_test {

// The corner types by name.
constexpr unsigned long miterJoin = KRVMiterCorner, roundJoin = KRVRoundCorner,
                        bevelJoin = KRVBevelCorner;

// The offsets read the corner type from the shared command panel at every corner, and the
// polyline's round corners take the flatness from the user defaults: each test sets what it
// needs and gets both back as they were. Tests run in parallel processes that share the
// settings file, so the flatness is registered in this process only, never written; the
// application caches it, so the cache is emptied after each change (and the application made
// before, so that its own registration does not come after ours).
class OffsetTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        KRVCommandViewController::sharedCommandViewController().resetValues();
        KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
        pf::UserDefaults::standardUserDefaults().registerDefaults(
            {{flatnessKey(), KRVAppDelegate::userDefaultDic().value(flatnessKey())}});
        app.clearCacheUserDefaultValues();
    }

    static void setCornerType(unsigned long type)
    {
        KRVCommandViewController::sharedCommandViewController().setInteger(
            long(type), QStringLiteral("lineJoinStyle"));
    }
    static void setFlatness(double flatness)
    {
        KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
        pf::UserDefaults::standardUserDefaults().registerDefaults({{flatnessKey(), flatness}});
        app.clearCacheUserDefaultValues();
    }
    static QString flatnessKey() { return QStringLiteral("defalutFlatness"); }

    static KRVOffsetManager manager(double radius, bool left, double scale = 1)
    {
        KRVOffsetManager m;
        m.setOffsetRadius(radius);
        m.setIsLeftSide(left);
        m.setCurrentScale(scale);
        return m;
    }
};

// An outline through the points joined by straight pieces whose controls lie at a third and
// two thirds of each piece (the open ends keep theirs on their points).
inline std::shared_ptr<KRVCurves> straightCurves(const std::vector<KRVPoint>& points)
{
    auto curves = std::make_shared<KRVCurves>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const KRVPoint p = points[i];
        const KRVPoint before = i > 0 ? points[i - 1] : p,
                       after = i + 1 < points.size() ? points[i + 1] : p;
        curves->appendAnchor(curves_test::anchor(KRVPointAtRatio(1.0 / 3, p, before), p,
                                                 KRVPointAtRatio(1.0 / 3, p, after)));
    }
    return curves;
}

inline std::vector<KRVPoint> unboxed(const QVariantList& boxes)
{
    std::vector<KRVPoint> points;
    for (const QVariant& box : boxes)
        points.push_back(KRVPointValue(box));
    return points;
}

inline bool isFinitePoint(KRVPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Point lists equal within the tolerance, printed whole when they are not.
inline ::testing::AssertionResult pointListsNear(const std::vector<KRVPoint>& actual,
                                                 const std::vector<KRVPoint>& expected,
                                                 double tolerance)
{
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = std::abs(actual[i].x - expected[i].x) <= tolerance &&
               std::abs(actual[i].y - expected[i].y) <= tolerance;
    if (same)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "within " << tolerance << "\n  actual:  ";
    for (const KRVPoint& p : actual)
        failure << ::testing::PrintToString(p) << " ";
    failure << "\n  expected:";
    for (const KRVPoint& p : expected)
        failure << " " << ::testing::PrintToString(p);
    return failure;
}

} // namespace offset_test
