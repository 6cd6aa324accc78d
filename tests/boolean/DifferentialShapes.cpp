#include "DifferentialShapes.h"

#include "boolean/BooleanAreaSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <span>

namespace differential {

namespace {

constexpr double pi = std::numbers::pi;

using Random = std::mt19937;

double uniform(Random& random, double from, double to)
{
    return std::uniform_real_distribution<double>(from, to)(random);
}

int integer(Random& random, int from, int to)
{
    return std::uniform_int_distribution<int>(from, to)(random);
}

std::string named(const char* family, unsigned seed, const std::string& more = {})
{
    return std::string(family) + " seed " + std::to_string(seed) + (more.empty() ? "" : " " + more);
}

// Turns the ring to run clockwise (an outline) or counter-clockwise (a hole), y up.
Ring oriented(Ring ring, bool clockwise)
{
    if ((boolean_test::shoelace(ring) < 0) != clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

Ring moved(Ring ring, double dx, double dy)
{
    for (KRVPoint& p : ring)
        p = {p.x + dx, p.y + dy, 0};
    return ring;
}

// A convex polygon: n points at sorted random angles on an ellipse, clockwise.
Ring convexRing(Random& random, int n, double cx, double cy, double rx, double ry)
{
    std::vector<double> angles;
    for (int i = 0; i < n; ++i)
        angles.push_back(uniform(random, 0, 2 * pi));
    std::sort(angles.begin(), angles.end());
    Ring ring;
    for (double a : angles)
        ring.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a), 0});
    return oriented(ring, true);
}

// A star-shaped polygon: evenly spread angles, a random radius at each, clockwise.
Ring starRing(Random& random, int n, double cx, double cy, double r, double least)
{
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * (i + uniform(random, -0.3, 0.3)) / n;
        const double radius = r * uniform(random, least, 1);
        ring.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), 0});
    }
    return oriented(ring, true);
}

Ring circleRing(int n, double cx, double cy, double r, double phase, bool clockwise)
{
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * (i + phase) / n;
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    return oriented(ring, clockwise);
}

Ring rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
}

// r = 100 + amplitude sin(waves θ + phase) about the centre, clockwise.
Ring wavyRing(int n, double cx, double cy, double waves, double amplitude, double phase)
{
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        const double r = 100 + amplitude * std::sin(waves * a + phase);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    return oriented(ring, true);
}

// How many vertices: mostly few, now and then many, never below three.
int vertexCount(Random& random, int most)
{
    return std::max(3, int(std::exp(uniform(random, std::log(3.0), std::log(double(most))))));
}

// The index of the vertex lying furthest in x (the least with left).
std::size_t extremeInX(const Ring& ring, bool left)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < ring.size(); ++i)
        if (left ? ring[i].x < ring[best].x : ring[i].x > ring[best].x)
            best = i;
    return best;
}

// A holed operand: a star outline (no nearer the centre than 60 % of r) and one to three
// round holes well inside it.
Operand holedOperand(Random& random, double cx, double cy, double r)
{
    Operand operand{starRing(random, vertexCount(random, 120) + 6, cx, cy, r, 0.6)};
    const int holes = integer(random, 1, 3);
    const double turn = uniform(random, 0, 2 * pi);
    for (int h = 0; h < holes; ++h) {
        const double a = turn + 2 * pi * h / holes;
        operand.push_back(circleRing(integer(random, 3, 40), cx + 0.3 * r * std::cos(a),
                                     cy + 0.3 * r * std::sin(a), 0.12 * r, uniform(random, 0, 1),
                                     false));
    }
    return operand;
}

// An L of integer corners in the grid: a rectangle less its upper right quarter.
Ring ell(int x0, int y0, int x1, int y1, int xm, int ym)
{
    return oriented({{double(x0), double(y0), 0},
                     {double(x0), double(y1), 0},
                     {double(xm), double(y1), 0},
                     {double(xm), double(ym), 0},
                     {double(x1), double(ym), 0},
                     {double(x1), double(y0), 0}},
                    true);
}

Ring gridShape(Random& random)
{
    int x0 = integer(random, 0, 5), x1 = integer(random, 0, 5);
    int y0 = integer(random, 0, 5), y1 = integer(random, 0, 5);
    if (x0 == x1)
        ++x1;
    if (y0 == y1)
        ++y1;
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    if (x1 - x0 >= 2 && y1 - y0 >= 2 && integer(random, 0, 1) == 1)
        return ell(x0, y0, x1, y1, integer(random, x0 + 1, x1 - 1),
                   integer(random, y0 + 1, y1 - 1));
    return rectangle(x0, y0, x1, y1);
}

// Whether a ring meets itself only where its neighbouring edges share a corner: no two
// edges cross or touch, no corner repeats, and no edge turns straight back.
bool isSimpleRing(const Ring& ring)
{
    const std::size_t n = ring.size();
    const auto side = [](KRVPoint a, KRVPoint b, KRVPoint p) {
        const double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    };
    const auto within = [](KRVPoint a, KRVPoint b, KRVPoint p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
               std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const KRVPoint a = ring[i], b = ring[(i + 1) % n], after = ring[(i + 2) % n];
        if ((a.x == b.x && a.y == b.y) ||
            (side(a, b, after) == 0 &&
             (b.x - a.x) * (after.x - b.x) + (b.y - a.y) * (after.y - b.y) < 0))
            return false;
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            const KRVPoint c = ring[j], d = ring[(j + 1) % n];
            const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a),
                      s4 = side(c, d, b);
            if (s1 * s2 < 0 && s3 * s4 < 0)
                return false;
            if ((s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) ||
                (s3 == 0 && within(c, d, a)) || (s4 == 0 && within(c, d, b)))
                return false;
        }
    }
    return true;
}

// A star of n corners about (cx, cy) with every corner on a whole unit, tried again until no
// two of its edges meet.
Ring coarseStar(Random& random, int n, double cx, double cy, double r)
{
    for (;;) {
        Ring ring;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * pi * (i + uniform(random, -0.4, 0.4)) / n;
            const double radius = r * uniform(random, 0.3, 1);
            ring.push_back(
                {std::round(cx + radius * std::cos(a)), std::round(cy + radius * std::sin(a)), 0});
        }
        if (isSimpleRing(ring))
            return oriented(ring, true);
    }
}

