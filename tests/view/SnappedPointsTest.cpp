/*
 * Tests the guide lines that a snap mark draws from points snapped to earlier. Ordinary snaps push
 * base points, p1 the newest and p2 the one before; each base point offers a vertical and a
 * horizontal line, and a snap on those lines moves exPoint and leaves the base points alone. The
 * tests feed points in through setSnappedPoint, then query snappedPointInRect with a range, or
 * call the static crossBasePoint, which needs no stored state. Crossings with a drawn element need
 * that element recorded with the mark first, because the points read it from the mark's stack. A
 * command-change notification empties everything.
 */
#include "SnapTestSupport.h"

#include "platform/NotificationCenter.h"
#include "view/KRVSnappedPoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using geometry_test::isNoPoint;
using geometry_test::pointsNear;
using geometry_test::rectsNear;
using namespace snaptest;

// Names no receiver: the points under test react by observing the default centre. The tests read
// the points straight after this call, so the reaction must be complete when it returns.
void postCommandChange()
{
    pf::NotificationCenter::defaultCenter().post(KRVCurrentCommandDidChangeNotification);
}

// Snapped points of a mark whose view shows no section: the mark only lends its stack.
struct Points {
    // Must stay the first member, because mark and points are references bound to objects reached
    // through the view during construction.
    TestView view{nullptr};
    KRVSnapMark& mark = view.mark();
    KRVSnappedPoints& points = mark.snappedPoints();
};

TEST(SnappedPoints, StartEmptyAndBelongToTheirMark)
{
    Points d;
    EXPECT_TRUE(isNoPoint(d.points.exPoint()));
    EXPECT_TRUE(isNoPoint(d.points.p1()));
    EXPECT_TRUE(isNoPoint(d.points.p2()));
    EXPECT_EQ(d.points.currentType(), KRVSnapKindNone);
    EXPECT_EQ(d.points.snapMark(), &d.mark);
    // Starts at 99, so the later check proves that a query without a result writes KRVSnapKindNone
    // instead of leaving the caller's value alone.
    quint64 kind = 99;
    EXPECT_TRUE(isNoPoint(d.points.snappedPointInRect(rangeAround(0, 0), kind)));
    EXPECT_EQ(kind, KRVSnapKindNone);
}

TEST(SnappedPoints, OrdinaryKindsPushBaseExtensionKindsMoveTheExtensionPoint)
{
    Points d;
    // The first point ends up in p2, since the second push moves it down and takes p1 for itself.
    d.points.setSnappedPoint(KRVMakePoint(0, 0), KRVSnapKindCorner);
    d.points.setSnappedPoint(KRVMakePoint(100, 50), KRVSnapKindMiddle);
    EXPECT_EQ(d.points.p1(), KRVMakePoint(100, 50));
    EXPECT_EQ(d.points.p2(), KRVMakePoint(0, 0));
    EXPECT_EQ(d.points.currentSnappedPoint(), KRVMakePoint(100, 50));

    // Snapping again to the newest base point does not shift the base points.
    d.points.setSnappedPoint(KRVMakePoint(100, 50.000001), KRVSnapKindCenter);
    // The new point is 0.000001 away from p1 and counts as the same point. Pushing it would have
    // put (100, 50) into p2 and lost (0, 0); just the kind changes, from middle to center.
    EXPECT_EQ(d.points.p1(), KRVMakePoint(100, 50));
    EXPECT_EQ(d.points.p2(), KRVMakePoint(0, 0));
    EXPECT_EQ(d.points.currentType(), KRVSnapKindCenter);

    // Using the kind as x gives each pass its own point, so an exPoint left over from the pass
    // before would fail the check.
    for (const quint64 kind : {KRVSnapKindBaseCross, KRVSnapKindExtension1, KRVSnapKindExtension2,
                               KRVSnapKindExtensionCross1, KRVSnapKindExtensionCross2}) {
        SCOPED_TRACE(kind);
        d.points.setSnappedPoint(KRVMakePoint(kind, 7), kind);
        EXPECT_EQ(d.points.exPoint(), KRVMakePoint(kind, 7));
        EXPECT_EQ(d.points.p1(), KRVMakePoint(100, 50));
        EXPECT_EQ(d.points.currentSnappedPoint(), KRVMakePoint(kind, 7));
        EXPECT_TRUE(KRVIsExtensionSnapKind(kind));
    }
    for (const quint64 kind : {0, 1, 2, 3, 4, 5, 7, 12})
        EXPECT_FALSE(KRVIsExtensionSnapKind(kind)) << kind;
}

