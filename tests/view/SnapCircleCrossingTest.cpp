#include "SnapTestSupport.h"

#include "shapes/KRVCircle.h"

#include <gtest/gtest.h>

namespace {

using namespace snaptest;

std::shared_ptr<KRVCircle> placeSnapCircle(SnapDocument& d, KRVPoint centre, double radius)
{
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{centre.x - radius, centre.y - radius, 0}, {2 * radius, 2 * radius}});
    circle->setLayerItem(d.layers[0]);
    circle->setSectionItem(d.section);
    circle->makeRealBounds();
    d.section->shapeManager()->addShape(circle);
    return circle;
}

::testing::AssertionResult circleCrossingNear(const char* aText, const char* bText, KRVPoint a,
                                              KRVPoint b)
{
    return geometry_test::pointsNear(aText, bText, a, b, 1e-6);
}

} // namespace

// Circles give their points in ordinary searches too, so they cross segments and other
// circles and give their nearest point.
TEST(SnapCircleCrossing, CirclesCrossSegmentsAndCircles)
{
    struct Row {
        const char* name;
        bool secondIsCircle; // else the vertical segment x = 6
    };
    // The circle of radius 10 about the origin meets both at (6, 8).
    for (const Row& row : {Row{"segment", false}, Row{"circle", true}}) {
        SCOPED_TRACE(row.name);
        SnapDocument d;
        placeSnapCircle(d, KRVMakePoint(0, 0), 10);
        if (row.secondIsCircle)
            placeSnapCircle(d, KRVMakePoint(12, 0), 10);
        else
            d.place(KRVRect{{5, -20, 0}, {2, 40}},
                    recordsSegment(KRVMakePoint(6, -20), KRVMakePoint(6, 20)));

        EXPECT_PRED_FORMAT2(circleCrossingNear, d.snap(KRVMakePoint(6.3, 8.4), KRVSnapMaskCrossing),
                            KRVMakePoint(6, 8));
        EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindCrossing);

        // Just beyond the range the crossing is not taken.
        EXPECT_PRED_FORMAT2(circleCrossingNear, d.snap(KRVMakePoint(7.6, 8.4), KRVSnapMaskCrossing),
                            KRVMakePoint(7.6, 8.4));
        EXPECT_FALSE(d.mark().isSnapped());
    }
}

TEST(SnapCircleCrossing, NearestPointOnACircle)
{
    SnapDocument d;
    placeSnapCircle(d, KRVMakePoint(0, 0), 10);
    const KRVPoint snapped = d.snap(KRVMakePoint(0, 10.5), KRVSnapMaskOnLine);
    EXPECT_PRED_FORMAT2(circleCrossingNear, snapped, KRVMakePoint(0, 10));
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindOnLine);
}
