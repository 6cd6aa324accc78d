#include "boolean/RingUntangle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace {

// The search reads each loop it splits whole again: a ring whose crossings take more than
// this many readings of its length to undo is no ring traced past a few such tips, and stays
// as it is.
constexpr std::size_t mostReadings = 16;

double cross(KRVPoint a, KRVPoint b, KRVPoint p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

struct SelfCrossing {
    std::size_t first, second; // edges, first < second
    KRVPoint at;
};

// Whether edges i and j (from point i to the next) cross, each strictly passing the other's
// line; where they do, the crossing point.
std::optional<KRVPoint> properCrossing(const std::vector<KRVPoint>& ring, std::size_t i,
                                       std::size_t j)
{
    const std::size_t n = ring.size();
    const KRVPoint a = ring[i], b = ring[(i + 1) % n], c = ring[j], d = ring[(j + 1) % n];
    // Most edges that share a cell lie apart: their boxes tell that first.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return std::nullopt;
    const double c1 = cross(a, b, c), c2 = cross(a, b, d);
    const double c3 = cross(c, d, a), c4 = cross(c, d, b);
    if (!((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) || !((c3 > 0 && c4 < 0) || (c3 < 0 && c4 > 0)))
        return std::nullopt;
    const double t = c3 / (c3 - c4);
    return KRVPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
}

// The first crossing of two edges that are not neighbours, found through a grid of cells.
std::optional<SelfCrossing> firstSelfCrossing(const std::vector<KRVPoint>& ring)
{
    const std::size_t n = ring.size();
    if (n < 4)
        return std::nullopt;
    double x0 = ring[0].x, x1 = x0, y0 = ring[0].y, y1 = y0;
    for (const KRVPoint& p : ring) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const std::size_t side = std::clamp<std::size_t>(std::size_t(std::sqrt(double(n))), 1, 512);
    const double w = std::max(x1 - x0, 1e-12) / double(side);
    const double h = std::max(y1 - y0, 1e-12) / double(side);
    const auto cell = [&](double v, double from, double size) {
        return std::min(side - 1, std::size_t(std::max(0.0, (v - from) / size)));
    };
    std::vector<std::vector<std::size_t>> cells(side * side);
    std::vector<std::size_t> longEdges;
    for (std::size_t k = 0; k < n; ++k) {
        const KRVPoint a = ring[k], b = ring[(k + 1) % n];
        const std::size_t cx0 = cell(std::min(a.x, b.x), x0, w),
                          cx1 = cell(std::max(a.x, b.x), x0, w);
        const std::size_t cy0 = cell(std::min(a.y, b.y), y0, h),
                          cy1 = cell(std::max(a.y, b.y), y0, h);
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 64) {
            longEdges.push_back(k);
            continue;
        }
        for (std::size_t cy = cy0; cy <= cy1; ++cy)
            for (std::size_t cx = cx0; cx <= cx1; ++cx)
                cells[cy * side + cx].push_back(k);
    }
    std::optional<SelfCrossing> found;
    const auto test = [&](std::size_t i, std::size_t j) {
        if (i == j)
            return;
        if (i > j)
            std::swap(i, j);
        if (j == i + 1 || (i == 0 && j == n - 1))
            return;
        if (found && (i > found->first || (i == found->first && j >= found->second)))
            return;
        if (const auto at = properCrossing(ring, i, j))
            found = SelfCrossing{i, j, *at};
    };
    for (const auto& members : cells)
        for (std::size_t p = 0; p < members.size(); ++p)
            for (std::size_t q = p + 1; q < members.size(); ++q)
                test(members[p], members[q]);
    for (const std::size_t i : longEdges)
        for (std::size_t j = 0; j < n; ++j)
            test(i, j);
    return found;
}

double twiceArea(const std::vector<KRVPoint>& ring)
{
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const KRVPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        sum += (a.x - ring[0].x) * (b.y - ring[0].y) - (b.x - ring[0].x) * (a.y - ring[0].y);
    }
    return sum;
}

double lengthRound(const std::vector<KRVPoint>& ring)
{
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const KRVPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        sum += std::hypot(b.x - a.x, b.y - a.y);
    }
    return sum;
}

// Whether p lies inside the loop, by the crossings of a ray from it.
bool loopHolds(const std::vector<KRVPoint>& loop, KRVPoint p)
{
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const KRVPoint a = loop[i], b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return inside;
}

} // namespace

std::vector<std::vector<KRVPoint>> untangledLoops(const std::vector<KRVPoint>& ring, double narrow)
{
    std::vector<std::vector<KRVPoint>> loops, pending{ring};
    int splits = 0;
    std::size_t read = 0;
    while (!pending.empty()) {
        std::vector<KRVPoint> loop = std::move(pending.back());
        pending.pop_back();
        read += loop.size();
        if (read > mostReadings * ring.size() + 64)
            return {ring};
        const auto crossing = firstSelfCrossing(loop);
        if (!crossing) {
            loops.push_back(std::move(loop));
            continue;
        }
        ++splits;
        // The loop from the crossing along the first edge's end up to the second edge's
        // start, and the rest from the second edge's end round to the first edge's start.
        std::vector<KRVPoint> inner{crossing->at}, outer{crossing->at};
        for (std::size_t k = crossing->first + 1; k <= crossing->second; ++k)
            inner.push_back(loop[k]);
        for (std::size_t k = crossing->second + 1; k < loop.size(); ++k)
            outer.push_back(loop[k]);
        for (std::size_t k = 0; k <= crossing->first; ++k)
            outer.push_back(loop[k]);
        pending.push_back(std::move(inner));
        pending.push_back(std::move(outer));
    }
    if (splits == 0)
        return loops;
    const bool clockwise = twiceArea(ring) < 0;
    std::erase_if(loops, [&](const std::vector<KRVPoint>& loop) {
        if (loop.size() < 3)
            return true;
        const double area = std::abs(twiceArea(loop) / 2);
        const double turned = (twiceArea(loop) < 0) != clockwise ? 1 : 0.5;
        return area <= turned * narrow * lengthRound(loop) / 4;
    });
    // A loop the ring's own way round inside another such loop is a curl: the ring went
    // round that part twice, and it is filled once, not cut out as a hole.
    const auto ownWay = [&](const std::vector<KRVPoint>& loop) {
        return (twiceArea(loop) < 0) == clockwise;
    };
    std::vector<bool> curl(loops.size(), false);
    for (std::size_t i = 0; i < loops.size(); ++i)
        for (std::size_t j = 0; j < loops.size() && !curl[i]; ++j)
            curl[i] = i != j && !curl[j] && ownWay(loops[i]) && ownWay(loops[j]) &&
                      loopHolds(loops[j], loops[i][1]);
    std::vector<std::vector<KRVPoint>> kept;
    for (std::size_t i = 0; i < loops.size(); ++i)
        if (!curl[i])
            kept.push_back(std::move(loops[i]));
    return kept;
}