TEST(SnappedPoints, ExtensionSnappingInOrder)
{
    Points d;
    // Leaves p2 at (0, 0) and p1 at (100, 50), so the guides are x = 0, y = 0, x = 100 and y = 50.
    d.points.setSnappedPoint(KRVMakePoint(0, 0), KRVSnapKindCorner);
    d.points.setSnappedPoint(KRVMakePoint(100, 50), KRVSnapKindCorner);
    struct Row {
        const char* name;
        KRVRect range;
        KRVPoint expected;
        quint64 kind;
    };
    // Crossings of two guides are tried before single guides. In the first row the range spans x
    // from -1 to 2 and y from 48 to 51, so it holds both x = 0 and y = 50 and the answer is their
    // crossing (0, 50). With a single guide in range, one coordinate comes from the guide and the
    // other from the middle of the range: around (100.2, 300) gives (100, 300).
    const Row rows[] = {
        {"vertical through p2 meets horizontal through p1", rangeAround(0.5, 49.5),
         KRVMakePoint(0, 50), KRVSnapKindBaseCross},
        {"vertical through p1 meets horizontal through p2", rangeAround(99, 1),
         KRVMakePoint(100, 0), KRVSnapKindBaseCross},
        {"vertical through p1", rangeAround(100.2, 300), KRVMakePoint(100, 300),
         KRVSnapKindExtension1},
        {"horizontal through p1", rangeAround(300, 50.7), KRVMakePoint(300, 50),
         KRVSnapKindExtension1},
        {"vertical through p2", rangeAround(-1, -300), KRVMakePoint(0, -300),
         KRVSnapKindExtension2},
        {"horizontal through p2", rangeAround(-300, 1), KRVMakePoint(-300, 0),
         KRVSnapKindExtension2},
        {"the vertical line wins over the horizontal one", rangeAround(100, 49),
         KRVMakePoint(100, 49), KRVSnapKindExtension1},
        {"on no line", rangeAround(50, 25), KRVNoPoint, KRVSnapKindNone},
        // The right and top edges do not hold a line: x ≤ p.x < x + w.
        {"a line on the right edge", KRVRect{{97, 200, 0}, {3, 3}}, KRVNoPoint, KRVSnapKindNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset for each row, so a kind left by the previous row cannot satisfy the check.
        quint64 kind = 99;
        const KRVPoint point = d.points.snappedPointInRect(row.range, kind);
        EXPECT_PRED_FORMAT2(pointsNear, point, row.expected);
        EXPECT_EQ(kind, row.kind);
    }
}

TEST(SnappedPoints, LineCrossingTheRecordedElement)
{
    Points d;
    d.points.setSnappedPoint(KRVMakePoint(0, 0), KRVSnapKindCorner);
    d.points.setSnappedPoint(KRVMakePoint(100, 50), KRVSnapKindCorner);
    // Declared outside the call because the mark is handed a bare pointer; the shape has to live
    // until the last query below.
    auto shape = ProbeShape::make({});
    // Lies on y = x + 200, which meets p1's guide x = 100 at (100, 300). The segment covers x from
    // 90 to 110, so the crossing with x = 0 further down exists on its extension alone.
    const std::array<KRVPoint, 4> diagonal{KRVMakePoint(90, 290), KRVMakePoint(110, 310),
                                           KRVNoPoint, KRVNoPoint};
    // Recording comes before the queries, and the return value is not needed: the first element
    // has nothing to cross and simply stays on the stack.
    d.mark.snappedObject(shape.get(), nullptr, diagonal.data(), 0, 0, rangeAround(101, 301),
                         KRVSnappedTypeLine);

    quint64 kind = 0;
    EXPECT_EQ(d.points.snappedPointInRect(rangeAround(101, 301), kind), KRVMakePoint(100, 300));
    EXPECT_EQ(kind, KRVSnapKindExtensionCross1);
    // The element crosses the line outside the range: the middle of the range on the line.
    EXPECT_EQ(d.points.snappedPointInRect(rangeAround(100, 400), kind), KRVMakePoint(100, 400));
    EXPECT_EQ(kind, KRVSnapKindExtension1);
    // p2's vertical line meets the diagonal's line at (0, 200).
    EXPECT_EQ(d.points.snappedPointInRect(rangeAround(1, 201), kind), KRVMakePoint(0, 200));
    EXPECT_EQ(kind, KRVSnapKindExtensionCross2);
}

TEST(SnappedPoints, BaseLineAgainstSegments)
{
    // The base point (10, 10); coordinate 0 is its vertical line, 1 its horizontal line.
    const KRVPoint base = KRVMakePoint(10, 10);
    struct Row {
        const char* name;
        KRVPoint a, b;
        int coordinate;
        KRVRect range;
        bool crosses;
        KRVPoint expected;
    };
    // A segment within a small tolerance of the guide counts as lying on it, as 10.00005 against
    // 10 does, and has no single crossing, so the middle of the range is taken. A parallel segment
    // 1 away gives nothing, although the range reaches both lines. Otherwise the crossing is
    // computed and must lie in the range: (0, 0) to (20, 40) has slope 2 and reaches y = 10 at x =
    // 5.
    const Row rows[] = {
        {"on the horizontal line: the middle of the range", KRVMakePoint(0, 10.00005),
         KRVMakePoint(50, 10), 1, rangeAround(11, 10.5), true, KRVMakePoint(11, 10)},
        {"on the vertical line: the middle of the range", KRVMakePoint(10, -5),
         KRVMakePoint(10.00005, 50), 0, rangeAround(10.5, 11), true, KRVMakePoint(10, 11)},
        {"parallel to the horizontal line", KRVMakePoint(0, 11), KRVMakePoint(50, 11), 1,
         rangeAround(10, 10), false, KRVNoPoint},
        {"parallel to the vertical line", KRVMakePoint(11, 0), KRVMakePoint(11, 50), 0,
         rangeAround(10, 10), false, KRVNoPoint},
        {"crossing the horizontal line", KRVMakePoint(0, 0), KRVMakePoint(20, 40), 1,
         rangeAround(5, 10), true, KRVMakePoint(5, 10)},
        {"crossing the vertical line", KRVMakePoint(0, 0), KRVMakePoint(40, 20), 0,
         rangeAround(10, 5), true, KRVMakePoint(10, 5)},
        {"the segment's line counts, not only the segment", KRVMakePoint(0, 9),
         KRVMakePoint(1, 9.1), 0, rangeAround(10, 10), true, KRVMakePoint(10, 10)},
        {"crossing outside the range", KRVMakePoint(0, 0), KRVMakePoint(20, 20), 0,
         rangeAround(10, 20), false, KRVNoPoint},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The object may be null here, since a segment is fully described by its two end points.
        const KRVSnappedShape element = segmentRecord(nullptr, row.a, row.b);
        KRVPoint crossing = KRVNoPoint;
        EXPECT_EQ(
            KRVSnappedPoints::crossBasePoint(base, row.range, element, crossing, row.coordinate),
            row.crosses);
        if (row.crosses) {
            EXPECT_PRED_FORMAT2(pointsNear, crossing, row.expected);
        }
    }
}

TEST(SnappedPoints, BaseLineAgainstCircleAndCurve)
{
    auto circle = ProbeShape::make({});
    circle->ellipse = KRVSnappingEllipse{5, 5, 0, KRVMakePoint(0, 0)};
    // The parameter is a fraction of a full turn and tells the search where to start. 0.14 lies
    // near (3.19, 3.85), close to the crossing (3, 4) at about 0.148.
    const KRVSnappedShape element = ellipseRecord(circle.get(), 0.14);
    KRVPoint crossing;
    // The vertical line x = 3 meets the circle at (3, 4).
    EXPECT_TRUE(KRVSnappedPoints::crossBasePoint(KRVMakePoint(3, 100), rangeAround(3, 4), element,
                                                 crossing, 0));
    EXPECT_PRED_FORMAT2(pointsNear, crossing, KRVMakePoint(3, 4));
    // The horizontal line y = 4 meets it there too.
    EXPECT_TRUE(KRVSnappedPoints::crossBasePoint(KRVMakePoint(100, 4), rangeAround(3, 4), element,
                                                 crossing, 1));
    EXPECT_PRED_FORMAT2(pointsNear, crossing, KRVMakePoint(3, 4));
    // The range now spans y from 8.5 to 11.5 and misses (3, 4). The variable still holds that
    // point from the call before, so the next check shows that a failed call overwrites it with
    // KRVNoPoint.
    EXPECT_FALSE(KRVSnappedPoints::crossBasePoint(KRVMakePoint(3, 100), rangeAround(3, 10), element,
                                                  crossing, 0));
    EXPECT_TRUE(isNoPoint(crossing));
    KRVSnappedShape withoutEllipse = element;
    // Ellipse records carry no points of their own; the shape supplies the geometry, so without an
    // object there is nothing to cross.
    withoutEllipse.object = nullptr;
    EXPECT_FALSE(KRVSnappedPoints::crossBasePoint(KRVMakePoint(3, 100), rangeAround(3, 4),
                                                  withoutEllipse, crossing, 0));

    // The controls sit at the thirds, so x = -10 + 20t. The search starts at t = 0.6, where x = 2,
    // and has to move to t = 0.65 for x = 3.
    const KRVSnappedShape curve = curveRecord(nullptr,
                                              {KRVMakePoint(-10, 2), KRVMakePoint(-10.0 / 3, 2),
                                               KRVMakePoint(10.0 / 3, 2), KRVMakePoint(10, 2)},
                                              0.6);
    EXPECT_TRUE(KRVSnappedPoints::crossBasePoint(KRVMakePoint(3, -50), rangeAround(3, 2), curve,
                                                 crossing, 0));
    EXPECT_PRED_FORMAT2(pointsNear, crossing, KRVMakePoint(3, 2));
    EXPECT_FALSE(KRVSnappedPoints::crossBasePoint(KRVMakePoint(3, -50), rangeAround(3, 8), curve,
                                                  crossing, 0));

    KRVSnappedShape whole = curve;
    // Points and parameter stay those of the curve that crossed above, so the type alone causes
    // the refusal.
    whole.objType = 32;
    EXPECT_FALSE(KRVSnappedPoints::crossBasePoint(KRVMakePoint(3, -50), rangeAround(3, 2), whole,
                                                  crossing, 0));
}

TEST(SnappedPoints, MarkArea)
{
    Points d;
    d.points.setSnappedPoint(KRVMakePoint(0, 0), KRVSnapKindCorner);
    // A lone base point gives a square of the mark size centred on it, which is half the size on
    // each side.
    EXPECT_PRED_FORMAT2(rectsNear, d.points.snappedPointsRect(4), (KRVRect{{-2, -2, 0}, {4, 4}}));
    d.points.setSnappedPoint(KRVMakePoint(100, 50), KRVSnapKindCorner);

    // A base cross involves both base points, so the area spans (0, 0), (100, 50) and the cross.
    // It is widened by the full size 4 on each side, not by half as for the single guides below: x
    // runs from -4 to 104 and y from -4 to 54.
    d.points.setSnappedPoint(KRVMakePoint(0, 50), KRVSnapKindBaseCross);
    EXPECT_PRED_FORMAT2(rectsNear, d.points.snappedPointsRect(4),
                        (KRVRect{{-4, -4, 0}, {108, 58}}));
    // Along a vertical guide from p1 up to the extension point.
    d.points.setSnappedPoint(KRVMakePoint(100, 300), KRVSnapKindExtension1);
    EXPECT_PRED_FORMAT2(rectsNear, d.points.snappedPointsRect(4), (KRVRect{{98, 48, 0}, {4, 254}}));
    // Along a horizontal guide from p2.
    d.points.setSnappedPoint(KRVMakePoint(-300, 0), KRVSnapKindExtensionCross2);
    EXPECT_PRED_FORMAT2(rectsNear, d.points.snappedPointsRect(4),
                        (KRVRect{{-302, -2, 0}, {304, 4}}));
}

TEST(SnappedPoints, CommandChangeForgetsAllPoints)
{
    Points d;
    d.points.setSnappedPoint(KRVMakePoint(0, 0), KRVSnapKindCorner);
    d.points.setSnappedPoint(KRVMakePoint(100, 50), KRVSnapKindCorner);
    d.points.setSnappedPoint(KRVMakePoint(0, 50), KRVSnapKindBaseCross);
    postCommandChange();
    EXPECT_TRUE(isNoPoint(d.points.exPoint()));
    EXPECT_TRUE(isNoPoint(d.points.p1()));
    EXPECT_TRUE(isNoPoint(d.points.p2()));
    EXPECT_EQ(d.points.currentType(), KRVSnapKindNone);
    // The same range gave the base cross (0, 50) with these two base points before; with them
    // forgotten, no guide is left to hit.
    quint64 kind = 0;
    EXPECT_TRUE(isNoPoint(d.points.snappedPointInRect(rangeAround(0.5, 49.5), kind)));
}

TEST(SnappedPoints, DestroyedPointsStopObserving)
{
    {
        // Built without a mark, and destroyed at the end of the inner block, before the
        // notification is posted. An observer still registered would then be called on a dead
        // object.
        KRVSnappedPoints points;
        points.setSnappedPoint(KRVMakePoint(1, 1), KRVSnapKindCorner);
    }
    postCommandChange();
    // There is no state left to compare; reaching this line after the post is the result.
    SUCCEED();
}

} // namespace
