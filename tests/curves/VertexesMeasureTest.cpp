/*
 * Checks what can be computed or looked up from a list of points without editing it: bounds,
 * length, area, direction, containment, offset points, paths, hit tests and snapping. Many answers
 * depend on whether the segment from the last point back to the first takes part. Area, direction
 * and containment treat the list as a ring in any case, length, paths and hit tests follow the
 * closed flag, and the left-side test leaves that segment out even when the flag is set. Lists too
 * short to have a segment mostly give zero, false or no point.
 */
#include "curves/KRVVertexes.h"

#include "VertexesTestSupport.h"
#include "curves/KRVElementRecord.h"
#include "geometry/KRVValueBoxing.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace vertexes_test;
using curves_test::notFound;
using geometry_test::isNoPoint;

// Both squares start at the origin and cover the same place with y pointing up; only the direction
// of travel differs, this one being counterclockwise.
const std::vector<KRVPoint> unitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<KRVPoint> clockwiseSquare = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

TEST(VertexesMeasure, BoundsAreTheBoxOfThePointsFromTwoPointsOn)
{
    // x runs from -1 to 3 and y from -2 to 5, giving a size of 4 by 7. The z values are dropped. A
    // single point yields the zero rect, not an empty rect at that point, so the result can't be
    // used to locate it.
    EXPECT_EQ(makeVertexes({{-1, 5, 7}, {3, -2, 9}, {0, 0, 0}})->KRVBounds(),
              (KRVRect{{-1, -2, 0}, {4, 7}}));
    EXPECT_EQ(makeVertexes({{4, 5, 6}})->KRVBounds(), KRVRect());
    EXPECT_EQ(makeVertexes({})->KRVBounds(), KRVRect());
}

