#include "boolean/bo/BOInsideIndex.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

std::shared_ptr<KRVVertexes> ringOf(const std::vector<KRVPoint>& points)
{
    auto list = std::make_shared<KRVVertexes>();
    for (const KRVPoint& p : points)
        list->appendPoint(p);
    list->setIsPathClosed(true);
    return list;
}

// A wavy ring about (cx, cy): radius r, waves of the given depth.
std::vector<KRVPoint> wavyRing(double cx, double cy, double r, double depth, int n)
{
    std::vector<KRVPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double radius = r + depth * std::sin(12 * a);
        points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), 0});
    }
    return points;
}

// The strips only choose which edges a test reads: the answers are the polygon's own, point
// for point, also on its vertices, on its edges and on the x of every vertex, where a point
// falls on the border of two strips.
TEST(BOInsideIndex, AnswersAsThePolygonsOwnTest)
{
    const auto outline = wavyRing(0, 0, 50, 6, 400);
    const auto hole = wavyRing(3, -2, 20, 3, 150);
    const auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(ringOf(outline));
    polygon->addInsideLine(ringOf(hole));
    const BOInsideIndex index(*polygon);

    std::vector<KRVPoint> probes;
    for (double x = -60; x <= 60; x += 1.7)
        for (double y = -60; y <= 60; y += 1.3)
            probes.push_back({x, y, 0});
    for (const auto* ring : {&outline, &hole})
        for (std::size_t i = 0; i < ring->size(); ++i) {
            const KRVPoint a = (*ring)[i], b = (*ring)[(i + 1) % ring->size()];
            probes.push_back(a);
            probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
            for (const double y : {-45.0, -10.0, 0.0, 10.0, 45.0})
                probes.push_back({a.x, y, 0});
        }
    probes.push_back({std::nan(""), 0, 0});
    probes.push_back({1e300, 0, 0});
    probes.push_back({-1e300, 0, 0});

    long inside = 0;
    for (const KRVPoint& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const bool expected = polygon->isContainsPoint(p);
        EXPECT_EQ(index.contains(p), expected);
        inside += expected ? 1 : 0;
    }
    // The probes reach both answers.
    EXPECT_GT(inside, 100);
    EXPECT_LT(inside, static_cast<long>(probes.size()) - 100);
}

} // namespace

namespace {

// Nearness to the outline, of holes as well, past the strips a point's own x falls in: a
// nearly level edge runs through many strips, and a point beside a vertex is near it from the
// strip beside.
TEST(BOInsideIndex, TellsPointsNearAnEdge)
{
    KRVPolygon polygon;
    polygon.setOutLine(ringOf({{0, 0}, {0, 10}, {10, 10.001}, {10, 0}}));
    polygon.setInsideLines(KRVVertexesArray{ringOf({{4, 4}, {6, 4}, {6, 6}, {4, 6}})});
    const BOInsideIndex index(polygon);
    struct Row {
        KRVPoint p;
        bool near;
    };
    const Row rows[] = {
        {{5, 10.005}, true},     {{5, 10.02}, false}, {{-0.005, 5}, true}, {{10.006, -0.006}, true},
        {{10.02, -0.02}, false}, {{5, 5}, false},     {{6.009, 5}, true},  {{3, 3}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(index.nearEdge(row.p, 0.01), row.near) << row.p.x << ", " << row.p.y;
}

} // namespace
