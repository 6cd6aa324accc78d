/*
 * Tests how the snapped stack finds the crossing of two recorded elements near the pointer. The
 * stack keeps the first element it is given and answers each later one with its crossing with that
 * first element, until it is cleared. The pairwise work is in the static hasCrossWith, which
 * chooses a computation by the two record types and accepts a crossing inside the range. Segments
 * and circles are solved from the points in their records, while ellipses and curves are searched
 * from the recorded parameter, with the ellipse itself supplied by the record's object. Most pairs
 * are tried in both orders, since either element may be recorded first.
 */
#include "SnapTestSupport.h"

#include "geometry/KRVPointGeometry.h"
#include "view/KRVSnappedStack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using geometry_test::isNoPoint;
using geometry_test::pointsNear;
using namespace snaptest;

::testing::AssertionResult crossingNear(const char* aText, const char* bText, KRVPoint a,
                                        KRVPoint b)
{
    // EXPECT_PRED_FORMAT2 passes two texts and two values and has no place for a tolerance, so it
    // is fixed here.
    return pointsNear(aText, bText, a, b, 1e-6);
}

// Shapes that only stand as the objects of records.
struct Objects {
    // Three separate shapes are needed because elements of the same object are not crossed. The
    // shared pointers keep them alive while the records hold bare pointers, and c is left without
    // an ellipse to serve as an object lacking that geometry.
    std::shared_ptr<ProbeShape> a = ProbeShape::make({});
    std::shared_ptr<ProbeShape> b = ProbeShape::make({});
    std::shared_ptr<ProbeShape> c = ProbeShape::make({});

    // The ellipse x²/100 + y²/25 = 1 on a and the circle of radius 5 about (8, 0) on b.
    Objects()
    {
        a->ellipse = KRVSnappingEllipse{10, 5, 0, KRVMakePoint(0, 0)};
        b->ellipse = KRVSnappingEllipse{5, 5, 0, KRVMakePoint(8, 0)};
    }
};

// A straight cubic from p to q with its controls at the thirds.
std::array<KRVPoint, 4> straightCurve(KRVPoint p, KRVPoint q)
{
    // With the controls at the thirds the cubic moves at constant speed, so a parameter can be
    // read as a plain ratio: from (6, -10) to (6, 10), t = 0.7 is y = 4.
    return {p, KRVPointAtRatio(1.0 / 3, p, q), KRVPointAtRatio(2.0 / 3, p, q), q};
}

TEST(SnappedStack, EmptyRecordAndStack)
{
    const KRVSnappedShape empty;
    EXPECT_EQ(empty.object, nullptr);
    EXPECT_EQ(empty.subObject, nullptr);
    for (const KRVPoint& p : empty.p)
        EXPECT_TRUE(isNoPoint(p));
    EXPECT_EQ(empty.para, 0);
    // The unset index is 2^63 - 1 and not 0, so a default record differs from one recorded with
    // index 0.
    EXPECT_EQ(empty.index, 9223372036854775807ul);
    EXPECT_EQ(empty.objType, 0u);

    KRVSnappedStack stack;
    EXPECT_EQ(stack.snappedCount(), 0u);
    EXPECT_EQ(stack.snappedShape1().object, nullptr);
    // The pointer leads to the stack's own element, not to a copy.
    EXPECT_EQ(stack.snappedShape1Ptr(), &stack.snappedShape1());
}