// Half an ellipse on the left (or right) of x = 0, its straight side on that line.
Ring halfEllipse(int n, double cy, double rx, double ry, bool left)
{
    Ring ring;
    for (int i = 0; i <= n; ++i) {
        const double a = pi / 2 + pi * i / n;
        const double x = i == 0 || i == n ? 0 : rx * std::cos(a);
        ring.push_back({left ? x : -x, cy + ry * std::sin(a), 0});
    }
    return oriented(ring, true);
}

CurveAnchor smoothAnchor(KRVPoint p, double dx, double dy)
{
    return {{p.x - dx, p.y - dy, 0}, p, {p.x + dx, p.y + dy, 0}};
}

// A circle of four cubics, clockwise.
// An ellipse of four cubics, half axes rx along x and ry along y.
CurveRing cubicEllipse(double cx, double cy, double rx, double ry)
{
    const double kx = 0.5522847498 * rx, ky = 0.5522847498 * ry;
    return {smoothAnchor({cx + rx, cy, 0}, 0, -ky), smoothAnchor({cx, cy - ry, 0}, -kx, 0),
            smoothAnchor({cx - rx, cy, 0}, 0, ky), smoothAnchor({cx, cy + ry, 0}, kx, 0)};
}

CurveRing cubicCircle(double cx, double cy, double r)
{
    return cubicEllipse(cx, cy, r, r);
}

// A wavy closed spline with Catmull-Rom handles, clockwise.
CurveRing wavySpline(int count, double cx, double cy, double waves, double amplitude, double phase)
{
    const auto at = [&](double a) {
        const double r = 100 + amplitude * std::sin(waves * a + phase);
        return KRVPoint{cx + r * std::cos(a), cy + r * std::sin(a), 0};
    };
    CurveRing ring;
    const double step = -2 * pi / count;
    for (int i = 0; i < count; ++i) {
        const KRVPoint before = at(step * (i - 1)), after = at(step * (i + 1));
        ring.push_back(
            smoothAnchor(at(step * i), (after.x - before.x) / 6, (after.y - before.y) / 6));
    }
    return ring;
}

} // namespace

std::vector<PolygonPair> convexPairs()
{
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        Random random(seed);
        const int na = seed <= 2 ? 3 : vertexCount(random, 60);
        const int nb = seed == 1 ? 3 : vertexCount(random, 60);
        const double d = uniform(random, 0, 60);
        Ring a = convexRing(random, na, 0, 0, uniform(random, 20, 50), uniform(random, 20, 50));
        Ring b = convexRing(random, nb, d, uniform(random, -20, 20), uniform(random, 20, 50),
                            uniform(random, 20, 50));
        pairs.push_back({named("convex", seed), {a}, {b}});
    }
    return pairs;
}

std::vector<PolygonPair> concavePairs()
{
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Random random(seed);
        Ring a = starRing(random, vertexCount(random, 300) + 2, 0, 0, 50, 0.35);
        Ring b = starRing(random, vertexCount(random, 300) + 2, uniform(random, -40, 40),
                          uniform(random, -40, 40), uniform(random, 30, 60), 0.35);
        pairs.push_back({named("concave", seed), {a}, {b}});
    }
    return pairs;
}

std::vector<PolygonPair> wavyPairs()
{
    std::vector<PolygonPair> pairs;
    unsigned seed = 0;
    for (const int n : {100, 400, 1250, 5000, 20000}) {
        Random random(++seed);
        const double waves = n / 50.0;
        Ring a = wavyRing(n, 0, 0, waves, 5, 0);
        Ring b = wavyRing(n, uniform(random, 20, 60), uniform(random, -20, 20), waves, 5,
                          uniform(random, 0.5, 2));
        pairs.push_back({named("wavy", seed, "n " + std::to_string(n)), {a}, {b}});
    }
    // The benchmark's scene at the size where one engine once lost its way.
    pairs.push_back({"wavy as the benchmark has it, n 5000",
                     {wavyRing(5000, 0, 0, 100, 5, 0)},
                     {wavyRing(5000, 40, 10, 100, 5, 1)}});
    return pairs;
}

std::vector<PolygonPair> benchmarkWavyPairs()
{
    return {{"wavy as the benchmark has it with a wave every 50 vertices, n 20000",
             {wavyRing(20000, 0, 0, 400, 5, 0)},
             {wavyRing(20000, 40, 10, 400, 5, 1)}}};
}

std::vector<PolygonPair> holedPairs()
{
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Random random(seed);
        Operand a = holedOperand(random, 0, 0, 50);
        Operand b = holedOperand(random, uniform(random, -45, 45), uniform(random, -45, 45),
                                 uniform(random, 30, 60));
        pairs.push_back({named("holed", seed), a, b});
    }
    return pairs;
}

std::vector<PolygonPair> gridPairs()
{
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        Random random(seed);
        pairs.push_back({named("grid", seed), {gridShape(random)}, {gridShape(random)}});
    }
    return pairs;
}

std::vector<PolygonPair> coarseStarPairs()
{
    // Corners of one on corners and edges of the other everywhere, edges along each other,
    // corners on inward corners.
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Random random(seed);
        const double r = uniform(random, 6, 12);
        const Ring a = coarseStar(random, integer(random, 3, 32), 0, 0, r);
        Ring b;
        if (seed % 3 == 0) {
            // The same star turned a quarter about a whole point.
            const double cx = integer(random, 0, 4), cy = integer(random, 0, 4);
            for (const KRVPoint& p : a)
                b.push_back({cx - (p.y - cy), cy + (p.x - cx), 0});
        } else if (seed % 3 == 1) {
            // The same star with a few corners moved a unit: most sides shared, some along
            // each other in part.
            b = a;
            for (KRVPoint& p : b)
                if (uniform(random, 0, 1) < 0.2)
                    p = {p.x + integer(random, -1, 1), p.y + integer(random, -1, 1), 0};
            if (!isSimpleRing(b))
                continue;
            b = oriented(b, true);
        } else {
            b = coarseStar(random, integer(random, 3, 32), uniform(random, 0, r),
                           uniform(random, 0, r), r);
        }
        pairs.push_back({named("coarse stars", seed), {a}, {b}, false, true});
    }
    return pairs;
}

