/*
 * Checks a circle given by its rectangle and turn: when it counts as an ellipse, its measures, hit
 * testing, element records, snapping, cached path and copying. One helper builds the shapes, which
 * stand alone except where the section's scale or a crossing with another shape matters. The
 * snapping tests hand the shape a recorder and then read back the kind and points it received,
 * while the crossing test goes through a whole document and its snap mark.
 */
#include "../view/SnapTestSupport.h"
#include "ShapeTestSupport.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/NotificationCenter.h"
#include "shapes/KRVCircle.h"

#include <QtMath>

#include <cmath>

using snaptest::SnapDocument;

namespace {

// x and y are the corner of the unturned rectangle, not the centre: circle(-5, -5, 10, 10) has its
// centre at the origin and radius 5.
std::shared_ptr<KRVCircle> circle(double x, double y, double w, double h, double angle = 0)
{
    auto shape = std::make_shared<KRVCircle>();
    shape->setRectangle({{x, y, 0}, {w, h}});
    shape->setRotationAngle(angle);
    return shape;
}

} // namespace

TEST(Circle, EllipseToleranceGrowsWithTheSectionScale)
{
    SectionDocument document;
    // The sides differ by 2e-5, which is above the tolerance of 1e-5 but below the 0.001 that
    // scale 100 gives, so one and the same shape changes its answer.
    const auto shape = circle(0, 0, 10, 10.00002);
    EXPECT_TRUE(shape->isEllipse()) << "outside a section the tolerance is 1e-5";
    EXPECT_FALSE(circle(0, 0, 10, 10)->isEllipse());

    shape->setSectionItem(document.section);
    document.section->setScaleFactor(100);
    EXPECT_FALSE(shape->isEllipse()) << "at scale 100 the tolerance is 0.001";
}

TEST(Circle, Measures)
{
    const auto ellipse = circle(0, 0, 10, 4);
    // The radius of an ellipse is half its width, 10 / 2, whatever its height.
    EXPECT_DOUBLE_EQ(ellipse->radius(), 5);
    // Ramanujan's approximation π(3(a + b) − √((3a + b)(a + 3b))) with a = 5 and b = 2: 3 · 7 = 21
    // and 17 · 11 = 187.
    EXPECT_NEAR(ellipse->lengthOfShape(), M_PI * (21 - std::sqrt(187.0)), 1e-12);
    EXPECT_NEAR(ellipse->lengthOfShape(), 23.013, 1e-3);
    EXPECT_DOUBLE_EQ(circle(0, 0, 10, 10)->lengthOfShape(), 10 * M_PI);
    EXPECT_NEAR(circle(0, 0, 10, 10, 45)->areaOfShape(), 25 * M_PI, 1e-12);
    // The turn is about the centre, so 30° leaves it at 2 + 10 / 2 = 7 and 4 + 6 / 2 = 7.
    const KRVPoint centre = circle(2, 4, 10, 6, 30)->centerOPoint();
    EXPECT_DOUBLE_EQ(centre.x, 7);
    EXPECT_DOUBLE_EQ(centre.y, 7);
}

TEST(Circle, OnlyTheOutlineIsHit)
{
    struct Row {
        const char* name;
        std::shared_ptr<KRVCircle> shape;
        KRVPoint point;
        double range;
        bool hit;
    };
    // The radius is 5, so a point at 5.3 is 0.3 away from the outline. The ellipse turned by 90°
    // reaches 5 along y but just 2 along x, which is why (5, 0) misses it.
    const Row rows[] = {
        {"0.3 outside, range 0.5", circle(-5, -5, 10, 10), KRVMakePoint(5.3, 0), 0.5, true},
        {"0.3 outside, range 0.2", circle(-5, -5, 10, 10), KRVMakePoint(5.3, 0), 0.2, false},
        {"the centre", circle(-5, -5, 10, 10), KRVMakePoint(0, 0), 0.5, false},
        {"the end of a turned ellipse's long axis", circle(-5, -2, 10, 4, 90), KRVMakePoint(0, 5),
         0.01, true},
        {"where the unturned ellipse would end", circle(-5, -2, 10, 4, 90), KRVMakePoint(5, 0),
         0.01, false},
        {"a flat ellipse is hit on its line", circle(-5, 0, 10, 0), KRVMakePoint(2, 0.1), 0.2,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.shape->isUnderPoint(row.point, row.range), row.hit);
    }
}

