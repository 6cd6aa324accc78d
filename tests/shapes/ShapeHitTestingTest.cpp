/*
 * Checks how shapes answer questions about points and rectangles: closeness to a path, a path
 * crossing a rectangle's edge, and a point on an arc. These three are static functions fed with
 * hand-made geometry whose distances can be worked out on paper. BoxShape then shows what the base
 * class does with them: it answers by its outline or its bounds, and leaves records and snap
 * receivers untouched. Most cases sit in tables, where the row's name identifies a failure.
 */
#include "ShapeTestSupport.h"

#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <QPainterPath>

using shapetest::BoxShape;

namespace {

pf::BezierPath pathOf(const QPainterPath& path)
{
    return pf::BezierPath::fromQPainterPath(path);
}

// A curve from (0, 0) bulging up to (10, 0), then a line down to (10, -10).
pf::BezierPath curveThenLine()
{
    QPainterPath path({0, 0});
    path.cubicTo({3, 5}, {7, 5}, {10, 0});
    path.lineTo({10, -10});
    return pathOf(path);
}

// Records nothing: the base shape must not call it.
class SilentReceiver : public KRVSnapReceiver {
public:
    void setSnappedPoint(KRVPoint, quint64) override { ++calls; }
    KRVPoint snappedObject(KRVShape*, const KRVOutline*, const KRVPoint*, unsigned long, double,
                           KRVRect, unsigned long) override
    {
        ++calls;
        return KRVNoPoint;
    }
    quint64 highlightType() const override { return 0; }
    // Counts both callbacks, so a zero shows that neither was reached.
    int calls = 0;
};

} // namespace

TEST(ShapeHitTesting, PointNearThePathWalksLinesCurvesAndClosingSegments)
{
    // Bottom edge, a curve up to (10, 10), then the diagonal back to the start. (5, 5) lies on
    // that closing diagonal, while (5, 2) is 2 from the bottom edge and about 2.1 from the
    // diagonal.
    QPainterPath closedByCurve({0, 0});
    closedByCurve.lineTo({10, 0});
    closedByCurve.cubicTo({12, 3}, {12, 7}, {10, 10});
    closedByCurve.closeSubpath();

    struct Row {
        const char* name;
        pf::BezierPath path;
        KRVPoint point;
        double range;
        bool under;
    };
    // The curve's midpoint is (5, 3.75), its height being (3 × 5 + 3 × 5) / 8. The straight line
    // runs along x = 10, so (10.5, -5) is 0.5 away from it. A lone point has no segment to be
    // near, even at distance 0.
    const Row rows[] = {
        {"a path of one lone point", pathOf(QPainterPath({0, 0})), KRVMakePoint(0, 0), 1, false},
        {"0.5 off a straight edge is inside range 1", curveThenLine(), KRVMakePoint(10.5, -5), 1,
         true},
        {"0.5 off a straight edge is outside range 0.4", curveThenLine(), KRVMakePoint(10.5, -5),
         0.4, false},
        {"the line after a curve starts where the curve ended", curveThenLine(),
         KRVMakePoint(10, -9), 0.1, true},
        {"on the curve", curveThenLine(), KRVMakePoint(5, 3.75), 0.2, true},
        {"the closing segment runs from the curve's end to the start", pathOf(closedByCurve),
         KRVMakePoint(5, 5), 0.01, true},
        {"far from everything", pathOf(closedByCurve), KRVMakePoint(5, 2), 0.5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVShape::isUnderPointOnPath(row.point, row.path, row.range), row.under);
    }
    // An absent path is near nothing, however wide the range.
    EXPECT_FALSE(KRVShape::isUnderPointOnPath(KRVMakePoint(0, 0), std::nullopt, 100));
}

TEST(ShapeHitTesting, ShapeIsUnderPointThroughItsOutline)
{
    const auto shape = BoxShape::make(QRectF(0, 0, 10, 10));
    EXPECT_TRUE(shape->isUnderPoint(KRVMakePoint(10.5, 5), 1));
    // The centre is 5 away from every edge. Lying inside the outline does not count, only lying
    // near it.
    EXPECT_FALSE(shape->isUnderPoint(KRVMakePoint(5, 5), 1));
    EXPECT_FALSE(BoxShape::make()->isUnderPoint(KRVMakePoint(0, 0), 10)); // no outline
}