std::vector<PolygonPair> identicalPairs()
{
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Random random(seed);
        Operand a;
        if (seed % 3 == 0)
            a = holedOperand(random, 0, 0, 50);
        else if (seed % 3 == 1)
            a = {convexRing(random, vertexCount(random, 40), 0, 0, 30, 20)};
        else
            a = {starRing(random, vertexCount(random, 200) + 2, 0, 0, 50, 0.35)};
        pairs.push_back({named("identical", seed), a, a});
    }
    pairs.push_back({"identical squares", {rectangle(0, 0, 10, 10)}, {rectangle(0, 0, 10, 10)}});
    return pairs;
}

std::vector<PolygonPair> pointTouchPairs()
{
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Random random(seed);
        Ring b = convexRing(random, vertexCount(random, 40) + 2, 0, 0, uniform(random, 10, 30),
                            uniform(random, 10, 30));
        Ring a;
        KRVPoint meeting;
        if (seed % 2 == 1) {
            // Vertex on vertex: b's leftmost on a's rightmost.
            a = convexRing(random, vertexCount(random, 40) + 2, 0, 0, uniform(random, 10, 30),
                           uniform(random, 10, 30));
            meeting = a[extremeInX(a, false)];
        } else {
            // Vertex on the inside of an edge.
            a = rectangle(-20, -10, 10, 10);
            meeting = {10, uniform(random, -8, 8), 0};
        }
        const std::size_t left = extremeInX(b, true);
        b = moved(b, meeting.x - b[left].x, meeting.y - b[left].y);
        b[left] = meeting;
        pairs.push_back({named("point touch", seed), {a}, {b}});
    }
    return pairs;
}

std::vector<PolygonPair> edgeTouchPairs()
{
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Random random(seed);
        const Ring a =
            halfEllipse(vertexCount(random, 40) + 1, 0, uniform(random, 10, 40), 20, true);
        const Ring b =
            halfEllipse(vertexCount(random, 40) + 1, seed <= 2 ? 0 : uniform(random, -25, 25),
                        uniform(random, 10, 40), seed <= 2 ? 20 : uniform(random, 5, 30), false);
        pairs.push_back({named("edge touch", seed), {a}, {b}});
    }
    pairs.push_back(
        {"squares side by side", {rectangle(0, 0, 10, 10)}, {rectangle(10, 0, 20, 10)}});
    pairs.push_back(
        {"squares sharing part of a side", {rectangle(0, 0, 10, 10)}, {rectangle(10, 5, 20, 15)}});
    return pairs;
}

std::vector<PolygonPair> nearCoincidentPairs()
{
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Random random(seed);
        const int n = seed <= 4 ? 2000 : 200;
        const Ring a = circleRing(n, 0, 0, 100, 0, true);
        Ring b;
        if (seed % 2 == 1) {
            // Mirrored about a line just beside a vertex: beside each crossing a vertex of
            // one lies within 0.0002 to 0.0009 of a vertex of the other.
            const std::size_t k = std::size_t(integer(random, 1, n / 4 - 1));
            const double line = a[k].x + uniform(random, 0.0001, 0.00045);
            b = a;
            for (KRVPoint& p : b)
                p.x = 2 * line - p.x;
            b = oriented(b, true);
        } else {
            // Turned so little that every vertex stays within the tolerance of its twin.
            const double turn = uniform(random, 1e-6, 4e-6);
            for (const KRVPoint& p : a)
                b.push_back({p.x * std::cos(turn) - p.y * std::sin(turn),
                             p.x * std::sin(turn) + p.y * std::cos(turn), 0});
        }
        pairs.push_back({named("near coincident", seed, "n " + std::to_string(n)), {a}, {b}, true});
    }
    return pairs;
}

std::vector<PolygonPair> shiftedStarPairs()
{
    // A star and the same star moved a little along x: their sides run side by side all
    // round, the nearly level ones closer than the point tolerance, and cross only where the
    // outline turns across the move.
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        Random random(seed);
        const int n = integer(random, 12, 40);
        const Ring a = starRing(random, n, 0, 0, 100, 0.9);
        const double dx = uniform(random, 0.05, 3);
        pairs.push_back(
            {named("shifted star", seed, "n " + std::to_string(n)), {a}, {moved(a, dx, 0)}, true});
    }
    return pairs;
}

std::vector<PolygonPair> closelyShiftedStarPairs()
{
    // Moved five point tolerances: the nearly level sides lie within the tolerance of each
    // other over long stretches, and each difference is a chain of slivers a few tolerances
    // wide. Walks along those once traced slivers the wrong way round, or one ring round a
    // whole side, or crossed themselves. The spiky stars' unions crossed themselves at tips
    // where the two outlines' sides run within the tolerance of each other.
    std::vector<PolygonPair> pairs;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        Random random(seed);
        const bool spiky = seed > 20;
        const Ring a = starRing(random, 500, 0, 0, spiky ? 110 : 101, spiky ? 0.82 : 0.98);
        pairs.push_back(
            {named(spiky ? "spiky star moved five tolerances" : "star moved five tolerances", seed,
                   "n 500"),
             {a},
             {moved(a, 0.01, 0)},
             true,
             true});
    }
    // Two thousand thin spikes moved under three tolerances: each tip's sides lie within
    // the tolerance of the other's, and merging points there made union and intersection
    // cross themselves at nearly every tip, more often than splitting the ring one crossing
    // at a time could undo.
    for (unsigned seed = 31; seed <= 34; ++seed) {
        Random random(seed);
        const Ring a = starRing(random, 2000, 0, 0, 120, 0.67);
        pairs.push_back({named("thin spikes moved under three tolerances", seed, "n 2000"),
                         {a},
                         {moved(a, 0.005, 0)},
                         true,
                         true});
    }
    return pairs;
}