TEST(Circle, ElementRecordsSayCircleOrEllipse)
{
    const auto ellipse = circle(-5, -2, 10, 4);
    QVariantMap hit;
    ASSERT_TRUE(ellipse->isElementUnderPoint(KRVMakePoint(5, 0), 0.1, hit));
    EXPECT_EQ(hit.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeEllipse);
    EXPECT_TRUE(hit.contains(KRVElementObjectKey));

    // The rectangle query fills the same type key as the point query but answers arc for the very
    // ellipse that was reported as an ellipse above.
    QVariantMap inRect;
    ASSERT_TRUE(ellipse->isElementInRect({{-10, -10, 0}, {20, 20}}, inRect));
    EXPECT_EQ(inRect.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeArc);
    EXPECT_TRUE(inRect.value(KRVElementIsFullContainKey).toBool());

    // One map serves both failing queries, as a miss must leave the caller's record unchanged.
    QVariantMap untouched;
    EXPECT_FALSE(ellipse->isElementInRect({{20, 20, 0}, {1, 1}}, untouched));
    EXPECT_FALSE(ellipse->isElementUnderPoint(KRVMakePoint(0, 0), 0.1, untouched));
    EXPECT_TRUE(untouched.isEmpty());
}

TEST(Circle, OutlineParameterCountsTurnsFromTheShapesOwnAxis)
{
    const auto shape = circle(-5, -5, 10, 10);
    // The start value of -1 is no valid parameter, so the values read below must have been written
    // by the call.
    double t = -1;
    EXPECT_EQ(
        shape->snappedPointAtRectParameter(KRVSquareRectAroundPoint(KRVMakePoint(5, 0), 1), t), 1u);
    EXPECT_DOUBLE_EQ(t, 1) << "a direction of 0 is a full turn";
    EXPECT_EQ(
        shape->snappedPointAtRectParameter(KRVSquareRectAroundPoint(KRVMakePoint(0, 5), 1), t), 1u);
    EXPECT_DOUBLE_EQ(t, 0.25);
    // The square around the centre does not reach the outline 5 away, so the answer is KRVNotFound
    // rather than a count.
    EXPECT_EQ(
        shape->snappedPointAtRectParameter(KRVSquareRectAroundPoint(KRVMakePoint(0, 0), 1), t),
        KRVNotFound);
}

TEST(Circle, SnapsToAxisEndsCentreAndOutline)
{
    const auto shape = circle(-5, -5, 10, 10);
    shapetest::SnapRecorder top;
    ASSERT_TRUE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, 5), 1),
                                          KRVSnapMaskCorner | KRVSnapMaskCenter, top));
    EXPECT_TRUE(KRVEqualPoints(top.snapped, KRVMakePoint(0, 5)));
    EXPECT_EQ(top.kind, 1u);

    shapetest::SnapRecorder centre;
    ASSERT_TRUE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, 0), 1),
                                          KRVSnapMaskCenter, centre));
    EXPECT_EQ(centre.kind, 4u);

    // The outline is recorded with its centre, a point on it and the point at the pointer.
    shapetest::SnapRecorder outline;
    // The call returns false although the outline was handed to the recorder: false means that no
    // point was settled on, not that nothing was offered. The pointer at (3.6, 3.6) is 5.09 from
    // the centre, and its point on the circle is the one at 45° and distance 5, about (3.54,
    // 3.54).
    EXPECT_FALSE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(3.6, 3.6), 1),
                                           KRVSnapMaskOnLine, outline));
    EXPECT_EQ(outline.recordedType, KRVSnappedTypeCircle);
    EXPECT_DOUBLE_EQ(KRVDistanceBetweenPoints(outline.recorded[0], outline.recorded[2]), 5);
    EXPECT_NEAR(outline.recorded[3].x, 5 * std::cos(M_PI / 4), 1e-9);
    EXPECT_NEAR(outline.recorded[3].y, 5 * std::sin(M_PI / 4), 1e-9);

    shape->setIgnoreSnap(true);
    shapetest::SnapRecorder ignored;
    // Even with every mask bit set, a shape that ignores snapping must leave the recorder as it
    // was.
    EXPECT_FALSE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, 5), 1),
                                           ~quint64{0}, ignored));
    EXPECT_EQ(ignored.kind, 0u);
}

