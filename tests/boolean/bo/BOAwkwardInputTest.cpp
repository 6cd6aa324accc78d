#include "BOTestSupport.h"

#include "boolean/BooleanAreaSupport.h"
#include "boolean/gb/GBTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace bo_test;
using boolean_test::netArea;
using boolean_test::ringArea;
using gbtest::anchor;
using gbtest::polygon;
using gbtest::rect;
using gbtest::spline;

class BOAwkwardInputTest : public ::testing::Test {
    GridValueGuard grid;
};

// The radius is 100 + wave sin(waves θ + phase), counter-clockwise from θ = 0.
std::vector<KRVPoint> wavyOutline(int count, KRVPoint centre, double waves, double wave,
                                  double phase)
{
    std::vector<KRVPoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * KRVPi * i / count;
        const double r = 100 + wave * std::sin(waves * a + phase);
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0});
    }
    return points;
}

double areaOfShape(const std::shared_ptr<KRVShape>& shape)
{
    return netArea(BOArea::makeWithShape(shape, 1)->krvCurvesArray());
}

// The anchors of a ring as a closed polygon.
std::vector<KRVPoint> cornersOf(const KRVCurves& ring)
{
    std::vector<KRVPoint> points;
    for (const auto& a : ring.curves())
        points.push_back(a->curveToPoint());
    return points;
}

double crossOf(KRVPoint o, KRVPoint a, KRVPoint b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether two sides of the polygon that are not neighbours cross or touch.
bool selfCrossing(const std::vector<KRVPoint>& p)
{
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            const KRVPoint a0 = p[i], a1 = p[(i + 1) % n], b0 = p[j], b1 = p[(j + 1) % n];
            const double d1 = crossOf(a0, a1, b0), d2 = crossOf(a0, a1, b1);
            const double d3 = crossOf(b0, b1, a0), d4 = crossOf(b0, b1, a1);
            if (d1 * d2 <= 0 && d3 * d4 <= 0 && std::max(a0.x, a1.x) >= std::min(b0.x, b1.x) &&
                std::max(b0.x, b1.x) >= std::min(a0.x, a1.x) &&
                std::max(a0.y, a1.y) >= std::min(b0.y, b1.y) &&
                std::max(b0.y, b1.y) >= std::min(a0.y, a1.y))
                return true;
        }
    }
    return false;
}

struct Row {
    std::string name;
    std::shared_ptr<KRVShape> receiver, argument;
    std::int64_t op;
    double area, tolerance;
    // Rings expected, or -1 for any number.
    int rings = -1;
};

void expectResult(const Row& row)
{
    SCOPED_TRACE(row.name);
    const auto rings = BOArea::operate(row.receiver, row.argument, row.op, 1, true).curves;
    EXPECT_NEAR(netArea(rings), row.area, row.tolerance);
    if (row.rings >= 0) {
        EXPECT_EQ(int(rings.size()), row.rings);
    }
    // Outlines run clockwise (positive area), holes the other way; a hole lies in an outline,
    // and no ring crosses itself.
    double outlines = 0;
    for (const auto& ring : rings) {
        const double a = ringArea(*ring);
        EXPECT_NE(a, 0);
        outlines += std::max(a, 0.0);
        if (ring->curves().size() <= 3000) {
            EXPECT_FALSE(selfCrossing(cornersOf(*ring)));
        }
    }
    EXPECT_GE(outlines, row.area - row.tolerance);
}

TEST_F(BOAwkwardInputTest, IdenticalOutlinesGiveOneShapeOrNothing)
{
    const auto square = polygon(rect(0, 0, 10, 10));
    const auto framed = polygon(rect(0, 0, 30, 30), {rect(10, 10, 20, 20)});
    const auto plug = polygon(rect(10, 10, 20, 20));
    const Row rows[] = {
        {"a square and itself: add", square, square, BOArea::Add, 100, 1e-9, 1},
        {"a square and itself: intersect", square, square, BOArea::Intersect, 100, 1e-9, 1},
        {"a square and itself: subtract", square, square, BOArea::Subtract, 0, 1e-9, 0},
        {"a circle and itself: add", cubicCircle(0, 0, 10), cubicCircle(0, 0, 10), BOArea::Add,
         areaOfShape(cubicCircle(0, 0, 10)), 1e-6, 1},
        {"a circle and itself: subtract", cubicCircle(0, 0, 10), cubicCircle(0, 0, 10),
         BOArea::Subtract, 0, 1e-9, 0},
        {"a plug in the hole: add fills it", framed, plug, BOArea::Add, 900, 1e-9, 1},
        {"a plug in the hole: intersect is empty", framed, plug, BOArea::Intersect, 0, 1e-9, 0},
        {"the frame less its plug keeps its hole", plug, framed, BOArea::Subtract, 800, 1e-9, 2},
        {"the plug less the frame is the plug", framed, plug, BOArea::Subtract, 100, 1e-9, 1},
    };
    for (const Row& row : rows)
        expectResult(row);
}

