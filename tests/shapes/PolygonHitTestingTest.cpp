/*
 * Checks which parts of a polygon answer to a point, a selection rectangle or a snapping
 * rectangle. Point hits and snapping consider the segments of the outline first and then those of
 * the holes, while selecting by rectangle looks at the outline's vertexes alone. Point and
 * rectangle queries describe their hit in a record map, and snapping reports to a recorder that
 * also supplies the crossing point and the highlight request. The closing segment counts only when
 * the outline is closed, and the filled interior never counts as a hit.
 */
#include "PolygonTestSupport.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/IndexSet.h"
#include "shapes/KRVSnappedShape.h"
#include "view/KRVSnapMark.h"
#include "view/KRVSnappedPoints.h"

#include <gtest/gtest.h>

using polygontest::PlacedPolygon;
using polygontest::square;

namespace {

// The rectangle is centred on (x, y), and half is the distance from the centre to each side, so
// the default gives a 1 × 1 square.
KRVRect polygonSnapRect(double x, double y, double half = 0.5)
{
    return {{x - half, y - half, 0}, {2 * half, 2 * half}};
}

// An open polyline (0,0) (10,0) (10,10) with the 2 × 2 hole at (4, 4); its open closing
// segment would run from (10,10) back to (0,0).
PlacedPolygon openPolygonWithHole()
{
    return PlacedPolygon({KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(10, 10)}, false,
                         {square(4, 4, 2)});
}

} // namespace

TEST(PolygonHitTesting, SegmentsOfOutlineAndHolesAreHitButNotTheInterior)
{
    auto closed = polygontest::squareWithHole();
    auto open = openPolygonWithHole();
    struct Row {
        const char* name;
        PlacedPolygon* polygon;
        KRVPoint point;
        bool hit;
    };
    // The tolerance is 0.1. The point (5, 5.05) is only about 0.035 from the diagonal that would
    // close the open outline and well away from the hole's edges, so a hit there could come only
    // from that missing segment.
    const Row rows[] = {
        {"outline segment", &closed, KRVMakePoint(5, 0.05), true},
        {"closing segment of a closed outline", &closed, KRVMakePoint(0.05, 5), true},
        {"hole segment", &closed, KRVMakePoint(5, 4.05), true},
        {"filled interior", &closed, KRVMakePoint(2, 2), false},
        {"inside the hole", &closed, KRVMakePoint(5, 5), false},
        {"closing segment of an open outline", &open, KRVMakePoint(5, 5.05), false},
        {"open outline's own segment", &open, KRVMakePoint(10.05, 5), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.polygon->shape->isUnderPoint(row.point, 0.1), row.hit);
    }
}

TEST(PolygonHitTesting, RectOverAnEdgeOfOutlineOrHole)
{
    auto placed = polygontest::squareWithHole();
    // An edge has to run through the rectangle. The last case surrounds the entire polygon and
    // still gives false, because no edge crosses the rectangle's border, so this query cannot
    // stand for containment.
    EXPECT_TRUE(placed.shape->isElementOverRect(polygonSnapRect(10, 5)));
    EXPECT_TRUE(placed.shape->isElementOverRect(polygonSnapRect(4, 5))) << "the hole's edge";
    EXPECT_FALSE(placed.shape->isElementOverRect(polygonSnapRect(2, 2))) << "material only";
    EXPECT_FALSE(placed.shape->isElementOverRect({{-5, -5, 0}, {30, 30}})) << "all inside";
}

