/*
 * Checks how a rectangle finds points and rects on its outline and what it reports to a snap
 * search. Shapes come from one helper, and most tests run a table of named rows against them, with
 * turned and unturned forms side by side so that a test done in the wrong frame fails. The direct
 * snap tests pass in a receiver that records each call and offers no crossing, which exposes the
 * order of the search. The last group places rectangles in a document and goes through the view's
 * mark, where edges of different shapes can cross.
 */
#include "../view/SnapTestSupport.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/IndexSet.h"
#include "platform/KeyValueCoding.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"
#include "view/KRVSnapMark.h"
#include "view/KRVSnappedPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using geometry_test::isNoPoint;
using geometry_test::pointsNear;

// Comparisons with NaN are false, so a range check written as a rejection can let such a
// coordinate through. The rows using it expect a plain miss.
constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();

// The angle turns the shape counterclockwise about its centre: at 90°, corner (0, 0) of a 20 × 10
// rectangle goes to (15, -5). Radii of zero leave the corners sharp.
std::shared_ptr<KRVRectangle> makeRectangle(KRVRect rect, double degrees = 0, double radiusX = 0,
                                            double radiusY = 0)
{
    auto shape = std::make_shared<KRVRectangle>();
    // The radius setters leave the outline cache alone; setRectangle drops it last.
    shape->setRadiusOfX(radiusX);
    shape->setRadiusOfY(radiusY);
    shape->setRotationAngle(degrees);
    shape->setRectangle(rect);
    return shape;
}

KRVRect rectOf(double x, double y, double width, double height)
{
    return {{x, y, 0}, {width, height}};
}

// Keeps what a shape tells it; answers a crossing only when a test gives one.
class RecordingReceiver : public KRVSnapReceiver {
public:
    struct Snapped {
        KRVPoint point;
        quint64 kind;
    };
    // One reported edge. For a rectangle, points[0] and points[1] are its ends, points[2] is
    // KRVNoPoint and points[3] is the point of the edge nearest to the snap rect's centre. The two
    // pointers are borrowed, so compare them only while the shape is alive.
    struct Element {
        KRVShape* object;
        const KRVOutline* subObject;
        std::array<KRVPoint, 4> points;
        unsigned long index;
        double para;
        KRVRect range;
        unsigned long objType;
    };

    // Appends without replacing, so a test can tell one reported point from several.
    void setSnappedPoint(KRVPoint point, quint64 kind) override
    {
        snapped.push_back({point, kind});
    }
    KRVPoint snappedObject(KRVShape* object, const KRVOutline* subObject, const KRVPoint* points,
                           unsigned long index, double para, KRVRect range,
                           unsigned long objType) override
    {
        Element element{object, subObject, {}, index, para, range, objType};
        // Reads four entries whatever the kind of object, so the caller's array must hold at least
        // four. They are copied because the record is read after the call has returned.
        std::copy(points, points + 4, element.points.begin());
        elements.push_back(element);
        // KRVNoPoint means no crossing was found, which lets the shape go on to its next edge.
        // Returning a point here would change what the edge order test sees.
        return KRVNoPoint;
    }
    // The shape asks for this value during a highlight search. It stays 0 unless a test sets it.
    quint64 highlightType() const override { return highlight; }

    quint64 highlight = 0;
    std::vector<Snapped> snapped;
    std::vector<Element> elements;
};

} // namespace

