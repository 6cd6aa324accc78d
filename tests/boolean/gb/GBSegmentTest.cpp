/*
 * Checks segments and their edges call by call, without running an operation on whole areas. Small
 * helpers build lines, cubics and edges; where neighbours matter, the segments hang in a contour
 * of a bare area. Edges are added at a parameter, kept sorted and used up pass by pass, while a
 * walk along the contour passes over segments marked dead. Neither a segment nor an edge keeps its
 * owner alive, so a test has to hold the area for as long as it walks the contour.
 */
#include "GBTestSupport.h"

#include "boolean/KRVBooleanFailure.h"
#include "geometry/KRVBezierParameter.h"
#include "geometry/KRVCurveSampling.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gbtest;

namespace {

std::shared_ptr<GBSegment> line(KRVPoint a, KRVPoint b)
{
    const KRVPoint p[2] = {a, b};
    return GBSegment::make(p, GBSegment::Line);
}

std::shared_ptr<GBSegment> cubic(KRVPoint a, KRVPoint b, KRVPoint c, KRVPoint d)
{
    const KRVPoint p[4] = {a, b, c, d};
    return GBSegment::make(p, GBSegment::Curve);
}

std::shared_ptr<GBEdge> edgeAt(const std::shared_ptr<GBSegment>& s, double para,
                               unsigned long long refCount = 1)
{
    auto e = std::make_shared<GBEdge>(para, s);
    e->setRefCount(refCount);
    s->addEdge(e);
    return e;
}

} // namespace

TEST(GBSegments, PointsTangentsAndBoundsOfLinesAndCubics)
{
    const auto l = line({0, 0, 0}, {-4, 2, 0});
    EXPECT_EQ(l->pointAtPara(0.5), (KRVPoint{-2, 1, 0}));
    EXPECT_EQ(l->pointAtPara(2), (KRVPoint{-8, 4, 0})) << "no clamping";

    const auto minusX = line({5, 1, 0}, {0, 1, 0});
    // The line runs from x = 5 to x = 0, so its direction is (−5, 0); the angle has to come out as
    // π, not −π, at the start and further along alike.
    EXPECT_DOUBLE_EQ(minusX->tangentAtPara(0), M_PI);
    EXPECT_DOUBLE_EQ(minusX->tangentAtPara(0.7), M_PI);

    const double m = 0.25;
    minusX->makeBoundsWithMargin(m);
    EXPECT_DOUBLE_EQ(minusX->maxY() - minusX->minY(), 2 * m);
    EXPECT_DOUBLE_EQ(minusX->minX(), -m);
    EXPECT_DOUBLE_EQ(minusX->maxX(), 5 + m);

    // Control points far above: the curve itself reaches only three quarters of their height.
    const auto c = cubic({0, 0, 0}, {0, 100, 0}, {10, 100, 0}, {10, 0, 0});
    c->makeBoundsWithMargin(0);
    EXPECT_NEAR(c->maxY(), 75, 1e-9);
    EXPECT_NEAR(c->minY(), 0, 1e-9);
    // Here y(t) = 300·t·(1 − t), which peaks at t = 0.5 with 75, and x there is (3·10 + 10) / 8 =
    // 5.
    EXPECT_EQ(c->middle(), (KRVPoint{5, 75, 0}));
}