TEST(PolygonHitTesting, ElementUnderPointNamesTheListAndThePolygon)
{
    auto placed = polygontest::squareWithHole();
    // The record starts with a foreign entry, since a hit must add its keys without clearing what
    // the caller put there.
    QVariantMap record{{QStringLiteral("kept"), 1}};
    // The point is 0.02 from the hole's right edge, which runs from its vertex 1 at (6, 4) to (6,
    // 6). The record therefore names the hole's list as the sub-object, the polygon as the object
    // and 1 as the start index.
    ASSERT_TRUE(placed.shape->isElementUnderPoint(KRVMakePoint(6.02, 5), 0.1, record));
    EXPECT_EQ(pf::objectFromVariant<KRVVertexes>(record[KRVElementSubObjectKey]),
              placed.shape->insideLines()->at(0));
    EXPECT_EQ(pf::objectFromVariant<KRVPolygon>(record[KRVElementObjectKey]), placed.shape);
    EXPECT_EQ(record[KRVElementStartIndexKey].toLongLong(), 1);
    EXPECT_EQ(record[KRVElementShapeTypeKey].toInt(), KRVElementShapeTypeLine);
    EXPECT_EQ(record[QStringLiteral("kept")].toInt(), 1);

    // The outline is asked first.
    record.clear();
    ASSERT_TRUE(placed.shape->isElementUnderPoint(KRVMakePoint(0, 0), 0.1, record));
    EXPECT_EQ(pf::objectFromVariant<KRVVertexes>(record[KRVElementSubObjectKey]),
              placed.shape->outLine());

    // Emptied first, so that an empty record afterwards proves a miss writes nothing.
    record.clear();
    EXPECT_FALSE(placed.shape->isElementUnderPoint(KRVMakePoint(2, 2), 0.1, record));
    EXPECT_TRUE(record.isEmpty());
}