TEST_F(BOAwkwardInputTest, CirclesThatTouchDoNotCross)
{
    const auto left = cubicCircle(0, 0, 10), right = cubicCircle(20, 0, 10);
    const auto inner = cubicCircle(5, 0, 5);
    const double big = areaOfShape(left), small = areaOfShape(inner);
    const Row rows[] = {
        {"outside: intersect is empty", left, right, BOArea::Intersect, 0, 1e-6, 0},
        {"outside: add keeps both", left, right, BOArea::Add, 2 * big, 1e-3},
        {"outside: subtract keeps the other", left, right, BOArea::Subtract, big, 1e-3, 1},
        {"inside: intersect is the small one", left, inner, BOArea::Intersect, small, 1e-3, 1},
        {"inside, swapped: intersect is the small one", inner, left, BOArea::Intersect, small, 1e-3,
         1},
        {"inside: add is the big one", inner, left, BOArea::Add, big, 1e-3, 1},
        {"inside: subtract leaves the difference", inner, left, BOArea::Subtract, big - small,
         1e-3},
        {"polygons touching outside: intersect is empty", polygon(gbtest::circle(0, 0, 10, 64)),
         polygon(gbtest::circle(20, 0, 10, 64, 32)), BOArea::Intersect, 0, 1e-6, 0},
    };
    for (const Row& row : rows)
        expectResult(row);
}

TEST_F(BOAwkwardInputTest, WavyOutlinesCrossingOftenGiveTheClippersAreas)
{
    // Many crossings lie closer to a corner than the point tolerance; a lap used to close
    // at the short piece such a crossing leaves beside the corner, and a corner beside a line
    // used to be taken for a touch. The areas are those of a polygon clipping library on the
    // same polygons (coordinates to 0.0001 mm).
    struct Size {
        int n;
        double add, intersect, subtract;
    };
    const Size sizes[] = {
        {2000, 39724.3183, 23185.3550, 8269.4826},
        {5000, 39723.9761, 23185.7824, 8269.0973},
        {10000, 39696.8941, 23212.8718, 8242.0121},
    };
    for (const Size& s : sizes) {
        const auto a = polygon(wavyOutline(s.n, {0, 0, 0}, s.n / 50.0, 5, 0));
        const auto b = polygon(wavyOutline(s.n, {40, 10, 0}, s.n / 50.0, 5, 1));
        const std::string n = std::to_string(s.n);
        expectResult({"add " + n, a, b, BOArea::Add, s.add, 0.05});
        expectResult({"intersect " + n, a, b, BOArea::Intersect, s.intersect, 0.05});
        expectResult({"subtract " + n, a, b, BOArea::Subtract, s.subtract, 0.05});
    }
}

TEST_F(BOAwkwardInputTest, CornersCloserThanTheToleranceMoveTheAnswerByNoMore)
{
    // Two 2000-gons mirrored about x = 1.5, a corner of each 0.0002 from that line beside each
    // crossing, so that corners of the two lie 0.0004 apart there.
    const int n = 2000;
    const double r = 5, start = std::acos((1.5 + 0.0002) / r);
    std::vector<KRVPoint> a, b;
    for (int i = 0; i < n; ++i) {
        const double t = start + 2 * KRVPi * i / n;
        a.push_back({r * std::cos(t), r * std::sin(t), 0});
    }
    for (auto it = a.rbegin(); it != a.rend(); ++it)
        b.push_back({3 - it->x, it->y, 0});
    // The clipping library's areas on the same polygons.
    const Row rows[] = {
        {"add", polygon(a), polygon(b), BOArea::Add, 108.0834, 0.005, 1},
        {"intersect", polygon(a), polygon(b), BOArea::Intersect, 48.9960, 0.005, 1},
        {"subtract", polygon(a), polygon(b), BOArea::Subtract, 29.5437, 0.005, 1},
    };
    for (const Row& row : rows)
        expectResult(row);
}

} // namespace