TEST(RectangleHitTesting, OutlineHitIsMeasuredInTheRectanglesOwnFrame)
{
    // 20 × 10 at the origin; turned by 90° about (10, 5) it covers x 5..15, y -5..15.
    const auto sharp = makeRectangle(rectOf(0, 0, 20, 10));
    const auto turned = makeRectangle(rectOf(0, 0, 20, 10), 90);
    // Corner arcs of radius 3: the one at the minimum corner is centred on (3, 3).
    const auto rounded = makeRectangle(rectOf(0, 0, 20, 10), 0, 3, 3);
    const auto point = makeRectangle(rectOf(5, 5, 0, 0));
    // The point of the arc on the diagonal, about 0.88 in both x and y, lies exactly 3 from the
    // arc's centre (3, 3).
    const double onArc = 3 - 3 / std::sqrt(2.0);

    struct Row {
        const char* name;
        std::shared_ptr<KRVRectangle> shape;
        KRVPoint point;
        double range;
        bool under;
    };
    // The distances decide each row. From corner (20, 10), the point (20.5, 10.5) is 0.71 away and
    // hits, while (20.8, 10.8) is 1.13 away and misses although each coordinate is within 1. The
    // point (0.2, 0.2) is 3.96 from the arc's centre, so 0.96 off the arc and beyond the range of
    // 0.5. A shape of zero size acts as a single point.
    const Row rows[] = {
        {"the middle of a sharp rectangle", sharp, KRVMakePoint(10, 5), 1, false},
        {"0.5 outside an edge with range 1", sharp, KRVMakePoint(20.5, 5), 1, true},
        {"0.5 outside an edge with range 0.4", sharp, KRVMakePoint(20.5, 5), 0.4, false},
        {"0.7 from a corner diagonally", sharp, KRVMakePoint(20.5, 10.5), 1, true},
        {"inside the reach of the edges but 1.1 from the corner", sharp, KRVMakePoint(20.8, 10.8),
         1, false},
        {"just outside a turned edge", turned, KRVMakePoint(15.5, 12), 1, true},
        {"near the unturned top edge, off the turned outline", turned, KRVMakePoint(1, 9.5), 1,
         false},
        {"the middle of a turned rectangle", turned, KRVMakePoint(10, 5), 1, false},
        {"on a rounded corner's arc", rounded, KRVMakePoint(onArc, onArc), 0.1, true},
        {"on the sharp corner a rounded one cuts off", rounded, KRVMakePoint(0.2, 0.2), 0.5, false},
        {"0.5 off a rounded rectangle's straight edge", rounded, KRVMakePoint(10, 10.5), 1, true},
        {"the middle of a rounded rectangle", rounded, KRVMakePoint(10, 5), 1, false},
        {"near a rectangle of zero size", point, KRVMakePoint(5.5, 5), 1, true},
        {"away from a rectangle of zero size", point, KRVMakePoint(7, 5), 1, false},
        {"a point that is no number", sharp, KRVMakePoint(noNumber, 5), 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.shape->isUnderPoint(row.point, row.range), row.under);
    }
}