namespace {

// Circles of radius r and n vertices, the second moved dx radii along x and turned.
struct CirclePairRow {
    double r;
    int n;
    double dx, turn; // of the second, in radii and radians
};

std::vector<PolygonPair> circlePairs(std::span<const CirclePairRow> rows, bool mayFail)
{
    std::vector<PolygonPair> pairs;
    for (const CirclePairRow& row : rows) {
        const double phase = row.turn * row.n / (2 * pi);
        char name[120];
        std::snprintf(name, sizeof name,
                      "circles of radius %g, n %d, the second moved %g radii and turned %g", row.r,
                      row.n, row.dx, row.turn);
        pairs.push_back({name,
                         {circleRing(row.n, 0, 0, row.r, 0, true)},
                         {circleRing(row.n, row.dx * row.r, 0, row.r, phase, true)},
                         true,
                         mayFail});
    }
    return pairs;
}

} // namespace

std::vector<PolygonPair> closeVertexCirclePairs()
{
    // Each once wrong on one engine: mirrored pairs (no turn) at four scales, pairs turned
    // by a tenth of a radian, and pairs whose outlines cross at shallow angles (17° and
    // less), where a vertex within the tolerance of the other outline stands for a crossing
    // several tolerances away from it. The last rows are nearly the same circle, moved a
    // hundredth of a radius or so, whose outlines cross at a few degrees: a point a few
    // tolerances on from such a crossing lies within the grid's rounding of the other outline,
    // and a corner of one within the tolerance of the other's side is a touch, passed by both,
    // or the end of a stretch where the two run along each other, sometimes past several
    // meetings. The last of those is mirrored: the two share a stretch of edge at the top and
    // bottom. After it, differences (which run the receiver the other way round) where two
    // meetings, one each side of the true crossing, enclose a lens thinner than the tolerance
    // whose pieces cross: the first gave a whole circle, the next two were right only while
    // the lens was read on the contours' order, and the next left slivers as rings of their
    // own. The next two traced the tip of the crescent along both outlines, which cross there
    // by less than the tolerance: the ring crossed itself. In the last two, corners of one
    // circle within the tolerance of the other's sides were judged against a side drawn on
    // past its end, which the circle's next sides leave by more than the two outlines lie
    // apart: about one crossing the search found none, and a union walked round one circle
    // less its crescent.
    static constexpr CirclePairRow rows[] = {
        {1, 100, 0.5, 0},       {1, 148, 0.5, 0},       {3, 62, 0.5, 0},
        {10, 224, 0.5, 0},      {10, 472, 0.5, 0},      {100, 920, 0.5, 0},
        {100, 2064, 0.5, 0},    {1, 214, 0.77, 0},      {1, 428, 0.77, 0},
        {1, 556, 0.77, 0.1},    {1, 630, 0.77, 0.1},    {1, 928, 0.77, 0.1},
        {1, 360, 0.3, 0.1},     {1, 685, 0.5, 0.01},    {1, 739, 1.9, 0.01},
        {1, 232, 1.99, 0.1},    {1, 304, 0.77, 0.1},    {1, 976, 0.3, 0.01},
        {1, 1105, 0.3, 0.01},   {100, 51, 0.01, 0.1},   {100, 62, 0.005, 0.1},
        {100, 83, 0.05, 0.1},   {100, 204, 0.01, 0.1},  {10, 62, 0.01, 0.1},
        {100, 250, 0.005, 0.1}, {1, 125, 0.05, 0.1},    {10, 219, 0.01, 0.1},
        {100, 622, 0.002, 0.3}, {100, 726, 0.002, 0.3}, {10, 134, 0.005, 0.1},
        {30, 362, 0.002, 0.3},  {100, 570, 0.002, 0.3}, {100, 934, 0.002, 0},
        {30, 297, 0.01, 0.03},  {10, 167, 0.05, 0},     {30, 1116, 0.005, 0.03},
        {10, 297, 0.002, 0.3},  {10, 426, 0.002, 0.03}, {10, 621, 0.002, 0.03},
        {10, 466, 0.002, 0.03}, {30, 479, 0.002, 0.03}};
    return circlePairs(rows, false);
}

std::vector<PolygonPair> shallowCrossingCirclePairs()
{
    // Each gave an answer that doubled back over pieces another outline had taken, on one
    // engine: a difference of about twice the right area, or an exclusive or of the wrong sign.
    // The next two lost a crossing so shallow that the search found only touches about it,
    // and gave each whole circle, or neither, for the answer: an engine may fail there, but
    // not answer so. The last is mirrored: a difference passed the touches about each
    // crossing and traced a lap round a whole circle beside the right crescent.
    static constexpr CirclePairRow rows[] = {{1, 1022, 0.3, 0.1},  {1, 1487, 0.5, 0.1},
                                             {1, 674, 0.1, 0.1},   {30, 258, 0.002, 0.03},
                                             {30, 1168, 0.005, 0}, {10, 648, 0.005, 0}};
    return circlePairs(rows, true);
}

