/*
 * Checks two ways of shaping an outline's curves: pulling handles out of a corner anchor, and
 * splitting the segment between two anchors at a parameter. The smoothing tests build outlines of
 * corner anchors and compare the resulting control points with hand-worked values, then try
 * anchors that must stay unchanged. The division tests work first on loose anchors, because the
 * split rewrites its two neighbours in place and returns a middle anchor without inserting it. The
 * last test puts an outline in a document's section, so that the split and the insertion can be
 * undone and redone together.
 */
#include "curves/KRVCurves.h"

#include "CurvesTestSupport.h"
#include "platform/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace curves_test;

TEST(CurvesSmoothing, MakeCurveAtIndex)
{
    const double r2 = std::sqrt(2.0);
    struct Row {
        const char* name;
        std::vector<KRVPoint> points;
        bool smoothEnd;
        unsigned long index;
        KRVPoint control1, control2;
    };
    // In these rows each handle drawn out is a tenth of the distance to its neighbour, parallel to
    // the line from the front neighbour to the back one. For the V, both neighbours are 10√2 away
    // and level with each other, so the handles lie √2 to the left and right. At an open end the
    // side without a neighbour keeps its control point on the anchor.
    const std::vector<Row> rows = {
        {"middle of a straight run",
         {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
         false,
         1,
         {9, 0, 0},
         {11, 0, 0}},
        {"apex of a V", {{-10, 10, 0}, {0, 0, 0}, {10, 10, 0}}, false, 1, {-r2, 0, 0}, {r2, 0, 0}},
        {"first anchor of an open outline",
         {{0, 0, 0}, {0, 20, 0}, {20, 20, 0}},
         false,
         0,
         {0, 0, 0},
         {0, 2, 0}},
        {"last anchor of an open outline",
         {{0, 0, 0}, {0, 20, 0}, {20, 20, 0}},
         false,
         2,
         {18, 20, 0},
         {20, 20, 0}},
        {"first anchor with a smooth end takes the last as its front",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         true,
         0,
         {-r2 / 2, r2 / 2, 0},
         {r2 / 2, -r2 / 2, 0}},
        {"last anchor with a smooth end takes the first as its back",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         true,
         3,
         {r2 / 2, 10 + r2 / 2, 0},
         {-r2 / 2, 10 - r2 / 2, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto curves = std::make_shared<KRVCurves>();
        for (KRVPoint p : row.points)
            curves->appendAnchor(KRVAnchor::anchorWithPoint(p));
        curves->setIsSmoothEnd(row.smoothEnd);
        curves->makeCurveAtIndex(row.index);
        const auto& a = *curves->anchorAtIndex(row.index);
        EXPECT_PRED_FORMAT2(pointsNear, a.control1Point(), row.control1);
        EXPECT_PRED_FORMAT2(pointsNear, a.control2Point(), row.control2);
        EXPECT_FALSE(a.isBreak());
    }
}

TEST(CurvesSmoothing, AnchorsThatCannotBeSmoothedStayAsTheyAre)
{
    const auto curves = cornerCurves({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}});
    // The handle at (12, 3) means that anchor 1 is no longer a plain corner, so smoothing must not
    // overwrite it.
    curves->anchorAtIndex(1)->setControl2Point({12, 3, 0});
    const auto before = curves->copy();
    curves->makeCurveAtIndex(1);
    // Index 3 is one past the last anchor; like KRVNotFound, it must change nothing.
    curves->makeCurveAtIndex(3);
    curves->makeCurveAtIndex(KRVNotFound);
    for (unsigned long i = 0; i < 3; ++i)
        EXPECT_PRED_FORMAT2(sameAnchor, *curves->anchorAtIndex(i), *before->anchorAtIndex(i));

    const auto single = cornerCurves({{1, 1, 0}});
    // With a smooth end the neighbours wrap round, but a lone anchor has only itself to wrap to
    // and so gets no direction.
    single->setIsSmoothEnd(true);
    single->makeCurveAtIndex(0);
    EXPECT_TRUE(single->anchorAtIndex(0)->isCorner());

    KRVAnchor lonely(KRVMakePoint(1, 1));
    KRVCurves::makeCurveAtAnchor(lonely, KRVNoPoint, KRVNoPoint);
    EXPECT_TRUE(lonely.isCorner());
}

TEST(CurvesDivision, HalfwayGivesTheDeCasteljauPoints)
{
    // The control polygon (0, 0), (10, 10), (20, 10), (30, 0) has midpoints (5, 5), (15, 10), (25,
    // 5). Their midpoints are (10, 7.5) and (20, 7.5), and halfway between those lies the new
    // anchor, (15, 7.5).
    const auto a1 = anchor({0, 0, 0}, {0, 0, 0}, {10, 10, 0});
    const auto a2 = anchor({20, 10, 0}, {30, 0, 0}, {30, 0, 0});
    KRVCurves curves;
    const auto middle = curves.divideAnchorBetween(a1, a2, 0.5);
    ASSERT_TRUE(middle);
    EXPECT_PRED_FORMAT2(pointsNear, middle->curveToPoint(), (KRVPoint{15, 7.5, 0}));
    EXPECT_PRED_FORMAT2(pointsNear, middle->control1Point(), (KRVPoint{10, 7.5, 0}));
    EXPECT_PRED_FORMAT2(pointsNear, middle->control2Point(), (KRVPoint{20, 7.5, 0}));
    EXPECT_PRED_FORMAT2(pointsNear, a1->control2Point(), (KRVPoint{5, 5, 0}));
    EXPECT_PRED_FORMAT2(pointsNear, a2->control1Point(), (KRVPoint{25, 5, 0}));
    EXPECT_FALSE(middle->isBreak());
    EXPECT_EQ(curves.count(), 0u) << "the caller inserts the new anchor";
}

TEST(CurvesDivision, TheHalvesDrawTheSameCurve)
{
    const auto a1 = anchor({0, 0, 0}, {0, 0, 0}, {4, 12, 0});
    const auto a2 = anchor({25, -6, 0}, {30, 3, 0}, {30, 3, 0});
    // Copies are taken first because the division shortens the facing handles of a1 and a2
    // themselves.
    const auto original1 = a1->copy(), original2 = a2->copy();
    KRVCurves curves;
    const double t = 0.3;
    const auto middle = curves.divideAnchorBetween(a1, a2, t);
    ASSERT_TRUE(middle);
    // The split happens at t rounded to float, so the expected points must use the same value.
    // With u = 0.5, the first half is compared near 0.15 of the original curve and the second near
    // 0.65.
    const double tf = KRVRoundedToFloat(t);
    for (double u : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        SCOPED_TRACE(u);
        EXPECT_PRED_FORMAT2(pointsNear, KRVCurves::elementPointFromAnchor(*a1, *middle, u),
                            KRVCurves::elementPointFromAnchor(*original1, *original2, u * tf));
        EXPECT_PRED_FORMAT2(
            pointsNear, KRVCurves::elementPointFromAnchor(*middle, *a2, u),
            KRVCurves::elementPointFromAnchor(*original1, *original2, tf + u * (1 - tf)));
    }
}

TEST(CurvesDivision, NothingToDivideAtTheEnds)
{
    const auto a1 = anchor({0, 0, 0}, {0, 0, 0}, {10, 10, 0});
    const auto a2 = anchor({20, 10, 0}, {30, 0, 0}, {30, 0, 0});
    KRVCurves curves;
    // Values at, beyond or almost at an end are refused, as is not-a-number; 1.00000001 becomes
    // exactly 1 as a float. A refusal must also leave both handles untouched.
    for (double t :
         {0.0, 1e-8, 1.0, 1.00000001, -0.5, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(curves.divideAnchorBetween(a1, a2, t));
        EXPECT_EQ(a1->control2Point(), (KRVPoint{10, 10, 0}));
        EXPECT_EQ(a2->control1Point(), (KRVPoint{20, 10, 0}));
    }
    EXPECT_FALSE(curves.divideAnchorBetween(nullptr, a2, 0.5));
    EXPECT_FALSE(curves.divideAnchorBetween(a1, nullptr, 0.5));
}

// The fault mended: dividing shortened the neighbours' handles without undo, so undoing the
// added anchor left a different curve behind.
TEST(CurvesDivision, UndoingTheAddedAnchorRestoresTheSegment)
{
    SectionDocument document;
    pf::UndoManager& undo = document.undo();
    const auto owner = Owner::make(&document);
    auto curves = std::make_shared<KRVCurves>();
    // The z values differ from point to point because sameAnchor compares z exactly, so an undo
    // that lost one would show.
    curves->appendAnchor(anchor({-5, 0, 0}, {0, 0, 2}, {10, 10, 3}));
    curves->appendAnchor(anchor({20, 10, 4}, {30, 0, 0}, {35, 0, 0}));
    // The outline is adopted only after its anchors are in place, so that building it leaves no
    // undo step of its own; the canUndo check below relies on this.
    owner->adopt(curves);
    const auto before = curves->copy();

    // What the add-anchor tool does in one user event.
    const auto middle =
        curves->divideAnchorBetween(curves->anchorAtIndex(0), curves->anchorAtIndex(1), 0.5);
    ASSERT_TRUE(middle);
    curves->insertAnchor(middle, 1);
    // Closing the group here makes the changed handles and the inserted anchor a single undo step.
    undo.endEventGroup();
    const auto divided = curves->copy();

    undo.undo();
    ASSERT_EQ(curves->count(), 2u);
    for (unsigned long i = 0; i < 2; ++i)
        EXPECT_PRED_FORMAT2(sameAnchor, *curves->anchorAtIndex(i), *before->anchorAtIndex(i));
    EXPECT_FALSE(undo.canUndo()) << "one step";

    undo.redo();
    ASSERT_EQ(curves->count(), 3u);
    for (unsigned long i = 0; i < 3; ++i)
        EXPECT_PRED_FORMAT2(sameAnchor, *curves->anchorAtIndex(i), *divided->anchorAtIndex(i));
}

} // namespace