TEST(VertexesMeasure, TheUnitSquareBothWays)
{
    const auto ccw = makeVertexes(unitSquare);
    // The sum is twice the signed area, positive for counterclockwise. The area is half its
    // absolute value, 1, and the clockwise test follows its sign, so the reversed square below
    // gives -2 with the same area.
    EXPECT_DOUBLE_EQ(ccw->trapezoidAdding(), 2);
    EXPECT_DOUBLE_EQ(ccw->areaOfVertexes(), 1);
    EXPECT_FALSE(ccw->isClockwise());
    // Three sides of length 1 while open; setting the flag adds the side from (0, 1) back to (0,
    // 0).
    EXPECT_DOUBLE_EQ(ccw->lengthOfVertexes(), 3) << "open";
    ccw->setIsPathClosed(true);
    EXPECT_DOUBLE_EQ(ccw->lengthOfVertexes(), 4) << "closed";
    EXPECT_DOUBLE_EQ(ccw->trapezoidAdding(), 2) << "always a ring";

    const auto cw = makeVertexes({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    EXPECT_DOUBLE_EQ(cw->trapezoidAdding(), -2);
    EXPECT_DOUBLE_EQ(cw->areaOfVertexes(), 1);
    EXPECT_TRUE(cw->isClockwise());

    EXPECT_TRUE(KRVVertexes::isClockwiseWithPoints(cw->Points()));
    EXPECT_FALSE(KRVVertexes::isClockwiseWithPoints(ccw->Points()));
}

TEST(VertexesMeasure, ShortListsGiveNeutralAnswers)
{
    // The closed flag is set to show that it doesn't help: one point still has no segment to
    // measure, hit or offset.
    const auto one = makeVertexes({{3, 4, 0}}, true);
    EXPECT_EQ(one->lengthOfVertexes(), 0);
    EXPECT_EQ(one->trapezoidAdding(), 0);
    EXPECT_EQ(one->areaOfVertexes(), 0);
    EXPECT_FALSE(one->isClockwise());
    EXPECT_FALSE(one->bezierPath());
    EXPECT_FALSE(one->isUnderKRVPoint({3, 4, 0}, 1));
    EXPECT_FALSE(one->isLeftSideThePoint({0, 0, 0}));
    EXPECT_TRUE(isNoPoint(one->interiorKRVPointAtIndex(0, 1)));
    EXPECT_EQ(makeVertexes({})->minimumY(), 0);
    EXPECT_EQ(makeVertexes({{0, 3, 0}, {1, -2, 0}, {2, 5, 0}})->minimumY(), -2);

    // Two points enclose no area, so they have no direction and the answer falls to false.
    const QVariantList twoPoints = {KRVValueWithPoint({0, 1, 0}), KRVValueWithPoint({1, 0, 0})};
    EXPECT_FALSE(KRVVertexes::isClockwiseWithPoints(twoPoints));
}

TEST(VertexesMeasure, ContainmentTakesTheListAsARing)
{
    // Runs the same checks with both flag values, since the flag must not change the result.
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const auto square = makeVertexes(unitSquare, closed);
        EXPECT_TRUE(square->isContainsPoint({0.5, 0.5, 0}));
        EXPECT_FALSE(square->isContainsPoint({1.5, 0.5, 0}));
        // Of the two vertical edges only the left one belongs to the square, so a point on the
        // border between two squares side by side is inside just one of them.
        EXPECT_TRUE(square->isContainsPoint({0, 0.5, 0})) << "a left edge is inside";
        EXPECT_FALSE(square->isContainsPoint({1, 0.5, 0})) << "a right edge is outside";
    }
    EXPECT_FALSE(makeVertexes({})->isContainsPoint({0, 0, 0}));

    const auto square = makeVertexes(unitSquare);
    // An empty list has no point that could lie outside, so it counts as contained. Otherwise one
    // point outside, such as x 1.8 below, is enough to fail.
    EXPECT_TRUE(square->isContainsVertexes(KRVVertexes()));
    EXPECT_TRUE(square->isContainsVertexes(*makeVertexes({{0.2, 0.2, 0}, {0.8, 0.5, 0}})));
    EXPECT_FALSE(square->isContainsVertexes(*makeVertexes({{0.2, 0.2, 0}, {1.8, 0.5, 0}})));
}

TEST(VertexesMeasure, LeftSideOfTheNearestOpenSegment)
{
    // An L: along +x, then up.
    const auto line = makeVertexes({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
    EXPECT_TRUE(line->isLeftSideThePoint({5, 1, 0}));
    EXPECT_FALSE(line->isLeftSideThePoint({5, -1, 0}));
    // The point is 1 away from the upward segment and 5 from the first one, so the upward segment
    // decides, and its left is towards smaller x.
    EXPECT_TRUE(line->isLeftSideThePoint({9, 5, 0})) << "nearer the upward segment";
    EXPECT_FALSE(line->isLeftSideThePoint({11, 5, 0}));
    // Right of the closing segment (10, 10) → (0, 0), which is never taken: the nearest
    // open segment decides.
    EXPECT_TRUE(line->isLeftSideThePoint({4, 5, 0}));
    // Both segments are 5 away, meeting at (10, 0). The upward one would answer false, so the tie
    // goes to the first, where a point exactly on the line counts as left.
    EXPECT_TRUE(line->isLeftSideThePoint({15, 0, 0})) << "on the first segment's line, beyond";
}

TEST(VertexesMeasure, InteriorAndExteriorPoints)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> points;
        bool closed;
        unsigned long index;
        double offset;
        KRVPoint interior, exterior;
    };
    const std::vector<Row> rows = {
        {"a corner of the clockwise square",
         clockwiseSquare,
         true,
         1,
         0.1,
         {0.1, 0.9, 0},
         {-0.1, 1.1, 0}},
        {"the sign of the offset plays no part",
         clockwiseSquare,
         true,
         1,
         -0.1,
         {0.1, 0.9, 0},
         {-0.1, 1.1, 0}},
        {"index 0 of a closed ring wraps to the last point",
         clockwiseSquare,
         true,
         0,
         0.1,
         {0.1, 0.1, 0},
         {-0.1, -0.1, 0}},
        {"the start of an open line", {{0, 0, 0}, {10, 0, 0}}, false, 0, 2, {0, -2, 0}, {0, 2, 0}},
        {"the end of an open line", {{0, 0, 0}, {10, 0, 0}}, false, 1, 2, {10, -2, 0}, {10, 2, 0}},
        {"a straight run", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false, 1, 1, {5, -1, 0}, {5, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto v = makeVertexes(row.points, row.closed);
        const KRVPoint interior = v->interiorKRVPointAtIndex(row.index, row.offset);
        const KRVPoint exterior = v->exteriorKRVPointAtIndex(row.index, row.offset);
        EXPECT_POINT_NEAR(interior, row.interior);
        EXPECT_POINT_NEAR(exterior, row.exterior);
    }

    const auto square = makeVertexes(clockwiseSquare, true);
    EXPECT_TRUE(isNoPoint(square->interiorKRVPointAtIndex(4, 1)));
    EXPECT_TRUE(isNoPoint(square->exteriorKRVPointAtIndex(KRVNotFound, 1)));
    // Both neighbours in one direction: no finite point.
    const auto spike = makeVertexes({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(isNoPoint(spike->interiorKRVPointAtIndex(1, 1)));
    EXPECT_TRUE(isNoPoint(spike->exteriorKRVPointAtIndex(1, 1)));

    std::vector<KRVPoint> offsets = {{9, 9, 9}};
    // The false argument selects the exterior points. They are added behind the entry already
    // there, so vertex 1 ends up at offsets[2] and the size is 1 + 4 = 5.
    square->offsetVertexesToVector(offsets, false, 0.1);
    ASSERT_EQ(offsets.size(), 5u) << "appended";
    EXPECT_POINT_NEAR(offsets[2], (KRVPoint{-0.1, 1.1, 0}));
}

TEST(VertexesMeasure, BezierPathOfOpenAndClosedLists)
{
    using Type = pf::BezierPath::ElementType;
    const auto v = makeVertexes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    std::vector<Type> types;
    for (bool closed : {false, true}) {
        // The same list is switched from open to closed, so the second path must be built afresh;
        // it has the same three elements plus a closing one.
        v->setIsPathClosed(closed);
        const std::optional<pf::BezierPath> path = v->bezierPath();
        ASSERT_TRUE(path);
        types.clear();
        for (long i = 0; i < path->elementCount(); ++i)
            types.push_back(path->elementAtIndex(i));
        if (closed)
            EXPECT_EQ(types, (std::vector<Type>{Type::MoveTo, Type::LineTo, Type::LineTo,
                                                Type::ClosePath}));
        else
            EXPECT_EQ(types, (std::vector<Type>{Type::MoveTo, Type::LineTo, Type::LineTo}));
    }
    EXPECT_FALSE(v->vertexPath()) << "nothing is cached";
}

TEST(VertexesMeasure, HitTests)
{
    const auto open = makeVertexes({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_TRUE(open->isUnderKRVPoint({5, 0.5, 0}, 0.5)) << "inclusive";
    EXPECT_FALSE(open->isUnderKRVPoint({5, 0.51, 0}, 0.5));
    EXPECT_FALSE(open->isUnderKRVPoint({5, 5, 0}, 0.5)) << "the gap of an open line";
    const auto closed = makeVertexes({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
    // The point (5, 5) sits on the segment from (10, 10) to (0, 0), which exists only when the
    // list is closed.
    EXPECT_TRUE(closed->isUnderKRVPoint({5, 5, 0}, 0.5));

    EXPECT_TRUE(open->isElementOverRect({{8, 4, 0}, {4, 2}}));
    // Being over a rect means that a segment crosses its outline. A rect that encloses the whole
    // line is crossed by none, so it gives false.
    EXPECT_FALSE(open->isElementOverRect({{-5, -5, 0}, {20, 20}})) << "wholly inside";
    EXPECT_FALSE(open->isElementOverRect({{4, 4, 0}, {2, 2}}));
    EXPECT_TRUE(closed->isElementOverRect({{4, 4, 0}, {2, 2}}));

    QVariantList found = {QStringLiteral("kept")};
    // Appends the boxed points found inside the rect and keeps what the list already holds, so a
    // caller can collect from several objects into one list. Here that makes 1 + 2 = 3 entries.
    EXPECT_TRUE(open->isElementInRect({{9, -1, 0}, {2, 20}}, found));
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(KRVPointValue(found[1]), (KRVPoint{10, 0, 0}));
    EXPECT_EQ(KRVPointValue(found[2]), (KRVPoint{10, 10, 0}));
    EXPECT_FALSE(open->isElementInRect({{50, 50, 0}, {1, 1}}, found));
    EXPECT_FALSE(makeVertexes({{0, 0, 0}})->isElementInRect({{-1, -1, 0}, {2, 2}}, found));
}

TEST(VertexesMeasure, ElementRecordNamesTheFirstSegmentUnderThePoint)
{
    const auto triangle = makeVertexes({{0, 0, 1}, {10, 0, 2}, {0, 10, 3}}, true);
    QVariantMap record = {{QStringLiteral("object"), 42}};
    // The point is 0.2 from the closing segment, which runs from (0, 10) to (0, 0). Its start
    // index is 2 and its end index wraps to 0, so a caller must not assume that the end is the
    // start plus one.
    ASSERT_TRUE(triangle->isElementUnderKRVPoint({-0.2, 5, 0}, 0.5, &record));
    EXPECT_EQ(record.value(KRVElementStartIndexKey).toLongLong(), 2);
    EXPECT_EQ(record.value(KRVElementEndIndexKey).toLongLong(), 0);
    EXPECT_EQ(KRVPointValue(record.value(KRVElementStartPointKey)), (KRVPoint{0, 10, 3}));
    EXPECT_EQ(KRVPointValue(record.value(KRVElementEndPointKey)), (KRVPoint{0, 0, 1}));
    EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeLine);
    EXPECT_EQ(pf::objectFromVariant<KRVVertexes>(record.value(KRVElementSubObjectKey)), triangle);
    EXPECT_EQ(record.value(QStringLiteral("object")).toInt(), 42) << "other entries are kept";

    // The second segment is nearer, about 0.07 against 0.1, yet segment 0 is recorded: the search
    // stops at the first one within the tolerance and doesn't look for the closest.
    ASSERT_TRUE(triangle->isElementUnderKRVPoint({10, 0.1, 0}, 0.5, &record));
    EXPECT_EQ(record.value(KRVElementStartIndexKey).toLongLong(), 0) << "the lower-numbered";

    const QVariantMap before = record;
    EXPECT_FALSE(triangle->isElementUnderKRVPoint({20, 20, 0}, 0.5, &record));
    EXPECT_EQ(record, before) << "a miss leaves the record";
    // The record is optional; with a null pointer the call answers the hit question alone.
    EXPECT_TRUE(triangle->isElementUnderKRVPoint({5, 0, 0}, 0.5, nullptr));
    triangle->setIsPathClosed(false);
    EXPECT_FALSE(triangle->isElementUnderKRVPoint({-0.2, 5, 0}, 0.5, nullptr));
}

TEST(VertexesMeasure, Snapping)
{
    const auto triangle = makeVertexes({{0, 0, 5}, {10, 0, 0}, {0, 10, 0}}, true);
    EXPECT_EQ(triangle->vertexSnapInRect({{9, -1, 0}, {2, 2}}), (KRVPoint{10, 0, 0}));
    // This rect contains all three vertexes, so the order in the list decides, not the distance
    // from the rect's centre.
    EXPECT_EQ(triangle->vertexSnapInRect({{-1, -1, 0}, {20, 20}}), (KRVPoint{0, 0, 5}))
        << "the first in index order, with its z";
    EXPECT_TRUE(isNoPoint(makeVertexes({{0, 0, 0}})->vertexSnapInRect({{-1, -1, 0}, {2, 2}})));

    // The middle of the second segment, ((10 + 0) / 2, (0 + 10) / 2).
    EXPECT_EQ(triangle->middleSnapInRect({{4, 4, 0}, {2, 2}}), (KRVPoint{5, 5, 0}));
    EXPECT_EQ(triangle->middleSnapInRect({{-1, 4, 0}, {2, 2}}), (KRVPoint{0, 5, 0}))
        << "the closing segment's middle";
    triangle->setIsPathClosed(false);
    EXPECT_TRUE(isNoPoint(triangle->middleSnapInRect({{-1, 4, 0}, {2, 2}})));
    triangle->setIsPathClosed(true);

    // Starts zeroed, so the no-point value expected in slot 2 has to be written by the call.
    std::array<KRVPoint, 4> points{};
    // Returns the start index of the segment that was hit, here 2 for the closing one. Slots 0 and
    // 1 receive that segment's ends in direction of travel, and slot 3 the place on it, here the
    // rect's centre (0, 4).
    EXPECT_EQ(triangle->snappedPointAtRect({{-1, 3, 0}, {2, 2}}, points), 2u);
    EXPECT_EQ(points[0], (KRVPoint{0, 10, 0}));
    EXPECT_EQ(points[1], (KRVPoint{0, 0, 5}));
    EXPECT_TRUE(isNoPoint(points[2]));
    EXPECT_PRED_FORMAT2(geometry_test::pointsNear, points[3], (KRVPoint{0, 4, 0}));

    const std::array<KRVPoint, 4> before = points;
    // A miss leaves the array untouched, so a caller must check the returned index before reading
    // the slots, which may still hold an earlier hit.
    EXPECT_EQ(triangle->snappedPointAtRect({{20, 20, 0}, {2, 2}}, points), notFound);
    EXPECT_EQ(points, before);
    EXPECT_EQ(makeVertexes({{0, 0, 0}})->snappedPointAtRect({{-1, -1, 0}, {2, 2}}, points),
              notFound);
}

} // namespace