std::vector<CurvePair> curveCirclePairs()
{
    std::vector<CurvePair> pairs = {
        {"circles touching from outside", {cubicCircle(0, 0, 50)}, {cubicCircle(80, 0, 30)}},
        {"circle touching another from inside", {cubicCircle(0, 0, 50)}, {cubicCircle(20, 0, 30)}},
        {"identical circles", {cubicCircle(0, 0, 50)}, {cubicCircle(0, 0, 50)}},
        {"concentric circles", {cubicCircle(0, 0, 50)}, {cubicCircle(0, 0, 20)}},
        // The ellipse bends more at the anchor they share, and crosses the circle farther on
        // along the two cubics that end there.
        {"ellipse touching a circle at an anchor from inside, crossing it on either side",
         {cubicCircle(0, 0, 6)},
         {cubicEllipse(0, 3, 7, 9)}},
        // At (8, 0) both pass upright; the oval bends more on one side of the anchor and less
        // on the other, and crosses the octagon there.
        {"oval crossing a rounded octagon at an anchor they share, along the same tangent",
         {{{{7.5003, -4.4997, 0}, {6, -6, 0}, {4.4997, -7.5003, 0}},
           {{2.1217, -8, 0}, {0, -8, 0}, {-2.1217, -8, 0}},
           {{-5.4997, -8.5003, 0}, {-7, -7, 0}, {-8.5003, -5.4997, 0}},
           {{-8, -2.1217, 0}, {-8, 0, 0}, {-8, 2.1217, 0}},
           {{-6.5003, 3.4997, 0}, {-5, 5, 0}, {-3.4997, 6.5003, 0}},
           {{-2.1217, 6, 0}, {0, 6, 0}, {2.1217, 6, 0}},
           {{3.4997, 6.5003, 0}, {5, 5, 0}, {6.5003, 3.4997, 0}},
           {{8, 2.1217, 0}, {8, 0, 0}, {8, -2.1217, 0}}}},
         {{{{6.2091, -4, 0}, {4, -4, 0}, {1.7909, -4, 0}},
           {{0, -2.7614, 0}, {0, 0, 0}, {0, 2.7614, 0}},
           {{1.7909, 6, 0}, {4, 6, 0}, {6.2091, 6, 0}},
           {{8, 2.7614, 0}, {8, 0, 0}, {8, -2.7614, 0}}}}},
        // At (0, -10) both pass level and cross; the subtraction's cutter, turned round, comes
        // in along the other's way on.
        {"blobs crossing at an anchor they share, subtracted",
         {{{{5.5003, -2.4997, 0}, {4, -4, 0}, {2.4997, -5.5003, 0}},
           {{2.1217, -10, 0}, {0, -10, 0}, {-2.1217, -10, 0}},
           {{-4.4997, -7.5003, 0}, {-6, -6, 0}, {-7.5003, -4.4997, 0}},
           {{-10, -2.1217, 0}, {-10, 0, 0}, {-10, 2.1217, 0}},
           {{-7.5003, 4.4997, 0}, {-6, 6, 0}, {-4.4997, 7.5003, 0}},
           {{-2.1217, 9, 0}, {0, 9, 0}, {2.1217, 9, 0}},
           {{4.4997, 7.5003, 0}, {6, 6, 0}, {7.5003, 4.4997, 0}},
           {{9, 2.1217, 0}, {9, 0, 0}, {9, -2.1217, 0}}}},
         {{{{6.3128, -5.6872, 0}, {5, -7, 0}, {3.6872, -8.3128, 0}},
           {{1.8565, -10, 0}, {0, -10, 0}, {-1.8565, -10, 0}},
           {{-2.6872, -7.3128, 0}, {-4, -6, 0}, {-5.3128, -4.6872, 0}},
           {{-8, -3.8565, 0}, {-8, -2, 0}, {-8, -0.1435, 0}},
           {{-6.3128, 1.6872, 0}, {-5, 3, 0}, {-3.6872, 4.3128, 0}},
           {{-1.8565, 7, 0}, {0, 7, 0}, {1.8565, 7, 0}},
           {{4.6872, 5.3128, 0}, {6, 4, 0}, {7.3128, 2.6872, 0}},
           {{5, -0.1435, 0}, {5, -2, 0}, {5, -3.8565, 0}}}}},
        // At (9, 0) both pass upright; the oval bends more on one side of it and less on the
        // other, and crosses the ellipse there. Read a quarter of the cubics off, where the two
        // are far apart, the sides took it for a touch.
        {"ellipse crossing an oval at an anchor they share, along the same tangent",
         {{{{4.9706, -7, 0}, {0, -7, 0}, {-4.9706, -7, 0}},
           {{-8, -4.9706, 0}, {-8, 0, 0}, {-8, 4.9706, 0}},
           {{-4.9706, 9, 0}, {0, 9, 0}, {4.9706, 9, 0}},
           {{9, 4.9706, 0}, {9, 0, 0}, {9, -4.9706, 0}}}},
         {{{{8.4752, -1.4641, 0}, {6, -2, 0}, {3.5248, -2.5359, 0}},
           {{1.4752, -3.5359, 0}, {-1, -3, 0}, {-3.4752, -2.4641, 0}},
           {{-5, -1.0718, 0}, {-5, 0, 0}, {-5, 1.0718, 0}},
           {{-2.4752, 1.4641, 0}, {0, 2, 0}, {2.4752, 2.5359, 0}},
           {{4.5248, 3.5359, 0}, {7, 3, 0}, {9.4752, 2.4641, 0}},
           {{9, 1.0718, 0}, {9, 0, 0}, {9, -1.0718, 0}}}}},
        // Both leave (3, -5) a degree apart and cross again 0.1 on, before the first
        // chords the crossing search draws from there end.
        {"blobs leaving an anchor they share a degree apart, crossing just beyond",
         {{{{4.8564, -3.9282, 0}, {3, -5, 0}, {1.1436, -6.0718, 0}},
           {{-0.1436, -5.0718, 0}, {-2, -4, 0}, {-3.8564, -2.9282, 0}},
           {{-6, -2.1436, 0}, {-6, 0, 0}, {-6, 2.1436, 0}},
           {{-4.8564, 4.9282, 0}, {-3, 6, 0}, {-1.1436, 7.0718, 0}},
           {{0.1436, 5.0718, 0}, {2, 4, 0}, {3.8564, 2.9282, 0}},
           {{8, 2.1436, 0}, {8, 0, 0}, {8, -2.1436, 0}}}},
         {{{{4.6878, -4.0623, 0}, {3, -5, 0}, {1.3122, -5.9377, 0}},
           {{0.3869, -7, 0}, {-2, -7, 0}, {-4.3869, -7, 0}},
           {{-6.3122, -5.9377, 0}, {-8, -5, 0}, {-9.6878, -4.0623, 0}},
           {{-12, -3.3261, 0}, {-12, -2, 0}, {-12, -0.6739, 0}},
           {{-10.6878, 1.0623, 0}, {-9, 2, 0}, {-7.3122, 2.9377, 0}},
           {{-4.3869, 2, 0}, {-2, 2, 0}, {0.3869, 2, 0}},
           {{2.3122, 1.9377, 0}, {4, 1, 0}, {5.6878, 0.0623, 0}},
           {{6, -0.6739, 0}, {6, -2, 0}, {6, -3.3261, 0}}}}},
        // The blob's corner (6, 0) lies 0.009 inside the oval's side, and is taken to lie on
        // it: the oval's piece up to there, its end moved onto the corner, runs along the blob.
        {"blob with a corner just inside an oval's side",
         {{{{3.9377, -2.0623, 0}, {3, -3, 0}, {2.0623, -3.9377, 0}},
           {{1.3261, -6, 0}, {0, -6, 0}, {-1.3261, -6, 0}},
           {{-2.0623, -3.9377, 0}, {-3, -3, 0}, {-3.9377, -2.0623, 0}},
           {{-5, -1.3261, 0}, {-5, 0, 0}, {-5, 1.3261, 0}},
           {{-4.9377, 3.0623, 0}, {-4, 4, 0}, {-3.0623, 4.9377, 0}},
           {{-1.3261, 4, 0}, {0, 4, 0}, {1.3261, 4, 0}},
           {{2.0623, 3.9377, 0}, {3, 3, 0}, {3.9377, 2.0623, 0}},
           {{6, 1.3261, 0}, {6, 0, 0}, {6, -1.3261, 0}}}},
         {{{{6.3128, -1.4997, 0}, {5, -3, 0}, {3.6872, -4.5003, 0}},
           {{1.8565, -4, 0}, {0, -4, 0}, {-1.8565, -4, 0}},
           {{-2.6872, -3.5003, 0}, {-4, -2, 0}, {-5.3128, -0.4997, 0}},
           {{-9, 0.8783, 0}, {-9, 3, 0}, {-9, 5.1217, 0}},
           {{-6.3128, 7.4997, 0}, {-5, 9, 0}, {-3.6872, 10.5003, 0}},
           {{-1.8565, 9, 0}, {0, 9, 0}, {1.8565, 9, 0}},
           {{4.6872, 10.5003, 0}, {6, 9, 0}, {7.3128, 7.4997, 0}},
           {{6, 5.1217, 0}, {6, 3, 0}, {6, 0.8783, 0}}}},
         true},
        // The circle's anchor (-3, -4) lies 0.016 off the ellipse and is taken to lie on it, a
        // touch; the circle crosses the ellipse 0.03 on.
        {"circle whose anchor lies just off an ellipse, beside where they cross",
         {cubicEllipse(0, 0, 4, 6)},
         {cubicCircle(3, -4, 6)}},
        // The oval's side dips across the blob's anchor (8, 0) and back, crossing it 0.04
        // above and 0.3 below, too shallowly for the chords of the crossing search to show.
        {"oval dipping across a blob's anchor and back",
         {{{{4.4183, -7, 0}, {0, -7, 0}, {-4.4183, -7, 0}},
           {{-7, -4.4183, 0}, {-7, 0, 0}, {-7, 4.4183, 0}},
           {{-4.4183, 10, 0}, {0, 10, 0}, {4.4183, 10, 0}},
           {{8, 4.4183, 0}, {8, 0, 0}, {8, -4.4183, 0}}}},
         {{{{8.1252, -3.4997, 0}, {7, -5, 0}, {5.8748, -6.5003, 0}},
           {{3.5913, -4, 0}, {2, -4, 0}, {0.4087, -4, 0}},
           {{-0.8748, -5.5003, 0}, {-2, -4, 0}, {-3.1252, -2.4997, 0}},
           {{-3, -0.1217, 0}, {-3, 2, 0}, {-3, 4.1217, 0}},
           {{-2.1252, 4.4997, 0}, {-1, 6, 0}, {0.1252, 7.5003, 0}},
           {{0.4087, 8, 0}, {2, 8, 0}, {3.5913, 8, 0}},
           {{4.8748, 9.5003, 0}, {6, 8, 0}, {7.1252, 6.4997, 0}},
           {{8, 4.1217, 0}, {8, 2, 0}, {8, -0.1217, 0}}}}},
        // The wide ellipse's anchors (0, 3) and (0, -3) lie 0.02 off the other's outline,
        // which crosses it 0.03 beside each, where only the search beside them finds it.
        {"ellipses crossing just beside the anchors of one",
         {cubicEllipse(0, 0, 8, 3)},
         {cubicEllipse(-4, 0, 6, 4)}},
        // Both leave (3, -9) four degrees apart and cross again 0.8 on, within the second
        // chords the crossing search draws from there.
        {"blobs leaving an anchor they share and crossing again within a chord",
         {{{{5.8842, -8.0629, 0}, {3, -9, 0}, {0.1158, -9.9371, 0}},
           {{-4.2175, -6.4534, 0}, {-6, -4, 0}, {-7.7825, -1.5466, 0}},
           {{-7.7825, 1.5466, 0}, {-6, 4, 0}, {-4.2175, 6.4534, 0}},
           {{0.1158, 8.9371, 0}, {3, 8, 0}, {5.8842, 7.0629, 0}},
           {{7, 3.0326, 0}, {7, 0, 0}, {7, -3.0326, 0}}}},
         {{{{6.7082, -8.0629, 0}, {3, -9, 0}, {-0.7082, -9.9371, 0}},
           {{-4.7082, -7.4534, 0}, {-7, -5, 0}, {-9.2918, -2.5466, 0}},
           {{-10.2918, 1.5466, 0}, {-8, 4, 0}, {-5.7082, 6.4534, 0}},
           {{-1.7082, 5.9371, 0}, {2, 5, 0}, {5.7082, 4.0629, 0}},
           {{10, 2.0326, 0}, {10, -1, 0}, {10, -4.0326, 0}}}}},
        // Near (1.6, -6.7) the blobs cross twice 0.45 apart, leaving a lens too
        // thin for the chords of the crossing search to show both ends of.
        {"blobs crossing twice close together, at a shallow angle",
         {{{{3.31370849898476, -7.000000000000001, 0},
            {0, -7, 0},
            {-3.31370849898476, -6.999999999999999, 0}},
           {{-7, -3.31370849898476, 0}, {-7, 0, 0}, {-7, 3.31370849898476, 0}},
           {{-3.31370849898476, 6, 0}, {0, 6, 0}, {3.31370849898476, 6, 0}},
           {{6, 3.31370849898476, 0}, {6, 0, 0}, {6, -3.31370849898476, 0}}}},
         {{{{4.427583471568838, -5.051283475846244, 0},
            {3, -6, 0},
            {1.572416528431162, -6.948716524153756, 0}},
           {{-0.2198325283494846, -7.338593007271536, 0},
            {-2, -7, 0},
            {-3.780167471650516, -6.661406992728464, 0}},
           {{-6.207750943219353, -6.370935098182722, 0},
            {-7, -5, 0},
            {-7.792249056780647, -3.629064901817279, 0}},
           {{-7.792249056780647, -0.3709350981827211, 0},
            {-7, 1, 0},
            {-6.207750943219353, 2.370935098182721, 0}},
           {{-3.780167471650516, 1.661406992728465, 0},
            {-2, 2, 0},
            {-0.2198325283494846, 2.338593007271535, 0}},
           {{2.572416528431162, 3.948716524153757, 0},
            {4, 3, 0},
            {5.427583471568838, 2.051283475846243, 0}},
           {{6, -0.4783768373990003, 0}, {6, -2, 0}, {6, -3.521623162601, 0}}}}},
        // The big blob crosses the small one's side within 0.02 of its anchor (-3, -3), and again
        // 1.8 on, bounding a sliver 0.02 wide: the piece from the crossing to the anchor is
        // a few grid steps long.
        {"blob crossing another a few grid steps from its anchor",
         {{{{4.060113295832982, -5.330628613712577, 0},
            {2, -6, 0},
            {-0.06011329583298242, -6.669371386287423, 0}},
           {{-1.72677996249965, -4.752437040397112, 0},
            {-3, -3, 0},
            {-4.27322003750035, -1.247562959602888, 0}},
           {{-4.273220037500351, 0.2475629596028888, 0},
            {-3, 2, 0},
            {-1.726779962499649, 3.752437040397111, 0}},
           {{-1.060113295832982, 4.669371386287424, 0},
            {1, 4, 0},
            {3.060113295832982, 3.330628613712576, 0}},
           {{6, 2.166131308219375, 0}, {6, 0, 0}, {6, -2.166131308219375, 0}}}},
         {{{{7.665514050163644, -0.4820535613539896, 0},
            {6, -2, 0},
            {4.334485949836356, -3.51794643864601, 0}},
           {{3.076862050258935, -7.541748811634457, 0},
            {1, -7, 0},
            {-1.076862050258935, -6.458251188365543, 0}},
           {{-3.075709433755912, -3.193496157092354, 0},
            {-4, -1, 0},
            {-4.924290566244088, 1.193496157092354, 0}},
           {{-3.924290566244089, 4.806503842907646, 0},
            {-3, 7, 0},
            {-2.075709433755911, 9.193496157092355, 0}},
           {{-1.076862050258935, 11.45825118836554, 0},
            {1, 12, 0},
            {3.076862050258935, 12.54174881163446, 0}},
           {{5.334485949836356, 9.51794643864601, 0},
            {7, 8, 0},
            {8.665514050163644, 6.48205356135399, 0}},
           {{11, 5.434597060161599, 0}, {11, 3, 0}, {11, 0.5654029398384006, 0}}}}},
        // The second blob's anchor (-1, 5) lies on the first's side, where the two cross: the
        // crossing search on the cubic after the anchor finds that crossing again a grid step
        // on.
        {"blob crossing another at its own anchor",
         {{{{4.060113295832982, -4.330628613712577, 0},
            {2, -5, 0},
            {-0.06011329583298242, -5.669371386287423, 0}},
           {{-3.72677996249965, -5.752437040397112, 0},
            {-5, -4, 0},
            {-6.27322003750035, -2.247562959602888, 0}},
           {{-5.273220037500351, 1.247562959602889, 0},
            {-4, 3, 0},
            {-2.726779962499649, 4.752437040397111, 0}},
           {{-0.06011329583298197, 5.669371386287424, 0},
            {2, 5, 0},
            {4.060113295832982, 4.330628613712576, 0}},
           {{5, 2.166131308219375, 0}, {5, 0, 0}, {5, -2.166131308219375, 0}}}},
         {{{{1.856406460551018, -1.285468820183673, 0},
            {0, -2, 0},
            {-1.856406460551018, -2.714531179816327, 0}},
           {{-5.143593539448982, -2.714531179816328, 0},
            {-7, -2, 0},
            {-8.856406460551018, -1.285468820183672, 0}},
           {{-10, 0.5709376403673456, 0}, {-10, 2, 0}, {-10, 3.429062359632654, 0}},
           {{-7.856406460551018, 4.285468820183673, 0},
            {-6, 5, 0},
            {-4.143593539448982, 5.714531179816327, 0}},
           {{-2.856406460551018, 5.714531179816327, 0},
            {-1, 5, 0},
            {0.8564064605510184, 4.285468820183673, 0}},
           {{1, 3.429062359632654, 0}, {1, 2, 0}, {1, 0.5709376403673456, 0}}}}},
        // The first blob's anchor (3, -4) lies within 0.02 of the second's side, which crosses the
        // first at a shallow angle 0.18 from it: the anchor, taken for a touch, is that
        // crossing seen again.
        {"blob crossing another at a shallow angle beside its anchor",
         {{{{4.189652892974031, -3.051283475846243, 0},
            {3, -4, 0},
            {1.810347107025968, -4.948716524153756, 0}},
           {{0.4834728930420962, -6.338593007271536, 0},
            {-1, -6, 0},
            {-2.483472893042096, -5.661406992728464, 0}},
           {{-2.339792452682794, -3.370935098182721, 0},
            {-3, -2, 0},
            {-3.660207547317206, -0.6290649018172787, 0}},
           {{-3.660207547317206, 0.6290649018172789, 0},
            {-3, 2, 0},
            {-2.339792452682794, 3.370935098182721, 0}},
           {{-2.483472893042096, 5.661406992728465, 0},
            {-1, 6, 0},
            {0.4834728930420962, 6.338593007271535, 0}},
           {{1.810347107025968, 4.948716524153757, 0},
            {3, 4, 0},
            {4.189652892974031, 3.051283475846243, 0}},
           {{5, 1.521623162601, 0}, {5, 0, 0}, {5, -1.521623162601, 0}}}},
         {{{{2.865993248815554, -5.000000000000001, 0},
            {-1, -5, 0},
            {-4.865993248815554, -4.999999999999999, 0}},
           {{-9, -3.418277998646347, 0}, {-9, 1, 0}, {-9, 5.418277998646347, 0}},
           {{-4.865993248815554, 9, 0}, {-1, 9, 0}, {2.865993248815554, 9, 0}},
           {{5, 5.418277998646347, 0}, {5, 1, 0}, {5, -3.418277998646347, 0}}}}},
        // Near (-4, 0.4) the blobs cross twice half a unit apart, leaving a lens a few
        // tolerances wide whose sides coincide within a hundredth of their length.
        {"blobs leaving a lens a few tolerances wide between two crossings",
         {{{{3.547005383792515, -3.106836025229591, 0},
            {2, -4, 0},
            {0.4529946162074849, -4.893163974770409, 0}},
           {{-0.4529946162074852, -4.89316397477041, 0},
            {-2, -4, 0},
            {-3.547005383792515, -3.10683602522959, 0}},
           {{-4, -1.786327949540818, 0}, {-4, 0, 0}, {-4, 1.786327949540818, 0}},
           {{-4.547005383792516, 4.106836025229591, 0},
            {-3, 5, 0},
            {-1.452994616207485, 5.893163974770409, 0}},
           {{0.4529946162074849, 3.893163974770409, 0},
            {2, 3, 0},
            {3.547005383792515, 2.106836025229591, 0}},
           {{6, 1.786327949540818, 0}, {6, 0, 0}, {6, -1.786327949540818, 0}}}},
         {{{{2.237604307034012, -0.2854688201836727, 0},
            {1, -1, 0},
            {-0.2376043070340121, -1.714531179816327, 0}},
           {{-1.762395692965988, -2.714531179816328, 0},
            {-3, -2, 0},
            {-4.237604307034012, -1.285468820183672, 0}},
           {{-4, 0.5709376403673456, 0}, {-4, 2, 0}, {-4, 3.429062359632654, 0}},
           {{-4.237604307034013, 4.285468820183673, 0},
            {-3, 5, 0},
            {-1.762395692965988, 5.714531179816327, 0}},
           {{-0.2376043070340121, 6.714531179816327, 0},
            {1, 6, 0},
            {2.237604307034012, 5.285468820183673, 0}},
           {{3, 3.429062359632654, 0}, {3, 2, 0}, {3, 0.5709376403673456, 0}}}}},
        // Near (0.97, 5.92) the two cross at a tenth of the circle's cubic, where the chords
        // of the crossing search join: taken the other way round, as a subtraction takes them,
        // that crossing was passed over.
        {"circle and ellipse crossing where the search's chords join",
         {cubicCircle(0, 0, 6)},
         {cubicEllipse(4, 2, 4, 6)}},
        // At (-6, 0) both pass upright and cross; they cross again 1.86 above, leaving a lens
        // only 0.013 wide between, whose sides are not one piece.
        {"ellipses crossing at an anchor they share and again just beyond",
         {{{{7.4752, -6.5709, 0}, {5, -8, 0}, {2.5248, -9.4291, 0}},
           {{-0.5248, -7.4291, 0}, {-3, -6, 0}, {-5.4752, -4.5709, 0}},
           {{-6, -2.8581, 0}, {-6, 0, 0}, {-6, 2.8581, 0}},
           {{-6.4752, 5.5709, 0}, {-4, 7, 0}, {-1.5248, 8.4291, 0}},
           {{1.5248, 7.4291, 0}, {4, 6, 0}, {6.4752, 4.5709, 0}},
           {{7, 2.8581, 0}, {7, 0, 0}, {7, -2.8581, 0}}}},
         {{{{8.4752, -4.1068, 0}, {6, -5, 0}, {3.5248, -5.8932, 0}},
           {{-0.5248, -4.8932, 0}, {-3, -4, 0}, {-5.4752, -3.1068, 0}},
           {{-6, -1.7863, 0}, {-6, 0, 0}, {-6, 1.7863, 0}},
           {{-6.4752, 4.1068, 0}, {-4, 5, 0}, {-1.5248, 5.8932, 0}},
           {{3.5248, 5.8932, 0}, {6, 5, 0}, {8.4752, 4.1068, 0}},
           {{9, 1.7863, 0}, {9, 0, 0}, {9, -1.7863, 0}}}}},
    };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Random random(seed);
        pairs.push_back({named("circles", seed),
                         {cubicCircle(0, 0, uniform(random, 20, 60))},
                         {cubicCircle(uniform(random, -50, 50), uniform(random, -50, 50),
                                      uniform(random, 20, 60))}});
    }
    return pairs;
}

std::vector<CurvePair> wavySplinePairs()
{
    std::vector<CurvePair> pairs;
    unsigned seed = 0;
    for (const int count : {24, 100, 400}) {
        Random random(++seed);
        const double waves = count / 8.0;
        pairs.push_back({named("wavy spline", seed, "n " + std::to_string(count)),
                         {wavySpline(count, 0, 0, waves, 5, 0)},
                         {wavySpline(count, uniform(random, 20, 60), uniform(random, -20, 20),
                                     waves, 5, uniform(random, 0.5, 2))}});
    }
    return pairs;
}

} // namespace differential