TEST(SnappedStack, FirstElementIsKeptAndClearedWithTheStack)
{
    Objects o;
    KRVSnappedStack stack;
    const KRVSnappedShape first =
        segmentRecord(o.a.get(), KRVMakePoint(-10, 0), KRVMakePoint(10, 0), KRVMakePoint(1, 0));
    // Nothing was recorded before, so there is no partner to cross and the answer is no point, yet
    // the element is stored whole, including the found point in p[3].
    EXPECT_TRUE(isNoPoint(stack.setNewSnappedShape(first, rangeAround(0, 0))));
    EXPECT_EQ(stack.snappedCount(), 1u);
    EXPECT_EQ(stack.snappedShape1().object, o.a.get());
    EXPECT_EQ(stack.snappedShape1().p[3], KRVMakePoint(1, 0));

    // Clearing resets the stored record to its empty state as well as the count, so no stale
    // object pointer remains readable.
    stack.clearSnappedShapes();
    EXPECT_EQ(stack.snappedCount(), 0u);
    EXPECT_EQ(stack.snappedShape1().object, nullptr);
    EXPECT_TRUE(isNoPoint(stack.snappedShape1().p[0]));
}

TEST(SnappedStack, SegmentsOfTwoShapesCrossInsideTheRangeOnly)
{
    Objects o;
    const KRVSnappedShape horizontal =
        segmentRecord(o.a.get(), KRVMakePoint(-10, 0), KRVMakePoint(10, 0));
    const KRVSnappedShape vertical =
        segmentRecord(o.b.get(), KRVMakePoint(1, -10), KRVMakePoint(1, 10));

    KRVSnappedStack inside;
    inside.setNewSnappedShape(horizontal, rangeAround(0, 0));
    const KRVPoint crossing = inside.setNewSnappedShape(vertical, rangeAround(0, 0));
    EXPECT_EQ(crossing, KRVMakePoint(1, 0));
    // The second element is not kept.
    EXPECT_EQ(inside.snappedCount(), 1u);
    EXPECT_EQ(inside.snappedShape1().object, o.a.get());

    // The crossing at x = 1 lies just outside a range that ends at x = 0.999.
    KRVSnappedStack outside;
    // The side is 3, so the right edge is -0.501 + 1.5 = 0.999. The segments are the same as
    // above, which leaves the range as the sole reason for the different answer.
    const KRVRect range = rangeAround(-0.501, 0);
    outside.setNewSnappedShape(horizontal, range);
    EXPECT_TRUE(isNoPoint(outside.setNewSnappedShape(vertical, range)));
}

TEST(SnappedStack, TwoEdgesOfOneShapeNeverCross)
{
    Objects o;
    KRVSnappedStack stack;
    // Both edges name shape a and meet at (0, 0), in the middle of the range. Without the rule on
    // equal objects, each corner of a polygon would be reported as a crossing.
    stack.setNewSnappedShape(segmentRecord(o.a.get(), KRVMakePoint(-10, 0), KRVMakePoint(0, 0)),
                             rangeAround(0, 0));
    EXPECT_TRUE(isNoPoint(stack.setNewSnappedShape(
        segmentRecord(o.a.get(), KRVMakePoint(0, 0), KRVMakePoint(0, 10)), rangeAround(0, 0))));
}

TEST(SnappedStack, ThirdElementIsCrossedWithTheFirstOnly)
{
    Objects o;
    KRVSnappedStack stack;
    // Spans y from -1.5 to 1.5, so it holds both y = 1 and y = -1. The range therefore cannot be
    // what rules out a crossing with the second element.
    const KRVRect range = rangeAround(0, 0);
    stack.setNewSnappedShape(segmentRecord(o.a.get(), KRVMakePoint(-10, 1), KRVMakePoint(10, 1)),
                             range);
    // Parallel to the first: no crossing, and not kept.
    EXPECT_TRUE(isNoPoint(stack.setNewSnappedShape(
        segmentRecord(o.b.get(), KRVMakePoint(-10, -1), KRVMakePoint(10, -1)), range)));
    // Crosses the second at (0.5, -1) and the first at (0.5, 1): the first's crossing answers.
    EXPECT_EQ(stack.setNewSnappedShape(
                  segmentRecord(o.c.get(), KRVMakePoint(0.5, -10), KRVMakePoint(0.5, 10)), range),
              KRVMakePoint(0.5, 1));
    EXPECT_EQ(stack.snappedCount(), 1u);
    EXPECT_EQ(stack.snappedShape1().object, o.a.get());
}