TEST(ShapeHitTesting, PathOverRectCountsPiecesCrossingAnEdge)
{
    struct Row {
        const char* name;
        KRVRect rect;
        bool over;
    };
    const pf::BezierPath path = curveThenLine();
    // Only a crossing of the rectangle's edge counts. The third rectangle spans x from -1 to 11
    // and y from -11 to 6 and so encloses the path untouched, which gives false; a caller that
    // wants enclosed shapes as well must test for them separately.
    const Row rows[] = {
        {"a rect the line crosses", {{8, -6, 0}, {4, 2}}, true},
        {"a rect the curve crosses", {{4, 2, 0}, {2, 4}}, true},
        {"a rect holding the whole path", {{-1, -11, 0}, {12, 17}}, false},
        {"a rect away from the path", {{20, 20, 0}, {2, 2}}, false},
        {"a rect crossed only by a line after the curve", {{9, -4, 0}, {2, 1}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVShape::isElementOverRectOnPath(row.rect, path), row.over);
    }
}

TEST(ShapeHitTesting, BaseShapeAnswersOnlyByItsBounds)
{
    const auto shape = BoxShape::make(QRectF(0, 0, 10, 10));
    shape->makeRealBounds();
    EXPECT_TRUE(shape->isElementOverRect({{10, 0, 0}, {5, 5}})) << "touching counts";
    EXPECT_FALSE(shape->isElementOverRect({{10.01, 0, 0}, {5, 5}}));

    QVariantMap record;
    EXPECT_FALSE(shape->isElementUnderPoint(KRVMakePoint(0, 0), 5, record));
    // The rectangle encloses the whole shape and the answer is still false: the base class has no
    // elements to offer and must leave the record empty.
    EXPECT_FALSE(shape->isElementInRect({{-1, -1, 0}, {20, 20}}, record));
    EXPECT_TRUE(record.isEmpty());

    SilentReceiver receiver;
    // Every bit of the mask is set and the rectangle covers the corner (0, 0), so neither can be
    // the reason that nothing snaps.
    EXPECT_FALSE(shape->snappedPointAtRect({{-1, -1, 0}, {2, 2}}, ~quint64{0}, receiver));
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_TRUE(KRVEqualPoints(shape->surfaceSnappedPoint(KRVSnappedShape{}), KRVNoPoint));
    EXPECT_FALSE(shape->snappingEllipse());
}

TEST(ShapeHitTesting, PointOnArcMustLieInsideTheClockwiseSweep)
{
    struct Row {
        const char* name;
        KRVPoint point;
        double start, end;
        bool under;
    };
    const KRVPoint centre = KRVMakePoint(0, 0);
    // Angles are in degrees and the sweep runs clockwise, towards smaller angles. From 180 to 0 it
    // passes 90, so (0, 10) is on it. From 90 to 270 it passes 0, so (10, 0.01), at about 0.06
    // degrees, is on it and (-10, 0), at 180, is not. Equal angles make an empty sweep, not a full
    // circle.
    const Row rows[] = {
        {"start above end: between them", KRVMakePoint(0, 10), 180, 0, true},
        {"start above end: outside", KRVMakePoint(0, -10), 180, 0, false},
        {"start above end: on the start direction is not inside", KRVMakePoint(-10, 0), 180, 0,
         false},
        {"start below end: the sweep wraps through 0", KRVMakePoint(10, 0.01), 90, 270, true},
        {"start below end: not between", KRVMakePoint(-10, 0), 90, 270, false},
        {"start equal to end: never", KRVMakePoint(0, 10), 45, 45, false},
        {"off the radius by more than the range", KRVMakePoint(0, 12), 180, 0, false},
        {"off the radius within the range", KRVMakePoint(0, 11), 180, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Radius 10 and range 1: a point 11 from the centre still counts, so the range includes
        // its limit, and one at 12 does not.
        EXPECT_EQ(KRVShape::isUnderPointOnArc(row.point, centre, 10, row.start, row.end, 1),
                  row.under);
    }
}
