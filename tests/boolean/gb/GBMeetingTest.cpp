// Where the two outlines meet without plainly crossing: circles that touch, vertices of
// one beside vertices of the other closer than the point tolerance, a contour that dips
// across the other and back within the tolerance, shapes taken with themselves, and wavy
// outlines whose waves cross many times. The areas are checked against exact values or
// against a polygon clipping library working on integers, and every result ring has to be
// simple and run the right way.

#include "GBTestSupport.h"

#include <clipper.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace gbtest;

namespace {

// The clipping library's coordinates: integers at a millionth of a millimetre, fine enough
// for offsets far below the engine's point tolerance.
constexpr double peerUnits = 1e6;

ClipperLib::Path peerPath(const std::vector<KRVPoint>& ring)
{
    ClipperLib::Path path;
    for (const KRVPoint& p : ring)
        path.emplace_back(std::llround(p.x * peerUnits), std::llround(p.y * peerUnits));
    return path;
}

double peerArea(const std::vector<KRVPoint>& a, const std::vector<KRVPoint>& b,
                ClipperLib::ClipType type)
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(peerPath(a), ClipperLib::ptSubject, true);
    clipper.AddPath(peerPath(b), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(type, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& path : result)
        area += ClipperLib::Area(path);
    return area / (peerUnits * peerUnits);
}

// r = 100 + 5 sin(waves θ + phase) through count vertices.
std::vector<KRVPoint> wavy(int count, double cx, double cy, double waves, double phase)
{
    std::vector<KRVPoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        const double r = 100 + 5 * std::sin(waves * a + phase);
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    return points;
}

// The rings as closed chains of points, cubics flattened into sixteen chords.
std::vector<std::vector<KRVPoint>> flattenedRings(const GBArea& area)
{
    std::vector<std::vector<KRVPoint>> rings;
    for (const auto& ring : area.krvCurvesArray()) {
        const auto& a = ring->curves();
        std::vector<KRVPoint> points;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::array<KRVPoint, 4> c = {a[i]->curveToPoint(), a[i]->control2Point(),
                                               a[(i + 1) % a.size()]->control1Point(),
                                               a[(i + 1) % a.size()]->curveToPoint()};
            const bool straight = c[0] == c[1] && c[2] == c[3];
            const int steps = straight ? 1 : 16;
            for (int k = 0; k < steps; ++k) {
                const double t = double(k) / steps, u = 1 - t;
                const auto at = [&](double KRVPoint::*axis) {
                    return u * u * u * c[0].*axis + 3 * u * u * t * c[1].*axis +
                           3 * u * t * t * c[2].*axis + t * t * t * c[3].*axis;
                };
                points.push_back({at(&KRVPoint::x), at(&KRVPoint::y), 0});
            }
        }
        rings.push_back(std::move(points));
    }
    return rings;
}

double cross(KRVPoint o, KRVPoint a, KRVPoint b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether no two pieces of any rings cross each other (touching is allowed: the result of
// a touch may keep two rings that meet at a point).
bool ringsAreSimple(const std::vector<std::vector<KRVPoint>>& rings)
{
    struct Piece {
        KRVPoint a, b;
    };
    std::vector<Piece> pieces;
    for (const auto& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i)
            pieces.push_back({ring[i], ring[(i + 1) % ring.size()]});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& p, const Piece& q) {
        return std::min(p.a.x, p.b.x) < std::min(q.a.x, q.b.x);
    });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const double right = std::max(p.a.x, p.b.x);
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& q = pieces[j];
            if (std::min(q.a.x, q.b.x) > right)
                break;
            const double d1 = cross(p.a, p.b, q.a), d2 = cross(p.a, p.b, q.b);
            const double d3 = cross(q.a, q.b, p.a), d4 = cross(q.a, q.b, p.b);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
                ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                return false;
        }
    }
    return true;
}

bool contains(const std::vector<KRVPoint>& ring, KRVPoint p)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const KRVPoint a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Outlines (rings inside an even number of others) run clockwise, holes counter-clockwise.
bool ringsAreOriented(const GBArea& area)
{
    const auto rings = flattenedRings(area);
    const auto read = area.krvCurvesArray();
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // A point just inside the ring's first piece, on the side its area lies.
        const KRVPoint a = rings[i][0], b = rings[i][1 % rings[i].size()];
        const double signedArea = boolean_test::ringArea(*read[i]);
        const KRVPoint mid = KRVMidPoint(a, b);
        int depth = 0;
        for (std::size_t j = 0; j < rings.size(); ++j) {
            if (j != i && contains(rings[j], mid))
                ++depth;
        }
        if ((depth % 2 == 0) != (signedArea > 0))
            return false;
    }
    return true;
}

struct Expected {
    double unite, intersect, aWithoutB;
};

struct Case {
    std::string name;
    std::shared_ptr<KRVShape> a, b;
    Expected expected;
};