TEST(SnappedStack, SegmentAndCircle)
{
    Objects o;
    const KRVSnappedShape line =
        segmentRecord(o.a.get(), KRVMakePoint(-10, 0), KRVMakePoint(10, 0));
    const KRVSnappedShape circle = circleRecord(o.b.get(), KRVMakePoint(0, 0), 5);
    struct Row {
        const char* name;
        KRVRect range;
        KRVPoint expected;
    };
    // The line meets the circle at (5, 0) and (-5, 0). The first range spans x from 3 to 6 and
    // holds just the right one, the second spans -7 to -4 and holds the left one, and the third
    // starts at y = 3.5, above both.
    const Row rows[] = {
        {"the crossing nearer the range centre, right", rangeAround(4.5, 0.5), KRVMakePoint(5, 0)},
        {"the crossing nearer the range centre, left", rangeAround(-5.5, 0), KRVMakePoint(-5, 0)},
        {"no crossing in the range", rangeAround(0, 5), KRVNoPoint},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both orders must give the same crossing, because the order of recording depends on which
        // shape was asked first.
        const KRVPoint lineFirst = KRVSnappedStack::hasCrossWith(line, circle, row.range);
        const KRVPoint circleFirst = KRVSnappedStack::hasCrossWith(circle, line, row.range);
        EXPECT_PRED_FORMAT2(crossingNear, lineFirst, row.expected);
        EXPECT_PRED_FORMAT2(crossingNear, circleFirst, row.expected);
        EXPECT_EQ(lineFirst.z, row.expected.z);
    }

    // The line y = 6 passes 1 above the top of the circle. The range covers y from 4.5 to 7.5 and
    // so holds both the line and the top, which means the geometry and not the range gives the
    // empty result.
    const KRVSnappedShape missing =
        segmentRecord(o.a.get(), KRVMakePoint(-10, 6), KRVMakePoint(10, 6));
    EXPECT_TRUE(
        isNoPoint(KRVSnapMark::intersectionSnappedLineCircle(missing, circle, rangeAround(0, 6))));
    // A circle recorded without points finds nothing.
    KRVSnappedShape pointless = circle;
    // A circle record describes its circle by a point on the rim in p[0] and the centre in p[2];
    // without them there is no radius to work with.
    pointless.p = {KRVNoPoint, KRVNoPoint, KRVNoPoint, KRVNoPoint};
    EXPECT_TRUE(
        isNoPoint(KRVSnapMark::intersectionSnappedLineCircle(line, pointless, rangeAround(5, 0))));
}

TEST(SnappedStack, CircleAndCircle)
{
    Objects o;
    // With centres 8 apart and radii 5 the circles meet at x = 4, where y² = 25 - 16 = 9, so at
    // (4, 3) and (4, -3). The range decides which of the two is returned.
    const KRVSnappedShape c1 = circleRecord(o.a.get(), KRVMakePoint(0, 0), 5);
    const KRVSnappedShape c2 = circleRecord(o.b.get(), KRVMakePoint(8, 0), 5);
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(c1, c2, rangeAround(4, 3)),
                        KRVMakePoint(4, 3));
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(c1, c2, rangeAround(4, -3)),
                        KRVMakePoint(4, -3));
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(c1, c2, rangeAround(0, 5))));

    struct Row {
        const char* name;
        KRVSnappedShape other;
    };
    // Centres 20 apart exceed the radii's sum of 10, and a distance of 1 is below their difference
    // of 4, so neither pair meets. The concentric pair has equal radii and coincides everywhere,
    // which counts as no crossing.
    const Row apart[] = {
        {"circles apart", circleRecord(o.b.get(), KRVMakePoint(20, 0), 5)},
        {"one inside the other", circleRecord(o.b.get(), KRVMakePoint(1, 0), 1)},
        {"concentric", circleRecord(o.b.get(), KRVMakePoint(0, 0), 5)},
    };
    for (const Row& row : apart) {
        SCOPED_TRACE(row.name);
        // The range is wide enough to hold all these circles, so an empty answer comes from the
        // circles themselves.
        EXPECT_TRUE(isNoPoint(KRVSnapMark::intersectionSnappedCircleCircle(
            c1, row.other, KRVRect{{-100, -100, 0}, {200, 200}})));
    }
}

