#include "GeometryTestSupport.h"

#include "geometry/KRVHandleRects.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"

#include <vector>

namespace {

// Regression: GCC 12.2 at -O2 dropped pairs of double → float → double conversions, so sizes
// that must pass through single precision kept their double values.
struct NarrowRow {
    double value;
    double narrowed; // the value rounded to float, written out
};

const std::vector<NarrowRow> narrowRows{{0.1, 0.10000000149011612}, {0.3, 0.30000001192092896}};

TEST(SinglePrecisionSteps, CentredRectsAndHandlesKeepFloatSizes)
{
    for (const NarrowRow& row : narrowRows) {
        SCOPED_TRACE(row.value);
        const float side = static_cast<float>(row.value);
        const NSRect square = KRVSquareNSRectAroundPoint({1, 1}, side);
        EXPECT_EQ(square.size.width, row.narrowed);
        EXPECT_EQ(square.size.height, row.narrowed);
        const NSRect handle = KRVHandleRectAtMinXMinY(side, {{0, 0}, {10, 10}});
        EXPECT_EQ(handle.size.width, row.narrowed);
        EXPECT_EQ(handle.size.height, row.narrowed);
        const NSRect mapped =
            KRVTransformNSRect(pf::AffineTransform{}, {{0, 0}, {row.value, row.value}});
        EXPECT_EQ(mapped.size.width, row.narrowed);
        EXPECT_EQ(mapped.size.height, row.narrowed);
        const NSRect spanned = KRVNSRectFromPoints({0, 0}, {row.value, row.value});
        EXPECT_EQ(spanned.size.width, row.narrowed);
        EXPECT_EQ(spanned.size.height, row.narrowed);
    }
}

} // namespace
