/*
 * Checks building, combining, measuring and testing rects, for model rects with a z in their
 * origin and for platform rects. The two families follow different rules, which the tests set side
 * by side. Model tests count edges and empty rects, while the display functions pass over rects
 * without area and require a real overlap. Argument order differs too: some platform variants take
 * the point or segment before the rect.
 */
#include "GeometryTestSupport.h"

#include "geometry/KRVHandleRects.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVValueBoxing.h"

#include <array>

namespace {

// The points may come in any order, since the smaller coordinate of each axis becomes the origin.
// Around a centre the origin is centre minus half the side, 5 - 3 / 2 = 3.5. The z of the points
// is dropped.
TEST(RectBuilders, MinimumCornerAndPositiveSize)
{
    EXPECT_EQ(KRVRectFromPoints({5, 1, 3}, {2, 4, 3}), (KRVRect{{2, 1, 0}, {3, 3}}));
    EXPECT_EQ(KRVSquareRectAroundPoint({5, 5, 2}, 4), (KRVRect{{3, 3, 0}, {4, 4}}));
    EXPECT_EQ(KRVRectAroundPoint({5, 5, 2}, {4, 2}), (KRVRect{{3, 4, 0}, {4, 2}}));
    EXPECT_EQ(KRVSquareNSRectAroundPoint({5, 5}, 3), (NSRect{{3.5, 3.5}, {3, 3}}));
    EXPECT_EQ(KRVSquareNSRectAtXY(5, 5, 3), (NSRect{{3.5, 3.5}, {3, 3}}));
    EXPECT_EQ(KRVNSRectAroundPoint({0, 0}, 4, 2), (NSRect{{-2, -1}, {4, 2}}));
}

TEST(RectBuilders, PlatformRectFromPointsIsSinglePrecision)
{
    const NSRect r = KRVNSRectFromPoints({0.1, 0.2}, {1e8 + 1, 0.3});
    EXPECT_EQ(r.origin.x, static_cast<double>(0.1f));
    // Each coordinate is narrowed to float before subtracting. Floats near 1e8 are 8 apart, so 1e8
    // + 1 becomes 1e8.
    EXPECT_EQ(r.size.width, static_cast<double>(static_cast<float>(1e8 + 1) - 0.1f));
    EXPECT_EQ(r.size.height, static_cast<double>(0.3f - 0.2f));
}

TEST(RectBuilders, IntegralRectAtScale)
{
    EXPECT_EQ(KRVIntegralNSRectAtScale(0, {{0.3, 0.3}, {1, 1}}), (NSRect{{0.3, 0.3}, {1, 1}}));
    // At scale 2 the rect spans 0.6 to 2.6 pixels, widened to 0 and 3 and divided back to 0 and
    // 1.5. Scale 0 returns the rect as it is, and a rect without width becomes the zero rect.
    EXPECT_EQ(KRVIntegralNSRectAtScale(2, {{0.3, 0.3}, {1, 1}}), (NSRect{{0, 0}, {1.5, 1.5}}));
    EXPECT_EQ(KRVIntegralNSRectAtScale(2, {{0.3, 0.3}, {0, 1}}), NSRect{});
}

TEST(HandleRects, SquaresInsideTheBoundsAgainstCornersAndMidpoints)
{
    const NSRect r{{0, 0}, {10, 10}};
    struct Row {
        const char* name;
        NSRect handle;
        NSPoint origin;
    };
    // A handle of side 4 lies wholly inside the bounds of 10: it starts at 0, at 10 - 4 = 6, or
    // centred at (10 - 4) / 2 = 3.
    const Row rows[] = {
        {"min x max y", KRVHandleRectAtMinXMaxY(4, r), {0, 6}},
        {"max x max y", KRVHandleRectAtMaxXMaxY(4, r), {6, 6}},
        {"min x min y", KRVHandleRectAtMinXMinY(4, r), {0, 0}},
        {"max x min y", KRVHandleRectAtMaxXMinY(4, r), {6, 0}},
        {"mid x max y", KRVHandleRectAtMidXMaxY(4, r), {3, 6}},
        {"min x mid y", KRVHandleRectAtMinXMidY(4, r), {0, 3}},
        {"max x mid y", KRVHandleRectAtMaxXMidY(4, r), {6, 3}},
        {"mid x min y", KRVHandleRectAtMidXMinY(4, r), {3, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.handle, (NSRect{row.origin, {4, 4}}));
    }
}

TEST(RectUnion, DisplayRectsPassOverEmptyOnes)
{
    const NSRect a{{10, 10}, {5, 5}};
    const NSRect flat{{0, 0}, {7, 0}};
    EXPECT_EQ(KRVUnionOfDisplayRects(a, flat), a) << "no height: nothing to redraw";
    EXPECT_EQ(KRVUnionOfDisplayRects(NSRect{}, a), a)
        << "the zero rect does not pull in the origin";
    // In x the two span 10 to 21 and in y 0 to 15, hence 11 by 15.
    EXPECT_EQ(KRVUnionOfDisplayRects(a, NSRect{{20, 0}, {1, 1}}), (NSRect{{10, 0}, {11, 15}}));
}

// Unlike the display union, an empty rect here still contributes its position, so the result
// reaches from (0, 0) to (6, 6). The z is reset to 0 even when both rects share the same one.
TEST(RectUnion, ZeroRectKeepsItsOrigin)
{
    EXPECT_EQ(KRVUnionRect({{0, 0, 0}, {0, 0}}, {{5, 5, 0}, {1, 1}}), (KRVRect{{0, 0, 0}, {6, 6}}));
    EXPECT_EQ(KRVUnionOfNSRects({{0, 0}, {0, 0}}, {{5, 5}, {1, 1}}), (NSRect{{0, 0}, {6, 6}}));
    EXPECT_EQ(KRVUnionRect({{0, 0, 4}, {1, 1}}, {{2, 3, 4}, {1, 1}}).origin.z, 0);
    EXPECT_EQ(KRVUnionRectAndPoint({{0, 0, 0}, {2, 2}}, {-1, 5, 3}), (KRVRect{{-1, 0, 0}, {3, 5}}));
    EXPECT_EQ(KRVUnionNSRectAndNSPoint({-1, 5}, {{0, 0}, {2, 2}}), (NSRect{{-1, 0}, {3, 5}}));
}

TEST(RectInset, KeepsOriginZAndMayTurnNegative)
{
    EXPECT_EQ(KRVInsetRect({{0, 0, 7}, {10, 4}}, 1, 1), (KRVRect{{1, 1, 7}, {8, 2}}));
    // Each side moves by the inset, so the height becomes 4 - 2 * 3 = -2. Nothing clamps it, and
    // callers must expect negative sizes.
    EXPECT_EQ(KRVInsetRect({{0, 0, 7}, {10, 4}}, -1, 3), (KRVRect{{-1, 3, 7}, {12, -2}}));
}

TEST(Bounds, OfPointArraysAndBoxedValues)
{
    const KRVPoint points[] = {{3, 1, 5}, {-2, 4, 5}, {0, -1, 5}};
    // x runs from -2 to 3 and y from -1 to 4, so both sides are 5. No points give the zero rect,
    // and one point gives a rect of size 0 at that point.
    EXPECT_EQ(KRVBoundsOfPoints(points, 3), (KRVRect{{-2, -1, 0}, {5, 5}}));
    EXPECT_EQ(KRVBoundsOfPoints(points, 0), KRVRect{});
    const NSPoint nsPoints[] = {{3, 1}, {-2, 4}};
    EXPECT_EQ(KRVBoundsOfNSPoints(nsPoints, 2), (NSRect{{-2, 1}, {5, 3}}));

    EXPECT_EQ(KRVBoundsOfPointValues({KRVValueWithPoint({2, 3, 9})}), (KRVRect{{2, 3, 0}, {0, 0}}));
    // The text in the middle looks like a point but is not a boxed one, so it is skipped; counted,
    // it would stretch the bounds to 100.
    const QVariantList mixed{KRVValueWithPoint({3, 1}), QStringLiteral("(100, 100)"),
                             KRVValueWithPoint({-2, 4})};
    EXPECT_EQ(KRVBoundsOfPointValues(mixed), (KRVRect{{-2, 1, 0}, {5, 3}}));
    EXPECT_EQ(KRVBoundsOfPointValues({}), KRVRect{});
    EXPECT_EQ(KRVBoundsOfNSPointValues(
                  {QVariant::fromValue(NSPoint{1, 1}), QVariant::fromValue(NSPoint{4, -1})}),
              (NSRect{{1, -1}, {3, 2}}));
}

TEST(RectMeasures, FitScaleOverhangAndSmallness)
{
    EXPECT_EQ(KRVFitScaleOfRect({{0, 0}, {10, 30}}, {{0, 0}, {3, 9}}),
              static_cast<float>(10.0 / 3));
    // The overhang is signed per axis: 90 + 20 passes the right edge by 10, and y = -5 lies 5
    // before the lower edge. A rect that fits gives 0 for both.
    EXPECT_EQ(KRVOverhangOfRectInRect({{0, 0}, {100, 100}}, {{90, -5}, {20, 10}}),
              (NSSize{10, -5}));
    EXPECT_EQ(KRVOverhangOfRectInRect({{0, 0}, {100, 100}}, {{10, 5}, {20, 10}}), (NSSize{0, 0}));
    // One side at or below the limit is enough, even if the other is longer.
    EXPECT_TRUE(KRVRectSmallerThan(1, {{0, 0, 0}, {5, 1}}));
    EXPECT_FALSE(KRVRectSmallerThan(1, {{0, 0, 0}, {5, 1.5}}));
    EXPECT_TRUE(KRVNSRectSmallerThan(0.1f, {{0, 0}, {5, 0.1}}));
}

TEST(RectTests, EdgesAreInside)
{
    const KRVRect unit{{0, 0, 0}, {1, 1}};
    EXPECT_TRUE(KRVPointInRect({1, 0.5, 99}, unit));
    // The edge belongs to the rect, but there is no tolerance beyond it; even 1e-9 is outside. The
    // z never matters.
    EXPECT_FALSE(KRVPointInRect({1 + 1e-9, 0.5}, unit));
    EXPECT_TRUE(KRVRectsOverlapOrTouch(unit, {{1, 0, 0}, {1, 1}}));
    EXPECT_FALSE(KRVRectsOverlapOrTouch(unit, {{1.0000001, 0, 0}, {1, 1}}));
    EXPECT_TRUE(KRVContainsRect(unit, unit));
    EXPECT_FALSE(KRVContainsRect(unit, {{0.5, 0.5, 0}, {1, 0.1}}));
}

TEST(SegmentCrossesRect, OnlySegmentsMeetingAnEdge)
{
    const KRVRect r{{0, 0, 0}, {10, 10}};
    // A segment wholly inside meets no edge and so does not count as crossing.
    EXPECT_FALSE(KRVSegmentCrossesRect(r, {2, 2}, {8, 8}));
    EXPECT_TRUE(KRVSegmentCrossesRect(r, {5, 5}, {15, 5}));
    EXPECT_TRUE(KRVSegmentCrossesRect(r, {-5, 5}, {15, 5}));
    EXPECT_FALSE(KRVSegmentCrossesRect(r, {-5, 15}, {15, 15}));
    EXPECT_FALSE(KRVNSSegmentCrossesNSRect({2, 2}, {8, 8}, {{0, 0}, {10, 10}}));
    EXPECT_TRUE(KRVNSSegmentCrossesNSRect({5, 5}, {15, 5}, {{0, 0}, {10, 10}}));
}

TEST(SegmentRelationToRect, EndsFirstThenTheRisingDiagonalOnly)
{
    const KRVRect r{{0, 0, 0}, {10, 10}};
    // Set to -1, which is not one of the results, so the first check proves that the call wrote
    // it.
    int relation = -1;
    EXPECT_TRUE(KRVSegmentRelationToRect(relation, r, {1, 1}, {2, 2}));
    // The relation is 3 when both ends are inside, 1 for the first end only, 2 for the second
    // only, and 0 when neither is inside but the segment meets the diagonal from (0, 0) to (10,
    // 10), here at (5, 5).
    EXPECT_EQ(relation, 3);
    EXPECT_TRUE(KRVSegmentRelationToRect(relation, r, {1, 1}, {20, 2}));
    EXPECT_EQ(relation, 1);
    EXPECT_TRUE(KRVSegmentRelationToRect(relation, r, {20, 2}, {1, 1}));
    EXPECT_EQ(relation, 2);
    EXPECT_TRUE(KRVSegmentRelationToRect(relation, r, {-5, 5}, {15, 5}));
    EXPECT_EQ(relation, 0);
    // Cuts the corner at (10, 0), parallel to the rising diagonal and never meeting it.
    EXPECT_FALSE(KRVSegmentRelationToRect(relation, r, {8, -1}, {11, 2}));
    EXPECT_EQ(relation, 0);
}

TEST(QuadIntersectsRect, CornerInsideOrEdgeThroughButNotAround)
{
    const KRVRect r{{0, 0, 0}, {2, 2}};
    const std::array<KRVPoint, 4> around{{{-5, -5}, {-5, 5}, {5, 5}, {5, -5}}};
    // The quad encloses the rect completely: no corner lies inside and no edge touches it, so the
    // answer is false although the areas overlap.
    EXPECT_FALSE(KRVQuadIntersectsRect(around, r));
    const KRVPoint oneCornerIn[4] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    EXPECT_TRUE(KRVQuadIntersectsRect(oneCornerIn, r));
    // A turned thin quad whose edges run through the rect with every corner outside.
    const KRVPoint through[4] = {{-1, 0.9}, {3, 0.9}, {3, 1.1}, {-1, 1.1}};
    EXPECT_TRUE(KRVQuadIntersectsRect(through, r));
    const KRVPoint apart[4] = {{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    EXPECT_FALSE(KRVQuadIntersectsRect(apart, r));
}

} // namespace

// The two rules of whether rects meet differ exactly at touching edges and at empty rects.
TEST(RectsMeet, TouchingEdgesAndEmptyRectsByRule)
{
    struct Row {
        const char* name;
        NSRect a, b;
        bool overlapOrTouch; // model rects
        bool displayOverlap; // display rects
        bool displayContains;
    };
    const NSRect unit{{0, 0}, {1, 1}};
    // The flat and empty rects show the split: the model rule compares only the extents, edges
    // included, while the display rule also needs area on both sides.
    const Row rows[] = {
        {"overlapping", unit, {{0.5, 0.5}, {1, 1}}, true, true, false},
        {"touching on an edge", unit, {{1, 0}, {1, 1}}, true, false, false},
        {"touching at a corner", unit, {{1, 1}, {1, 1}}, true, false, false},
        {"apart", unit, {{1.5, 0}, {1, 1}}, false, false, false},
        {"inside, sharing an edge", unit, {{0, 0}, {0.5, 1}}, true, true, true},
        {"empty inside", unit, {{0.5, 0.5}, {0, 0}}, true, false, false},
        {"flat across", unit, {{-1, 0.5}, {3, 0}}, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVRectsOverlapOrTouch(KRVRectFromNSRect(row.a), KRVRectFromNSRect(row.b)),
                  row.overlapOrTouch);
        EXPECT_EQ(KRVDisplayRectsOverlap(row.a, row.b), row.displayOverlap);
        EXPECT_EQ(KRVDisplayRectsOverlap(row.b, row.a), row.displayOverlap) << "symmetric";
        // Containment is directional, a around b, so it is not repeated with the arguments
        // exchanged as the overlap is.
        EXPECT_EQ(KRVDisplayRectContainsRect(row.a, row.b), row.displayContains);
    }
    // A negative inset grows the rect on both sides: 1 + 2 * 2 = 5 wide and 1 + 2 * 1 = 3 high.
    EXPECT_EQ(KRVInsetDisplayRect(unit, -2, -1), (NSRect{{-2, -1}, {5, 3}}));
}