TEST(SnappedStack, EllipseThenSegmentEqualsSegmentThenEllipse)
{
    Objects o;
    // The ellipse x²/100 + y²/25 = 1 meets x = 6 at (6, 4), parameter atan2(4/5, 6/10) / 2 pi.
    const KRVSnappedShape ellipse = ellipseRecord(o.a.get(), 0.15);
    const KRVSnappedShape line =
        segmentRecord(o.b.get(), KRVMakePoint(6, -10), KRVMakePoint(6, 10));
    const KRVRect range = rangeAround(6, 4);
    const KRVPoint ellipseFirst = KRVSnappedStack::hasCrossWith(ellipse, line, range);
    EXPECT_PRED_FORMAT2(crossingNear, ellipseFirst, KRVMakePoint(6, 4));
    // The line also meets the ellipse at (6, -4). Starting from 0.15, close to the parameter of
    // (6, 4) at about 0.148, leads to the upper crossing in either order.
    EXPECT_EQ(KRVSnappedStack::hasCrossWith(line, ellipse, range), ellipseFirst);

    // The search from the recorded parameter finds (6, 4), outside this range.
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(ellipse, line, rangeAround(0, 5))));
    // An object without an ellipse gives no crossing.
    KRVSnappedShape noGeometry = ellipse;
    // Shape c has no ellipse set, and the record's parameter alone does not describe a curve.
    noGeometry.object = o.c.get();
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(noGeometry, line, range)));
}

TEST(SnappedStack, EllipseAndEllipseAndCircleRecordsWithEllipses)
{
    Objects o;
    // Circles of radius 5 about (0, 0) and (8, 0), both given as ellipses: they meet at (4, 3).
    o.a->ellipse = KRVSnappingEllipse{5, 5, 0, KRVMakePoint(0, 0)};
    // Each parameter is the angle of (4, 3) seen from that circle's own centre, as a fraction of a
    // turn. From (8, 0) the point lies at (-4, 3), hence the negative argument for u2.
    const double u1 = std::atan2(3, 4) / (2 * KRVPi);
    const double u2 = std::atan2(3, -4) / (2 * KRVPi);
    const KRVRect range = rangeAround(4, 3);
    // The starting parameters are moved 0.01 of a turn, or 3.6 degrees, off the solution, so the
    // search has to converge and cannot simply return its start.
    KRVSnappedShape e1 = ellipseRecord(o.a.get(), u1 + 0.01);
    KRVSnappedShape e2 = ellipseRecord(o.b.get(), u2 - 0.01);
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(e1, e2, range),
                        KRVMakePoint(4, 3));
    // A circle met with an ellipse goes through the ellipse computations, in both orders.
    KRVSnappedShape c1 = e1;
    // The record still has no points, so the circle formula would have nothing to use; the
    // crossing can come just from the ellipse of the object.
    c1.objType = KRVSnappedTypeCircle;
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(c1, e2, range),
                        KRVMakePoint(4, 3));
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(e2, c1, range),
                        KRVMakePoint(4, 3));
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(e1, e2, rangeAround(0, 5))));
}

TEST(SnappedStack, EllipseAndCurveInBothOrders)
{
    Objects o;
    const KRVSnappedShape ellipse = ellipseRecord(o.a.get(), 0.15);
    // The curve runs along x = 6 with y = -10 + 20t. It starts at t = 0.65, where y = 3, and must
    // reach t = 0.7 for the crossing at y = 4.
    const KRVSnappedShape curve =
        curveRecord(o.b.get(), straightCurve(KRVMakePoint(6, -10), KRVMakePoint(6, 10)), 0.65);
    const KRVRect range = rangeAround(6, 4);
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(ellipse, curve, range),
                        KRVMakePoint(6, 4));
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(curve, ellipse, range),
                        KRVMakePoint(6, 4));
}