TEST(RectangleHitTesting, EdgeUnderPointRecordsItsCornersInTheFixedOrder)
{
    // Corners p0 (0, 0), p1 (0, 20), p2 (10, 20), p3 (10, 0).
    const auto shape = makeRectangle(rectOf(0, 0, 10, 20));
    struct Row {
        const char* name;
        KRVPoint point;
        qint64 start;
        qint64 end;
        KRVPoint startPoint;
        KRVPoint endPoint;
    };
    // Edge i runs from corner i to the next one, and the last wraps from 3 to 0. Where two edges
    // are equally near, the lower index wins, so p1 gives edge 0 rather than 1, and p0 gives edge
    // 0 rather than 3.
    const Row rows[] = {
        {"left edge", KRVMakePoint(0.3, 10), 0, 1, KRVMakePoint(0, 0), KRVMakePoint(0, 20)},
        {"top edge", KRVMakePoint(5, 20.2), 1, 2, KRVMakePoint(0, 20), KRVMakePoint(10, 20)},
        {"right edge", KRVMakePoint(9.9, 3), 2, 3, KRVMakePoint(10, 20), KRVMakePoint(10, 0)},
        {"the closing edge runs from 3 to 0", KRVMakePoint(5, -0.2), 3, 0, KRVMakePoint(10, 0),
         KRVMakePoint(0, 0)},
        {"at p1 the left edge comes before the top", KRVMakePoint(0, 20), 0, 1, KRVMakePoint(0, 0),
         KRVMakePoint(0, 20)},
        {"at p0 the left edge comes before the closing one", KRVMakePoint(-0.1, -0.1), 0, 1,
         KRVMakePoint(0, 0), KRVMakePoint(0, 20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantMap record;
        ASSERT_TRUE(shape->isElementUnderPoint(row.point, 0.5, record));
        EXPECT_EQ(record.value(KRVElementStartIndexKey).toLongLong(), row.start);
        EXPECT_EQ(record.value(KRVElementEndIndexKey).toLongLong(), row.end);
        // The record holds the corners of the edge, not the place that was hit, so the values are
        // exact even for a probe 0.3 off the edge.
        EXPECT_EQ(KRVPointValue(record.value(KRVElementStartPointKey)), row.startPoint);
        EXPECT_EQ(KRVPointValue(record.value(KRVElementEndPointKey)), row.endPoint);
        EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeLine);
        EXPECT_EQ(pf::objectFromVariant<KRVRectangle>(record.value(KRVElementObjectKey)), shape);
    }

    // A miss must leave the caller's map as it was, which the unrelated entry makes visible.
    QVariantMap untouched{{QStringLiteral("kept"), 1}};
    EXPECT_FALSE(shape->isElementUnderPoint(KRVMakePoint(5, 10), 0.5, untouched));
    EXPECT_EQ(untouched, (QVariantMap{{QStringLiteral("kept"), 1}}));
}

TEST(RectangleHitTesting, EdgeOfATurnedRectangleRunsBetweenItsTurnedCorners)
{
    // Turned by 90° about (10, 5): p0 (15, -5), p1 (5, -5), p2 (5, 15), p3 (15, 15).
    const auto shape = makeRectangle(rectOf(0, 0, 20, 10), 90);
    QVariantMap record;
    // The probe is 0.2 below the edge y = -5. That edge was the left one before turning, so it
    // keeps index 0 although it now lies at the bottom.
    ASSERT_TRUE(shape->isElementUnderPoint(KRVMakePoint(10, -5.2), 0.5, record));
    EXPECT_EQ(record.value(KRVElementStartIndexKey).toLongLong(), 0);
    EXPECT_PRED_FORMAT2(pointsNear, KRVPointValue(record.value(KRVElementStartPointKey)),
                        KRVMakePoint(15, -5));
    EXPECT_PRED_FORMAT2(pointsNear, KRVPointValue(record.value(KRVElementEndPointKey)),
                        KRVMakePoint(5, -5));
    // The unturned bottom edge is no edge of the shape.
    EXPECT_FALSE(shape->isElementUnderPoint(KRVMakePoint(2, 0), 0.5, record));
}

TEST(RectangleHitTesting, CornersInASelectionRect)
{
    // Corners p0 (0, 0), p1 (0, 20), p2 (10, 20), p3 (10, 0).
    const auto shape = makeRectangle(rectOf(0, 0, 10, 20));
    // 100 × 2 turned by 90° about (50, 1): it stands at x 49..51, y -49..51, while its
    // unturned rectangle lies at x 0..100, y 0..2.
    const auto standing = makeRectangle(rectOf(0, 0, 100, 2), 90);

    struct Row {
        const char* name;
        std::shared_ptr<KRVRectangle> shape;
        KRVRect rect;
        bool meets;
        QList<unsigned long> selected;
        bool fullContain;
    };
    // Touching counts as meeting: a rect spanning x 2..10 reaches the right edge at 10 from
    // within, without selecting any corner. The turned shape has p0 (51, -49), p1 (49, -49), p2
    // (49, 51) and p3 (51, 51), so a rect over y 50..52 selects 2 and 3. The rect over its
    // unturned place still crosses the two long sides and therefore meets it with an empty
    // selection.
    const Row rows[] = {
        {"holds the whole rectangle", shape, rectOf(-1, -1, 12, 22), true, {0, 1, 2, 3}, true},
        {"fits its edges exactly", shape, rectOf(0, 0, 10, 20), true, {0, 1, 2, 3}, true},
        {"touches only the inside of an edge", shape, rectOf(2, 5, 8, 2), true, {}, false},
        {"touches an edge from outside", shape, rectOf(10, 5, 3, 3), true, {}, false},
        {"holds the top corners", shape, rectOf(-1, 15, 12, 10), true, {1, 2}, false},
        {"lies apart", shape, rectOf(11, 5, 3, 3), false, {}, false},
        {"holds a turned rectangle whole",
         standing,
         rectOf(48, -50, 4, 102),
         true,
         {0, 1, 2, 3},
         true},
        {"holds the place of a turned rectangle's unturned form",
         standing,
         rectOf(-1, -1, 102, 4),
         true,
         {},
         false},
        {"holds the corners of one turned end",
         standing,
         rectOf(48, 50, 4, 2),
         true,
         {2, 3},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantMap record{{QStringLiteral("kept"), 1}};
        ASSERT_EQ(row.shape->isElementInRect(row.rect, record), row.meets);
        // The record is written only on a meeting, so for a miss the check is that nothing was
        // added, and the keys below are not read.
        if (!row.meets) {
            EXPECT_EQ(record, (QVariantMap{{QStringLiteral("kept"), 1}}));
            continue;
        }
        EXPECT_EQ(record.value(KRVElementSelectedIndexesKey).value<pf::IndexSet>().toList(),
                  row.selected);
        // Full containment goes with all four corners being selected. Two corners, or edges alone,
        // do not set it.
        EXPECT_EQ(record.value(KRVElementIsFullContainKey).toBool(), row.fullContain);
        EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeLine);
        EXPECT_EQ(pf::objectFromVariant<KRVRectangle>(record.value(KRVElementObjectKey)),
                  row.shape);
    }
}

TEST(RectangleHitTesting, OverARectWhenAnEdgeOrCornerOfTheTurnedShapeIsInIt)
{
    const auto standing = makeRectangle(rectOf(0, 0, 100, 2), 90);
    struct Row {
        const char* name;
        KRVRect rect;
        bool over;
    };
    // The shape covers x 49..51 and y -49..51. A rect over x 49.5..50.5 lies between the long
    // sides without touching them, so being inside the area does not count. The rect at x 50..53
    // crosses the side at 51.
    const Row rows[] = {
        {"across a turned edge", rectOf(50, 0, 3, 3), true},
        {"over a turned corner", rectOf(50, 50, 3, 3), true},
        {"wholly inside the shape", rectOf(49.5, 0, 1, 1), false},
        {"on the unturned form only", rectOf(10, 0, 3, 3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(standing->isElementOverRect(row.rect), row.over);
    }
}

TEST(RectangleHitTesting, PointSnapsTryCornersThenMiddlesThenTheCentre)
{
    // Corners (0, 0), (0, 10), (2, 10), (2, 0); the bottom edge's middle is (1, 0).
    const auto shape = makeRectangle(rectOf(0, 0, 2, 10));
    struct Row {
        const char* name;
        quint64 mask;
        KRVRect rect;
        KRVPoint point;
        quint64 kind;
    };
    // This rect holds corner (0, 0) and the middle (1, 0), both 0.5 from its centre, so the first
    // row is settled by the order of the kinds.
    const KRVRect nearBottom = KRVSquareRectAroundPoint(KRVMakePoint(0.5, 0), 3);
    // The kind ranks above the distance. In the third row the shape's centre coincides with the
    // rect's centre, yet the left edge's middle (0, 5), one unit away, is reported.
    const Row rows[] = {
        {"a corner before a middle", KRVSnapMaskCorner | KRVSnapMaskMiddle, nearBottom,
         KRVMakePoint(0, 0), KRVSnapKindCorner},
        {"the middle of the closing edge", KRVSnapMaskMiddle, nearBottom, KRVMakePoint(1, 0),
         KRVSnapKindMiddle},
        {"a middle before the centre", KRVSnapMaskMiddle | KRVSnapMaskCenter,
         KRVSquareRectAroundPoint(KRVMakePoint(1, 5), 3), KRVMakePoint(0, 5), KRVSnapKindMiddle},
        {"the centre", KRVSnapMaskCenter, KRVSquareRectAroundPoint(KRVMakePoint(1, 5), 0.5),
         KRVMakePoint(1, 5), KRVSnapKindCenter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingReceiver mark;
        EXPECT_TRUE(shape->snappedPointAtRect(row.rect, row.mask, mark));
        // Exactly one point: the search stops at its first hit, and a second call would overwrite
        // the choice in a receiver that keeps only the latest.
        ASSERT_EQ(mark.snapped.size(), 1u);
        EXPECT_EQ(mark.snapped[0].point, row.point);
        EXPECT_EQ(mark.snapped[0].kind, row.kind);
        EXPECT_TRUE(mark.elements.empty());
    }
}

TEST(RectangleHitTesting, EdgesThroughTheSnapRectAreRecordedInOrder)
{
    // Around the corner (0, 0) the left edge and the closing edge pass through the rect.
    const auto shape = makeRectangle(rectOf(0, 0, 10, 10));
    const KRVRect rect = KRVSquareRectAroundPoint(KRVMakePoint(0.5, 0.5), 3);
    RecordingReceiver mark;
    // The result is false because the receiver answers no crossing, yet the edges are still handed
    // over. Recording an edge and snapping to it are separate outcomes.
    EXPECT_FALSE(shape->snappedPointAtRect(rect, KRVSnapMaskCrossing, mark));
    EXPECT_TRUE(mark.snapped.empty());
    ASSERT_EQ(mark.elements.size(), 2u);

    const RecordingReceiver::Element& left = mark.elements[0];
    EXPECT_EQ(left.object, shape.get());
    EXPECT_EQ(left.subObject, nullptr);
    EXPECT_EQ(left.index, 0u);
    EXPECT_EQ(left.objType, KRVSnappedTypeLine);
    EXPECT_EQ(left.para, 0);
    EXPECT_EQ(left.range, rect);
    EXPECT_EQ(left.points[0], KRVMakePoint(0, 0));
    EXPECT_EQ(left.points[1], KRVMakePoint(0, 10));
    EXPECT_TRUE(isNoPoint(left.points[2]));
    // The rect's centre (0.5, 0.5) projected onto the left edge x = 0 gives (0, 0.5). The closing
    // edge y = 0 gives (0.5, 0) in the same way.
    EXPECT_PRED_FORMAT2(pointsNear, left.points[3], KRVMakePoint(0, 0.5));

    const RecordingReceiver::Element& closing = mark.elements[1];
    // The top and right edges, 1 and 2, are out of reach, so index 3 follows 0 directly. The index
    // names the edge, not its position among the reports.
    EXPECT_EQ(closing.index, 3u);
    EXPECT_EQ(closing.points[0], KRVMakePoint(10, 0));
    EXPECT_EQ(closing.points[1], KRVMakePoint(0, 0));
    EXPECT_PRED_FORMAT2(pointsNear, closing.points[3], KRVMakePoint(0.5, 0));
}

TEST(RectangleHitTesting, HighlightSearchRecordsTheEdgeWithoutAPoint)
{
    const auto shape = makeRectangle(rectOf(0, 0, 10, 10));
    const KRVRect onTop = KRVSquareRectAroundPoint(KRVMakePoint(5, 10.2), 1);

    RecordingReceiver highlighting;
    highlighting.highlight = 0x1;
    // A highlight reports twice: the edge with its nearest point (5, 10), then a snap of the
    // highlight kind whose point is KRVNoPoint. The pointer is thus given no place to move to.
    EXPECT_TRUE(shape->snappedPointAtRect(onTop, KRVSnapMaskHighlight, highlighting));
    ASSERT_EQ(highlighting.elements.size(), 1u);
    EXPECT_EQ(highlighting.elements[0].index, 1u);
    EXPECT_PRED_FORMAT2(pointsNear, highlighting.elements[0].points[3], KRVMakePoint(5, 10));
    ASSERT_EQ(highlighting.snapped.size(), 1u);
    EXPECT_TRUE(isNoPoint(highlighting.snapped[0].point));
    EXPECT_EQ(highlighting.snapped[0].kind, KRVSnapKindHighlight);

    RecordingReceiver otherHighlight;
    // The same rect over the same edge, with only the receiver's value changed: the shape compares
    // it before recording, so nothing arrives at all.
    otherHighlight.highlight = 0x2;
    EXPECT_FALSE(shape->snappedPointAtRect(onTop, KRVSnapMaskHighlight, otherHighlight));
    EXPECT_TRUE(otherHighlight.elements.empty());

    RecordingReceiver offTheOutline;
    offTheOutline.highlight = 0x1;
    // The middle of the shape is 5 from each edge. A matching highlight value alone is not enough,
    // the outline has to pass through the rect.
    EXPECT_FALSE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(5, 5), 1),
                                           KRVSnapMaskHighlight, offTheOutline));
    EXPECT_TRUE(offTheOutline.elements.empty());
    EXPECT_TRUE(offTheOutline.snapped.empty());
}

TEST(RectangleHitTesting, NothingSnapsWhileSnappingIsIgnoredOrOnCoordinatesThatAreNoNumbers)
{
    // Asking for several kinds at once means that no branch of the search may slip past the two
    // conditions under test.
    const quint64 every = KRVSnapMaskCorner | KRVSnapMaskMiddle | KRVSnapMaskCrossing |
                          KRVSnapMaskCenter | KRVSnapMaskOnLine | KRVSnapMaskHighlight;
    const auto ignoring = makeRectangle(rectOf(0, 0, 10, 10));
    ignoring->setIgnoreSnap(true);

    struct Row {
        const char* name;
        std::shared_ptr<KRVRectangle> shape;
        KRVRect rect;
    };
    // The first and third rects would hold all four corners of an ordinary 10 × 10 rectangle at
    // the origin, so the misses come from the ignore flag and from the NaN coordinate, not from
    // the distance.
    const Row rows[] = {
        {"a shape being resized", ignoring, rectOf(-1, -1, 12, 12)},
        {"a snap rect of no numbers", makeRectangle(rectOf(0, 0, 10, 10)),
         rectOf(noNumber, 0, 3, 3)},
        {"a rectangle of no numbers", makeRectangle(rectOf(noNumber, 0, 10, 10)),
         rectOf(-1, -1, 12, 12)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingReceiver mark;
        // Set to the value that gives a hit in the highlight test, so that part of the search is
        // not ruled out beforehand.
        mark.highlight = 0x1;
        EXPECT_FALSE(row.shape->snappedPointAtRect(row.rect, every, mark));
        EXPECT_TRUE(mark.snapped.empty());
        EXPECT_TRUE(mark.elements.empty());
    }
}

// Through the view's snap mark, as the pointer snaps in a drawing.
class RectangleSnapping : public ::testing::Test {
protected:
    // Layer and section are set before the shape joins the section's manager, so it is complete by
    // the time a snap search meets it.
    std::shared_ptr<KRVRectangle> place(KRVRect rect)
    {
        auto shape = makeRectangle(rect);
        shape->setLayerItem(d.layers[0]);
        shape->setSectionItem(d.section);
        d.section->shapeManager()->addShape(shape);
        return shape;
    }

    // GoogleTest builds a new fixture for each test, so shapes placed in one do not take part in
    // the snaps of another.
    snaptest::SnapDocument d;
};

TEST_F(RectangleSnapping, EdgesOfTwoRectanglesCross)
{
    // The first one's top edge (y = 10) crosses the second one's left edge (x = 5) at (5, 10).
    place(rectOf(0, 0, 10, 10));
    place(rectOf(5, 5, 10, 10));
    // The pointer is 0.5 from the crossing (0.4 across and 0.3 down). The outlines also cross at
    // (10, 5), which is too far away to compete.
    EXPECT_PRED_FORMAT2(pointsNear, d.snap(KRVMakePoint(5.4, 9.7), KRVSnapMaskCrossing),
                        KRVMakePoint(5, 10));
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindCrossing);
}

TEST_F(RectangleSnapping, TwoEdgesOfOneRectangleDoNotCross)
{
    place(rectOf(0, 0, 10, 10));
    const KRVPoint nearCorner = KRVMakePoint(0.4, 0.4);
    // Edges of one shape meet at its corners, and that is left to the corner kind, which is not
    // requested here. The pointer comes back unchanged, hence the exact comparison.
    EXPECT_EQ(d.snap(nearCorner, KRVSnapMaskCrossing), nearCorner);
    EXPECT_FALSE(d.mark().isSnapped());
}

TEST_F(RectangleSnapping, PointerSnapsOntoTheNearestPointOfAnEdge)
{
    place(rectOf(0, 0, 10, 10));
    // Projecting onto the top edge y = 10 keeps the pointer's x of 3 and removes the 0.4 above the
    // edge.
    EXPECT_PRED_FORMAT2(pointsNear, d.snap(KRVMakePoint(3, 10.4), KRVSnapMaskOnLine),
                        KRVMakePoint(3, 10));
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindOnLine);
}