TEST(GBSegments, EdgesStaySortedAndCountOnlyWhilePassesAreLeft)
{
    const auto s = line({0, 0, 0}, {10, 0, 0});
    edgeAt(s, 0.7);
    edgeAt(s, 0.2);
    edgeAt(s, 0.5);
    ASSERT_EQ(s->edges().size(), 3u);
    EXPECT_EQ(s->edges()[0]->para(), 0.2);
    EXPECT_EQ(s->edges()[1]->para(), 0.5);
    EXPECT_EQ(s->edges()[2]->para(), 0.7);

    const auto end = edgeAt(s, 1.0);
    // The lookup has a tolerance: 0.9995 is 0.0005 away from the edge at 1.0 and finds it, while
    // 0.998 is 0.002 away and does not.
    EXPECT_EQ(s->edgeAtPara(0.9995), end);
    EXPECT_EQ(s->edgeAtPara(0.998), nullptr);

    const auto t = line({0, 0, 0}, {1, 0, 0});
    edgeAt(t, 0.3, 0);
    const auto twice = edgeAt(t, 0.6, 2);
    // edgeCount counts edges that still have a pass left, not the passes: the edge at 0.3 has
    // none, and the one at 0.6 counts once in spite of its two.
    EXPECT_EQ(t->edgeCount(), 1u);
    t->removeEdge(*twice);
    EXPECT_EQ(twice->refCount(), 1u);
    EXPECT_EQ(t->edgeCount(), 1u);
    t->removeEdge(*twice);
    // refCount is already 0 when this call comes. It has to stay there, since an unsigned count
    // taken below 0 would wrap round and make the used edge count again.
    t->removeEdge(*twice);
    EXPECT_EQ(twice->refCount(), 0u) << "never below 0";
    EXPECT_EQ(t->edgeCount(), 0u);
    EXPECT_EQ(t->edges().size(), 2u) << "used edges stay in the list";
}

TEST(GBSegments, AnEdgeMadeFromAParameterHasNoCrossingPointYet)
{
    const auto s = line({0, 0, 0}, {1, 0, 0});
    const GBEdge e(0.4, s);
    EXPECT_FALSE(KRVIsFoundPoint(e.cross()));
    EXPECT_EQ(e.refCount(), 1u);
    EXPECT_EQ(e.mySeg(), s);
}

TEST(GBSegments, NextAndBeforeSkipDeadSegmentsCyclically)
{
    const auto area = bareArea(GBArea::Add);
    const auto v = chain(area, {{{0, 0, 0}, {1, 0, 0}},
                                {{1, 0, 0}, {1, 1, 0}},
                                {{1, 1, 0}, {0, 1, 0}},
                                {{0, 1, 0}, {0, 0, 0}}});
    const auto& s = v->curves();
    EXPECT_EQ(s[3]->next(), s[0]);
    EXPECT_EQ(s[0]->before(), s[3]);
    s[0]->setAlive(false);
    EXPECT_EQ(s[3]->next(), s[1]);
    EXPECT_EQ(s[1]->before(), s[3]);
    EXPECT_EQ(v->firstSegment(), s[1]);
    EXPECT_EQ(v->countOfAliveSegments(), 3u);
    EXPECT_EQ(v->countOfSegments(), 4u);

    // With three of four dead, the search from s[3] passes s[0], s[1] and s[2] and arrives back at
    // its start, which it has to accept as the answer.
    s[1]->setAlive(false);
    s[2]->setAlive(false);
    EXPECT_EQ(s[3]->next(), s[3]) << "the only live segment is its own neighbour";
}

TEST(GBSegments, WalkingAContourWithoutALiveSegmentFailsInsteadOfLoopingForEver)
{
    const auto area = bareArea(GBArea::Add);
    const auto v = chain(area, {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, 0}}});
    for (const auto& s : v->curves())
        s->setAlive(false);
    EXPECT_THROW(v->curves()[0]->next(), KRVBooleanFailure);
    EXPECT_THROW(v->curves()[1]->before(), KRVBooleanFailure);
    EXPECT_EQ(v->firstSegment(), nullptr);
}