TEST(Circle, HighlightFindsTheOutlineAtTheRadiusOfATurnedCircle)
{
    // A circle turned by 45° has bounds wider than itself; the highlighted point lies on the
    // circle, not at half the bounds' width.
    const auto shape = circle(-5, -5, 10, 10, 45);
    shape->makeRealBounds();
    ASSERT_GT(shape->realBounds().size.width, 10.1);
    shapetest::SnapRecorder highlight;
    // The recorder has to ask for a highlight; the same call with a recorder left at its defaults
    // fails below.
    highlight.highlight = 8;
    ASSERT_TRUE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(5, 0), 0.5),
                                          KRVSnapMaskHighlight, highlight));
    EXPECT_EQ(highlight.kind, 12u);
    EXPECT_NEAR(highlight.recorded[3].x, 5, 1e-9);
    EXPECT_NEAR(highlight.recorded[3].y, 0, 1e-9);

    shapetest::SnapRecorder notAsked;
    EXPECT_FALSE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(5, 0), 0.5),
                                           KRVSnapMaskHighlight, notAsked))
        << "circles highlight only when the tool asks for them";
}

TEST(Circle, TwoCirclesCrossThroughTheSnapMark)
{
    SnapDocument document;
    for (const double x : {0.0, 8.0}) {
        // The centres are at x = 0 and x = 8 with radius 5, so the outlines cross at x = 4 and y =
        // ±√(25 − 16) = ±3. The pointer is next to the upper crossing.
        auto shape = circle(x - 5, -5, 10, 10);
        shape->setLayerItem(document.layers[0]);
        shape->setSectionItem(document.section);
        shape->makeRealBounds();
        document.section->shapeManager()->addShape(shape);
    }
    const KRVPoint snapped = document.snap(KRVMakePoint(4.2, 3.1), KRVSnapMaskCrossing);
    EXPECT_NEAR(snapped.x, 4, 1e-9);
    EXPECT_NEAR(snapped.y, 3, 1e-9);
    EXPECT_EQ(document.mark().snappedPoints().currentType(), 3u);
}

TEST(Circle, EllipseOffersItsGeometryToCrossings)
{
    const std::optional<KRVSnappingEllipse> ellipse = circle(0, 0, 10, 4, 30)->snappingEllipse();
    ASSERT_TRUE(ellipse);
    EXPECT_DOUBLE_EQ(ellipse->semiAxisA, 5);
    EXPECT_DOUBLE_EQ(ellipse->semiAxisB, 2);
    // The rotation is handed over in radians, while the shape itself keeps degrees.
    EXPECT_DOUBLE_EQ(ellipse->rotation, qDegreesToRadians(30.0));
    EXPECT_DOUBLE_EQ(ellipse->center.x, 5);
}

TEST(Circle, FlatnessChangeDropsTheCachedOutline)
{
    const auto shape = circle(0, 0, 10, 10);
    // Asking for the path fills the cache that drawPath shows; without this step the check after
    // the notification would prove nothing.
    ASSERT_TRUE(shape->bezierPathWithRatio(1));
    ASSERT_TRUE(shape->drawPath());
    pf::NotificationCenter::defaultCenter().post(KRVDefaultFlatnessDidChangeNotification);
    EXPECT_FALSE(shape->drawPath());
    EXPECT_TRUE(shape->isCurved());
}

TEST(Circle, CopyAndKeyListsAreTheRectangles)
{
    const auto shape = circle(1, 2, 10, 4, 20);
    const auto copied = std::dynamic_pointer_cast<KRVCircle>(shape->copy());
    ASSERT_TRUE(copied);
    EXPECT_DOUBLE_EQ(copied->rectWidth(), 10);
    EXPECT_DOUBLE_EQ(copied->rotationAngle(), 20);
    // A circle adds no stored values to the rectangle's, so equal lists keep the layout of both
    // records the same.
    EXPECT_EQ(KRVCircle::keysForStoreProperties(), KRVRectangle::keysForStoreProperties());
    EXPECT_EQ(KRVCircle::keysForEditProperties(),
              (QStringList{"rectWidth", "rectHeight", "rotationAngle"}));
}