Expected byPeer(const std::vector<KRVPoint>& a, const std::vector<KRVPoint>& b)
{
    return {peerArea(a, b, ClipperLib::ctUnion), peerArea(a, b, ClipperLib::ctIntersection),
            peerArea(a, b, ClipperLib::ctDifference)};
}

Case polygonCase(std::string name, const std::vector<KRVPoint>& a, const std::vector<KRVPoint>& b)
{
    return {std::move(name), polygon(a), polygon(b), byPeer(a, b)};
}

// Two 2000-gon circles (r = 5), mirror images of each other: the vertex of the first at
// `vertex` lies `offset` from the mirror line, so that the two vertices beside each
// crossing lie 2 × offset apart.
Case mirroredCircles(int vertex, double offset)
{
    const double x = 5 * std::cos(2 * M_PI * vertex / 2000);
    const double d = 2 * (x + offset);
    return polygonCase("mirrored 2000-gons, vertex " + std::to_string(vertex) + " offset " +
                           std::to_string(offset),
                       circle(0, 0, 5, 2000), circle(d, 0, 5, 2000, 1000));
}

std::vector<Case> cases()
{
    std::vector<Case> c;
    const double polygonCircle = 180 * 100 * std::sin(2 * M_PI / 360);
    const double smallPolygonCircle = 180 * 25 * std::sin(2 * M_PI / 360);
    c.push_back({"polygon circles touching outside",
                 polygon(circle(0, 0, 10, 360)),
                 polygon(circle(20, 0, 10, 360)),
                 {2 * polygonCircle, 0, polygonCircle}});
    c.push_back({"polygon circle touching inside",
                 polygon(circle(0, 0, 10, 360)),
                 polygon(circle(5, 0, 5, 360)),
                 {polygonCircle, smallPolygonCircle, polygonCircle - smallPolygonCircle}});
    const double big = areaOf(cubicCircle(0, 0, 10)), small = areaOf(cubicCircle(5, 0, 5));
    c.push_back({"curve circles touching outside",
                 cubicCircle(0, 0, 10),
                 cubicCircle(20, 0, 10),
                 {2 * big, 0, big}});
    c.push_back({"curve circle touching inside",
                 cubicCircle(0, 0, 10),
                 cubicCircle(5, 0, 5),
                 {big, small, big - small}});
    c.push_back({"curve circle touching inside, the small one first",
                 cubicCircle(5, 0, 5),
                 cubicCircle(0, 0, 10),
                 {big, small, 0}});
    for (int vertex : {403, 300})
        for (double offset : {0.0002, -0.0002, 0.0015})
            c.push_back(mirroredCircles(vertex, offset));
    // The second dips across the first's top edge and back within the point tolerance.
    c.push_back(polygonCase("a dip across an edge and back", rect(0, 0, 10, 10),
                            {{3, 4, 0}, {7, 4, 0}, {5.0082, 9.997, 0}, {5, 10.00015, 0}}));
    c.push_back({"identical squares",
                 polygon(rect(0, 0, 10, 10)),
                 polygon(rect(0, 0, 10, 10)),
                 {100, 100, 0}});
    c.push_back({"identical polygon circles",
                 polygon(circle(0, 0, 10, 360)),
                 polygon(circle(0, 0, 10, 360)),
                 {polygonCircle, polygonCircle, 0}});
    c.push_back(
        {"identical curve circles", cubicCircle(0, 0, 10), cubicCircle(0, 0, 10), {big, big, 0}});
    for (int count : {1000, 2500})
        c.push_back(polygonCase("wavy " + std::to_string(count), wavy(count, 0, 0, count / 50.0, 0),
                                wavy(count, 40, 10, count / 50.0, 1)));
    return c;
}

} // namespace

TEST(GBMeetings, AreasAndRingsOverATableOfInputs)
{
    // The answer may move by the point tolerance where points merge, never by a piece.
    const auto close = [](double value, double expected) {
        return std::abs(value - expected) <= 1e-5 * std::abs(expected) + 1e-3;
    };
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        struct Run {
            const char* name;
            std::shared_ptr<GBArea> result;
            double expected;
        };
        // b.subtract(a) leaves a − b.
        const Run runs[] = {
            {"union", operate(c.a, c.b, Op::Union, true), c.expected.unite},
            {"intersection", operate(c.a, c.b, Op::Intersect, true), c.expected.intersect},
            {"difference", operate(c.b, c.a, Op::Subtract, true), c.expected.aWithoutB},
        };
        for (const Run& run : runs) {
            SCOPED_TRACE(run.name);
            EXPECT_PRED2(close, netArea(*run.result), run.expected);
            EXPECT_TRUE(ringsAreSimple(flattenedRings(*run.result)));
            EXPECT_TRUE(ringsAreOriented(*run.result));
        }
    }
}