TEST(SnappedStack, CurveAndSegmentInBothOrders)
{
    Objects o;
    // Here x = -10 + 20t, so the start 0.6 is at x = 2 and the crossing with x = 3 lies at t =
    // 0.65.
    const KRVSnappedShape curve =
        curveRecord(o.a.get(), straightCurve(KRVMakePoint(-10, 2), KRVMakePoint(10, 2)), 0.6);
    const KRVSnappedShape line =
        segmentRecord(o.b.get(), KRVMakePoint(3, -10), KRVMakePoint(3, 10));
    const KRVRect range = rangeAround(3, 2);
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(curve, line, range),
                        KRVMakePoint(3, 2));
    EXPECT_PRED_FORMAT2(crossingNear, KRVSnappedStack::hasCrossWith(line, curve, range),
                        KRVMakePoint(3, 2));
    // The crossing at (3, 2) still exists, but this range begins at y = 4.5.
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(curve, line, rangeAround(3, 6))));
}

TEST(SnappedStack, CurveAndCurve)
{
    Objects o;
    // Both parameters have to move: the horizontal curve from 0.6 to 0.65 to reach x = 3, the
    // vertical one from 0.55 to 0.6 to reach y = 2.
    const KRVSnappedShape horizontal =
        curveRecord(o.a.get(), straightCurve(KRVMakePoint(-10, 2), KRVMakePoint(10, 2)), 0.6);
    const KRVSnappedShape vertical =
        curveRecord(o.b.get(), straightCurve(KRVMakePoint(3, -10), KRVMakePoint(3, 10)), 0.55);
    EXPECT_PRED_FORMAT2(crossingNear,
                        KRVSnappedStack::hasCrossWith(horizontal, vertical, rangeAround(3, 2)),
                        KRVMakePoint(3, 2));
    // The range spans x from 6.5 to 9.5. It lies on the horizontal curve but away from the
    // vertical one, so being near one of the elements is not enough.
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(horizontal, vertical, rangeAround(8, 2))));
}

TEST(SnappedStack, UnknownTypesGiveNoCrossing)
{
    Objects o;
    const KRVSnappedShape line =
        segmentRecord(o.a.get(), KRVMakePoint(-10, 0), KRVMakePoint(10, 0));
    KRVSnappedShape whole = segmentRecord(o.b.get(), KRVMakePoint(0, -10), KRVMakePoint(0, 10));
    // The end points still describe a segment that meets the line at (0, 0), in the middle of the
    // range, so the type alone prevents the crossing, whichever side it is on.
    whole.objType = 32;
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(line, whole, rangeAround(0, 0))));
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(whole, line, rangeAround(0, 0))));
}

TEST(SnappedStack, NaNParametersGiveNoCrossing)
{
    Objects o;
    // NaN compares false with any number, so a plain check against limits would let it through.
    // The search must still end and give no point, although (6, 4) is a real crossing in the
    // range.
    const KRVSnappedShape ellipse = ellipseRecord(o.a.get(), std::nan(""));
    const KRVSnappedShape line =
        segmentRecord(o.b.get(), KRVMakePoint(6, -10), KRVMakePoint(6, 10));
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(ellipse, line, rangeAround(6, 4))));
    const KRVSnappedShape curve = curveRecord(
        o.a.get(), straightCurve(KRVMakePoint(-10, 2), KRVMakePoint(10, 2)), std::nan(""));
    // The curve and the line do meet at (6, 2), with t = 0.8, so the NaN start is what makes this
    // fail.
    EXPECT_TRUE(isNoPoint(KRVSnappedStack::hasCrossWith(curve, line, rangeAround(6, 2))));
}

} // namespace