TEST(GBSegments, MissingRecordsAndLostOwnersFailInsteadOfCrashing)
{
    const auto loose = line({0, 0, 0}, {1, 0, 0});
    // The two ends differ: on a segment without edges firstEdge throws but lastEdge returns null,
    // so callers of lastEdge have to check.
    EXPECT_THROW(loose->firstEdge(), KRVBooleanFailure);
    EXPECT_EQ(loose->lastEdge(), nullptr);
    EXPECT_THROW(loose->next(), KRVBooleanFailure) << "no contour";
    EXPECT_THROW(loose->scale(), KRVBooleanFailure);

    const auto area = bareArea(GBArea::Add);
    const auto v = chain(area, {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, 0}}});
    const auto other = line({5, 5, 0}, {6, 6, 0});
    EXPECT_THROW(v->curves()[0]->nextSegment(*other), KRVBooleanFailure);
    EXPECT_THROW(v->curves()[0]->beforeSegment(*other), KRVBooleanFailure);

    // A segment that outlives its contour and its area.
    std::shared_ptr<GBSegment> kept;
    {
        const auto gone = bareArea(GBArea::Add);
        // Only the segment leaves the block; the area, and the contour it holds, are destroyed at
        // the closing brace.
        kept = chain(gone, {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, 0}}})->curves()[0];
    }
    EXPECT_THROW(kept->next(), KRVBooleanFailure);
    EXPECT_THROW(kept->isContainP({0, 0, 0}), KRVBooleanFailure);

    std::shared_ptr<GBEdge> orphan;
    {
        const auto gone = line({0, 0, 0}, {1, 0, 0});
        // Holding the edge does not keep its segment alive, so the segment is gone once the block
        // ends.
        orphan = std::make_shared<GBEdge>(0.5, gone);
    }
    EXPECT_THROW(orphan->mySegChecked(), KRVBooleanFailure);
    EXPECT_THROW(orphan->partnerChecked(), KRVBooleanFailure);
}

TEST(GBSegments, ParameterSearchesOnACubic)
{
    const KRVPoint vertical[4] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}};
    bool ok = true;
    EXPECT_NEAR(KRVBezierParameterForY(vertical, ok, 1.5, 0), 0.5, 1e-9);
    EXPECT_TRUE(ok);

    // y = 3t³ is flat at t = 0: the first Newton step has no slope to follow.
    const KRVPoint flat[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 3, 0}};
    ok = true;
    const double t = KRVBezierParameterForY(flat, ok, 1, 0);
    EXPECT_FALSE(ok) << "a step without slope is a failure, not a success";
    EXPECT_EQ(t, 0);
    ok = true;
    KRVBezierParameterForX(flat, ok, 1, 0);
    EXPECT_FALSE(ok);

    const KRVPoint c[4] = {{0, 0, 0}, {2, 5, 0}, {8, 5, 0}, {10, 0, 0}};
    EXPECT_NEAR(GBSegment::newCurve(c, c[3]), 1, 4e-6);
    // At t = 0.5 the curve is at x = (3·2 + 3·8 + 10) / 8 = 5 and y = (3·5 + 3·5) / 8 = 3.75.
    EXPECT_NEAR(GBSegment::newCurve(c, {5, 3.75, 0}), 0.5, 4e-6);
    EXPECT_EQ(KRVBezierNearestParameter(c, {5, 3.75, 0}), 0.5);
    EXPECT_EQ(KRVBezierNearestParameter(c, {-100, -100, 0}), 0) << "ties keep the smaller t";
}

TEST(GBSegments, OrderByTopThenRight)
{
    auto high = line({0, 0, 0}, {1, 5, 0});
    auto lowRight = line({0, 0, 0}, {9, 3, 0});
    auto lowLeft = line({0, 0, 0}, {2, 3, 0});
    for (const auto& s : {high, lowRight, lowLeft})
        s->makeBoundsWithMargin(0);
    EXPECT_TRUE(KRVCompareGBSegmentsByTop(*high, *lowRight));
    EXPECT_TRUE(KRVCompareGBSegmentsByTop(*lowRight, *lowLeft));
    EXPECT_FALSE(KRVCompareGBSegmentsByTop(*lowLeft, *lowRight));
    // An element must not come before itself: std::sort needs a strict order.
    EXPECT_FALSE(KRVCompareGBSegmentsByTop(*high, *high));
}

TEST(GBSegments, ACopyHasNoEdges)
{
    const auto area = bareArea(GBArea::Add);
    const auto v = chain(area, {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, 0}}});
    const auto s = v->curves()[0];
    edgeAt(s, 0.5);
    // Segments start alive, so marking the original dead first shows that the copy takes the flag
    // over instead of starting afresh.
    s->setAlive(false);
    const auto c = s->copy();
    EXPECT_TRUE(c->edges().empty());
    EXPECT_EQ(c->ptr(), s->ptr());
    EXPECT_EQ(c->bounds(), s->bounds());
    EXPECT_FALSE(c->alive());
    EXPECT_EQ(c->myVector(), v);
}
