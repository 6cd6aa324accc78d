#include "OffsetTestSupport.h"

#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVBezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

// The offset of an outline followed by the clean-up that the shapes run after it, as one road.

namespace {

using namespace offset_test;
using curves_test::pointsOf;

using OffsetCleanUp = OffsetTest;

bool anchorIsFinite(const KRVAnchor& a)
{
    return isFinitePoint(a.control1Point()) && isFinitePoint(a.curveToPoint()) &&
           isFinitePoint(a.control2Point());
}

TEST_F(OffsetCleanUp, TheLoopAtAnInnerCornerIsCutAway)
{
    // Offset to the inside of the turn, the two pieces overlap near (10, 0); whatever the
    // corner type, the bridge and the loop go and the pieces meet at their crossing (9, 1).
    const auto outline = straightCurves({{0, 0}, {10, 0}, {10, 10}});
    for (const unsigned long type : {KRVMiterCorner, KRVRoundCorner, KRVBevelCorner}) {
        SCOPED_TRACE(type);
        setCornerType(type);
        KRVOffsetManager m = manager(1, true);
        KRVAnchorArray anchors;
        ASSERT_TRUE(outline->offsetCurvesWithManager(m, anchors));
        std::vector<KRVAnchorArray> insides;
        ASSERT_TRUE(outline->handleOverlappedAreaWithManager(m, anchors, insides));
        EXPECT_TRUE(insides.empty());

        ASSERT_TRUE(pointListsNear(pointsOf(anchors), {{0, 1}, {9, 1}, {9, 10}}, 1e-3));
        EXPECT_TRUE(pointListsNear({anchors[0]->control2Point(), anchors[1]->control1Point(),
                                    anchors[1]->control2Point(), anchors[2]->control1Point()},
                                   {{3, 1}, {6, 1}, {9, 4}, {9, 7}}, 1e-2));
        EXPECT_TRUE(anchors[1]->isBreak());
        for (const auto& a : anchors)
            EXPECT_FALSE(a->isCross());
    }
}

TEST_F(OffsetCleanUp, AClosedSquareOffsetInwardsKeepsFourCorners)
{
    // A counter-clockwise square of straight pieces closed by a curve piece, offset to the
    // left (inwards): every corner is an inner one.
    auto square = straightCurves({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    square->removeAnchorAtIndex(4);
    square->anchorAtIndex(0)->setControl1Point(KRVMakePoint(0, 10.0 / 3));
    square->anchorAtIndex(3)->setControl2Point(KRVMakePoint(0, 20.0 / 3));
    square->setIsSmoothEnd(true);
    ASSERT_FALSE(square->isClockwise());

    for (const unsigned long type : {KRVMiterCorner, KRVBevelCorner}) {
        SCOPED_TRACE(type);
        setCornerType(type);
        KRVOffsetManager m = manager(1, true);
        KRVAnchorArray anchors;
        ASSERT_TRUE(square->offsetCurvesWithManager(m, anchors));
        std::vector<KRVAnchorArray> insides;
        ASSERT_TRUE(square->handleOverlappedAreaWithManager(m, anchors, insides));
        EXPECT_TRUE(insides.empty());
        ASSERT_EQ(anchors.size(), 4u);
        std::vector<KRVPoint> corners = pointsOf(anchors);
        // Whichever corner the list starts at, the ring is the inner square.
        const auto first = std::min_element(corners.begin(), corners.end(),
                                            [](auto a, auto b) { return a.x + a.y < b.x + b.y; });
        std::rotate(corners.begin(), first, corners.end());
        EXPECT_TRUE(pointListsNear(corners, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-3));
    }
}

TEST_F(OffsetCleanUp, AnInnerLineOffsetWithoutCrossingsIsHandedBack)
{
    KRVVertexes square;
    square.vertexes() = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    square.setIsPathClosed(true);
    KRVOffsetManager m = manager(1, true);
    m.setIsOutLine(false);
    QVariantList points;
    ASSERT_TRUE(square.offsetVertexesWithManager(m, points));
    QList<QVariantList> insides;
    ASSERT_TRUE(square.handleOverlappedAreaWithManager(m, points, insides));
    ASSERT_EQ(insides.size(), 1);
    EXPECT_TRUE(pointListsNear(unboxed(insides[0]), {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-9));
}

// Random closed outlines of curved and straight pieces, offset both ways by distances up to
// their size with every corner type: the clean-up always ends, and nothing it leaves is not a
// number.
TEST_F(OffsetCleanUp, RandomOutlinesAlwaysComeBackFinite)
{
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int sample = 0; sample < 150; ++sample) {
        SCOPED_TRACE(sample);
        KRVCurves outline;
        const int n = 3 + sample % 6;
        for (int k = 0; k < n; ++k) {
            const double angle = 2 * std::numbers::pi * (k + 0.6 * unit(random)) / n;
            const double radius = 20 + 20 * unit(random);
            const KRVPoint p{radius * std::cos(angle), radius * std::sin(angle), 0};
            const double handle = 8 * unit(random), turn = angle + std::numbers::pi / 2;
            const KRVPoint d{handle * std::cos(turn), handle * std::sin(turn), 0};
            outline.appendAnchor(curves_test::anchor({p.x - d.x, p.y - d.y, 0}, p,
                                                     {p.x + d.x, p.y + d.y, 0}, k % 2 == 0));
        }
        outline.setIsSmoothEnd(true);
        const double r = 1 + 25 * unit(random);
        for (const unsigned long type : {KRVMiterCorner, KRVRoundCorner, KRVBevelCorner}) {
            setCornerType(type);
            for (const bool left : {true, false}) {
                KRVOffsetManager m = manager(r, left);
                KRVAnchorArray anchors;
                ASSERT_TRUE(outline.offsetCurvesWithManager(m, anchors));
                std::vector<KRVAnchorArray> insides;
                outline.handleOverlappedAreaWithManager(m, anchors, insides);
                for (const auto& a : anchors)
                    ASSERT_TRUE(anchorIsFinite(*a));
                for (const auto& loop : insides)
                    for (const auto& a : loop)
                        ASSERT_TRUE(anchorIsFinite(*a));
            }
        }
    }
}

} // namespace