TEST(PolygonHitTesting, ElementsInRect)
{
    // The fields fullContain and indexes are checked only for rows with a hit.
    struct Row {
        const char* name;
        std::vector<KRVPoint> outline;
        KRVRect rect;
        bool hit;
        bool fullContain;
        std::vector<unsigned long> indexes;
    };
    const std::vector<KRVPoint> ring = square(0, 0, 10);
    // Borders are inclusive, so a rectangle equal to the ring's bounds contains all four vertexes.
    // The rectangle from (5, -1) to (11, 11) takes vertexes 1 and 2, at (10, 0) and (10, 10).
    // Crossing edges is not enough: between x = 2 and x = 3 there is no vertex, hence no hit.
    const Row rows[] = {
        {"apart", ring, {{20, 20, 0}, {5, 5}}, false, false, {}},
        {"whole polygon", ring, {{-1, -1, 0}, {12, 12}}, true, true, {0, 1, 2, 3}},
        {"whole polygon, edges on the rect", ring, {{0, 0, 0}, {10, 10}}, true, true, {0, 1, 2, 3}},
        {"two vertexes", ring, {{5, -1, 0}, {6, 12}}, true, false, {1, 2}},
        {"a vertex on the rect's edge", ring, {{10, 10, 0}, {3, 3}}, true, false, {2}},
        {"only hole vertexes", ring, {{3.5, 3.5, 0}, {1, 1}}, false, false, {}},
        {"no vertex though over the edges", ring, {{2, -1, 0}, {1, 12}}, false, false, {}},
        {"empty outline", {}, {{-1, -1, 0}, {2, 2}}, false, false, {}},
        // Regression: the zero bounds of a one-point outline lie at the origin, and a rect
        // about the origin took a point lying elsewhere.
        {"one point elsewhere, rect about the origin",
         {KRVMakePoint(50, 50)},
         {{-1, -1, 0}, {2, 2}},
         false,
         false,
         {}},
        {"one point in the rect", {KRVMakePoint(50, 50)}, {{49, 49, 0}, {2, 2}}, true, true, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedPolygon placed(row.outline, true, {square(4, 4, 2)});
        // Vertex 0 is selected beforehand to show what the query does to an existing selection. A
        // partial hit replaces it, so the row with two vertexes ends with {1, 2}, while a full hit
        // leaves it alone and puts the complete set only in the record.
        placed.shape->outLine()->selectedIndexes().addIndex(0);
        QVariantMap record;
        ASSERT_EQ(placed.shape->isElementInRect(row.rect, record), row.hit);
        if (!row.hit)
            continue;
        pf::IndexSet expected;
        for (unsigned long i : row.indexes)
            expected.addIndex(i);
        EXPECT_EQ(record[KRVElementIsFullContainKey].toBool(), row.fullContain);
        EXPECT_EQ(record[KRVElementSelectedIndexesKey].value<pf::IndexSet>(), expected);
        EXPECT_EQ(record[KRVElementShapeTypeKey].toInt(), KRVElementShapeTypeLine);
        EXPECT_EQ(pf::objectFromVariant<KRVPolygon>(record[KRVElementObjectKey]), placed.shape);
        if (row.fullContain) {
            EXPECT_EQ(placed.shape->outLine()->selectedIndexes().count(), 1u)
                << "a whole selection leaves the outline's own";
        } else {
            EXPECT_EQ(placed.shape->outLine()->selectedIndexes(), expected);
        }
    }
}

TEST(PolygonSnapping, FirstRuleByMaskWinsAndOutlineBeforeHoles)
{
    auto closed = polygontest::squareWithHole();
    auto open = openPolygonWithHole();
    // The mask may combine several snapping rules, whereas kind names the single rule that
    // answered.
    struct Row {
        const char* name;
        PlacedPolygon* polygon;
        quint64 mask;
        KRVRect rect;
        bool found;
        quint64 kind;
        KRVPoint point;
    };
    const quint64 ends = KRVSnapMaskCorner, middles = KRVSnapMaskMiddle;
    // The rectangle from (-1, -1) to (7, 7) holds the outline's (0, 0) and all the hole's corners,
    // and the outline wins. On the open polygon the square about (5, 5) reaches from 4.5 to 5.5
    // and so misses the midpoints of the hole's edges, leaving only the midpoint of the absent
    // closing segment to be found by mistake.
    const Row rows[] = {
        // The rect holds the hole's corner (6, 4) and the midpoint (6, 5) of its right edge.
        {"vertex before midpoint",
         &closed,
         ends | middles,
         {{5.5, 3.5, 0}, {1, 2}},
         true,
         KRVSnapKindCorner,
         KRVMakePoint(6, 4)},
        {"midpoint only with its bit",
         &closed,
         middles,
         {{5.5, 3.5, 0}, {1, 2}},
         true,
         KRVSnapKindMiddle,
         KRVMakePoint(6, 5)},
        {"outline vertex before a hole vertex",
         &closed,
         ends,
         {{-1, -1, 0}, {8, 8}},
         true,
         KRVSnapKindCorner,
         KRVMakePoint(0, 0)},
        {"hole vertex when no outline vertex is in the rect",
         &closed,
         ends,
         {{3, 3, 0}, {1.5, 1.5}},
         true,
         KRVSnapKindCorner,
         KRVMakePoint(4, 4)},
        {"closing midpoint of a closed outline", &closed, middles, polygonSnapRect(0, 5), true,
         KRVSnapKindMiddle, KRVMakePoint(0, 5)},
        {"no closing midpoint on an open outline", &open, middles, polygonSnapRect(5, 5), false, 0,
         KRVNoPoint},
        {"nothing without a bit", &closed, 0, polygonSnapRect(0, 0), false, 0, KRVNoPoint},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new recorder for each row keeps an earlier answer from passing as this one; on a miss
        // its kind must still be 0.
        shapetest::SnapRecorder mark;
        EXPECT_EQ(row.polygon->shape->snappedPointAtRect(row.rect, row.mask, mark), row.found);
        EXPECT_EQ(mark.kind, row.kind);
        if (row.found)
            shapetest::expectPointNear(mark.snapped, row.point.x, row.point.y);
    }

    // A polygon that ignores snapping offers nothing.
    closed.shape->setIgnoreSnap(true);
    // The rectangle holds the outline vertex (0, 0) and the corner bit is set, so only the ignore
    // flag can account for the false result.
    shapetest::SnapRecorder mark;
    EXPECT_FALSE(closed.shape->snappedPointAtRect(polygonSnapRect(0, 0), ends | middles, mark));
}

TEST(PolygonSnapping, SegmentsAreRecordedAndTheMarksCrossingIsTaken)
{
    auto placed = polygontest::squareWithHole();
    // The square reaches from y = -0.3 to 0.7 and so takes in the bottom edge. It also holds that
    // edge's midpoint (5, 0), which plays no part because the middle bit is not in the mask.
    const KRVRect rect = polygonSnapRect(5, 0.2);
    for (const quint64 bit : {KRVSnapMaskCrossing, KRVSnapMaskOnLine}) {
        SCOPED_TRACE(bit);
        shapetest::SnapRecorder mark;
        // False here does not mean nothing happened: the segment is recorded even though the mark
        // has no crossing to offer. The four points are the segment's two ends, an unset point,
        // and the centre (5, 0.2) dropped onto the segment at (5, 0).
        EXPECT_FALSE(placed.shape->snappedPointAtRect(rect, bit, mark)) << "no crossing";
        EXPECT_EQ(mark.recordedType, KRVSnappedTypeLine);
        EXPECT_EQ(mark.parameter, 0);
        shapetest::expectPointNear(mark.recorded[0], 0, 0);
        shapetest::expectPointNear(mark.recorded[1], 10, 0);
        EXPECT_TRUE(KRVEqualPoints(mark.recorded[2], KRVNoPoint));
        shapetest::expectPointNear(mark.recorded[3], 5, 0);

        // The recorded points alone must be enough to find the place on the segment again.
        KRVSnappedShape record;
        record.p = mark.recorded;
        shapetest::expectPointNear(placed.shape->surfaceSnappedPoint(record), 5, 0);

        // The same call succeeds once the mark supplies a crossing, and both mask bits then report
        // the crossing kind.
        mark.crossing = KRVMakePoint(5, 0);
        EXPECT_TRUE(placed.shape->snappedPointAtRect(rect, bit, mark));
        EXPECT_EQ(mark.kind, KRVSnapKindCrossing);
        shapetest::expectPointNear(mark.snapped, 5, 0);
    }

    // A hole's segment is offered when the outline has none in the rect.
    shapetest::SnapRecorder holeMark;
    // The outline's nearest edge is at x = 10, far outside this square, so the first recorded
    // point (6, 4) shows that the hole's right edge was used.
    holeMark.crossing = KRVMakePoint(6, 5);
    EXPECT_TRUE(
        placed.shape->snappedPointAtRect(polygonSnapRect(6, 5), KRVSnapMaskOnLine, holeMark));
    shapetest::expectPointNear(holeMark.recorded[0], 6, 4);
}

TEST(PolygonSnapping, HighlightOnlyForAMarkThatAsksForLines)
{
    auto placed = polygontest::squareWithHole();
    shapetest::SnapRecorder mark;
    EXPECT_FALSE(
        placed.shape->snappedPointAtRect(polygonSnapRect(5, 0), KRVSnapMaskHighlight, mark));

    // The mask bit alone was not enough above; the mark must ask for highlighting as well. Success
    // then carries no position: the segment is recorded while the snapped point stays unset, so a
    // caller must look at the kind before using the point.
    mark.highlight = 0x1;
    EXPECT_TRUE(
        placed.shape->snappedPointAtRect(polygonSnapRect(5, 0), KRVSnapMaskHighlight, mark));
    EXPECT_EQ(mark.kind, KRVSnapKindHighlight);
    EXPECT_TRUE(KRVEqualPoints(mark.snapped, KRVNoPoint));
    EXPECT_EQ(mark.recordedType, KRVSnappedTypeLine);

    // This mark does ask for highlighting, so the miss comes from the rectangle, which spans 1.5
    // to 2.5 and touches no segment.
    shapetest::SnapRecorder away;
    away.highlight = 0x1;
    EXPECT_FALSE(
        placed.shape->snappedPointAtRect(polygonSnapRect(2, 2), KRVSnapMaskHighlight, away));

    // Below two vertexes there is nothing to snap to.
    PlacedPolygon onePoint({KRVMakePoint(0, 0)}, true);
    // Every mask bit is set and the square is centred on the only vertex, yet even the corner rule
    // must not answer.
    shapetest::SnapRecorder lone;
    lone.highlight = 0x1;
    EXPECT_FALSE(onePoint.shape->snappedPointAtRect(polygonSnapRect(0, 0), ~quint64{0}, lone));
}
