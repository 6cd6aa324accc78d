#include "boolean/RingUntangle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

namespace {

// A ring that crosses itself more often than this for each of its points is no ring traced
// past a few tips where the outlines ran close, and stays as it is.
constexpr std::size_t mostCrossingsPerPoint = 1;
// How often loops whose placed crossings made them cross again are split again.
constexpr int placedRounds = 3;

double cross(KRVPoint a, KRVPoint b, KRVPoint p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

struct SelfCrossing {
    std::size_t first, second;      // edges, first < second
    double alongFirst, alongSecond; // where on each, 0 at its start and 1 at its end
    KRVPoint at;
};

// Points joined into rings: the edge from point k runs to point next[k].
struct Rings {
    const std::vector<KRVPoint>& point;
    const std::vector<std::size_t>& next;
};

// Whether edges i and j cross, each strictly passing the other's line; where they do, the
// crossing.
std::optional<SelfCrossing> properCrossing(const Rings& rings, std::size_t i, std::size_t j)
{
    const auto& p = rings.point;
    const KRVPoint a = p[i], b = p[rings.next[i]], c = p[j], d = p[rings.next[j]];
    // Most edges that share a cell lie apart: their boxes tell that first.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return std::nullopt;
    const double c1 = cross(a, b, c), c2 = cross(a, b, d);
    const double c3 = cross(c, d, a), c4 = cross(c, d, b);
    if (!((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) || !((c3 > 0 && c4 < 0) || (c3 < 0 && c4 > 0)))
        return std::nullopt;
    const double t = c3 / (c3 - c4);
    return SelfCrossing{i, j, t, c1 / (c1 - c2), {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0}};
}

// Every crossing of two edges that are not neighbours, found through a grid of cells; none
// when there are more than `most` (the rings are then no rings traced past a few tips).
std::vector<SelfCrossing> selfCrossings(const Rings& rings, std::size_t most)
{
    const std::vector<KRVPoint>& ring = rings.point;
    const std::size_t n = ring.size();
    std::vector<SelfCrossing> found;
    if (n < 4)
        return found;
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
    struct Cells {
        std::size_t x0, x1, y0, y1;
    };
    std::vector<Cells> spans(n);
    std::vector<bool> isLong(n, false);
    std::vector<std::size_t> longEdges;
    // The edges of each cell, cell by cell in one array: cell c's run from start[c].
    std::vector<std::uint32_t> start(side * side + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const KRVPoint a = ring[k], b = ring[rings.next[k]];
        Cells& c = spans[k];
        c = {cell(std::min(a.x, b.x), x0, w), cell(std::max(a.x, b.x), x0, w),
             cell(std::min(a.y, b.y), y0, h), cell(std::max(a.y, b.y), y0, h)};
        if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > 64) {
            isLong[k] = true;
            longEdges.push_back(k);
            continue;
        }
        for (std::size_t cy = c.y0; cy <= c.y1; ++cy)
            for (std::size_t cx = c.x0; cx <= c.x1; ++cx)
                ++start[cy * side + cx + 1];
    }
    for (std::size_t c = 0; c < side * side; ++c)
        start[c + 1] += start[c];
    std::vector<std::uint32_t> members(start.back()), filled(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
        if (isLong[k])
            continue;
        const Cells& c = spans[k];
        for (std::size_t cy = c.y0; cy <= c.y1; ++cy)
            for (std::size_t cx = c.x0; cx <= c.x1; ++cx)
                members[filled[cy * side + cx]++] = std::uint32_t(k);
    }
    const auto test = [&](std::size_t i, std::size_t j) {
        if (i > j)
            std::swap(i, j);
        if (rings.next[i] == j || rings.next[j] == i)
            return;
        if (const auto at = properCrossing(rings, i, j))
            found.push_back(*at);
    };
    // Two short edges are tested once, in the first cell they share.
    for (std::size_t c = 0; c + 1 < start.size(); ++c)
        for (std::size_t p = start[c]; p < start[c + 1] && found.size() <= most; ++p)
            for (std::size_t q = p + 1; q < start[c + 1]; ++q) {
                const Cells &s = spans[members[p]], &t = spans[members[q]];
                if (std::max(s.y0, t.y0) * side + std::max(s.x0, t.x0) == c)
                    test(members[p], members[q]);
            }
    for (const std::size_t i : longEdges)
        for (std::size_t j = 0; j < n && found.size() <= most; ++j)
            if (j != i && (!isLong[j] || i < j))
                test(i, j);
    if (found.size() > most)
        found.clear();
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

// The loops of ring split at the crossings: the ring's points and each crossing twice, once
// on either edge, linked in the ring's order; at each crossing the two ways on are
// exchanged, which splits the ring there (or joins two loops that crossed each other, to be
// split again at their other crossing).
void splitAt(const Rings& rings, const std::vector<SelfCrossing>& crossings,
             KRVPoint (*place)(KRVPoint), std::vector<std::vector<KRVPoint>>& loops)
{
    const std::vector<KRVPoint>& ring = rings.point;
    const std::size_t n = ring.size();
    struct Stop {
        double along;
        std::size_t node;
    };
    std::vector<std::vector<Stop>> onEdge(n);
    std::vector<KRVPoint> point(ring);
    point.reserve(n + 2 * crossings.size());
    for (const SelfCrossing& c : crossings) {
        const KRVPoint at = place ? place(c.at) : c.at;
        onEdge[c.first].push_back({c.alongFirst, point.size()});
        point.push_back(at);
        onEdge[c.second].push_back({c.alongSecond, point.size()});
        point.push_back(at);
    }
    std::vector<std::size_t> next(point.size());
    for (std::size_t k = 0; k < n; ++k) {
        auto& stops = onEdge[k];
        std::sort(stops.begin(), stops.end(),
                  [](const Stop& p, const Stop& q) { return p.along < q.along; });
        std::size_t from = k;
        for (const Stop& stop : stops) {
            next[from] = stop.node;
            from = stop.node;
        }
        next[from] = rings.next[k];
    }
    for (std::size_t c = 0; c < crossings.size(); ++c)
        std::swap(next[n + 2 * c], next[n + 2 * c + 1]);
    // Every loop passes a crossing: each starts at one.
    std::vector<bool> seen(point.size(), false);
    for (std::size_t start = n; start < point.size(); ++start) {
        if (seen[start])
            continue;
        std::vector<KRVPoint> loop;
        for (std::size_t k = start; !seen[k]; k = next[k]) {
            seen[k] = true;
            loop.push_back(point[k]);
        }
        loops.push_back(std::move(loop));
    }
}

// The edges of one ring: each point to the next, the last to the first.
std::vector<std::size_t> oneRing(std::size_t n)
{
    std::vector<std::size_t> next(n);
    for (std::size_t k = 0; k < n; ++k)
        next[k] = (k + 1) % n;
    return next;
}

std::size_t mostCrossings(std::size_t points)
{
    return mostCrossingsPerPoint * points + 16;
}

// The loops the rings fall into, split at the crossings, less those that have no place (see
// untangledLoops); `clockwise` is the way round of the rings.
std::vector<std::vector<KRVPoint>> loopsOf(const Rings& rings,
                                           const std::vector<SelfCrossing>& crossings,
                                           bool clockwise, double narrow,
                                           KRVPoint (*place)(KRVPoint))
{
    std::vector<std::vector<KRVPoint>> loops, pending;
    splitAt(rings, crossings, place, pending);
    // A crossing placed (on a grid, say) moves the pieces beside it, which can then cross
    // another piece: such loops are split again, a few times at most.
    for (int round = 0; round < placedRounds && place && !pending.empty(); ++round) {
        std::vector<std::vector<KRVPoint>> again;
        for (auto& loop : pending) {
            const auto next = oneRing(loop.size());
            const Rings one{loop, next};
            const auto more = selfCrossings(one, mostCrossings(loop.size()));
            if (more.empty())
                loops.push_back(std::move(loop));
            else
                splitAt(one, more, place, again);
        }
        pending = std::move(again);
    }
    for (auto& loop : pending)
        loops.push_back(std::move(loop));
    std::erase_if(loops, [&](const std::vector<KRVPoint>& loop) {
        if (loop.size() < 3)
            return true;
        const double area = std::abs(twiceArea(loop) / 2);
        const double turned = (twiceArea(loop) < 0) != clockwise ? 1 : 0.5;
        return area <= turned * narrow * lengthRound(loop) / 4;
    });
    // A loop the ring's own way round inside another such loop is a curl: the ring went
    // round that part twice, and it is filled once, not cut out as a hole.
    struct Box {
        double x0, x1, y0, y1;
    };
    std::vector<bool> ownWay(loops.size());
    std::vector<Box> boxes(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        ownWay[i] = (twiceArea(loops[i]) < 0) == clockwise;
        Box& b = boxes[i];
        b = {loops[i][0].x, loops[i][0].x, loops[i][0].y, loops[i][0].y};
        for (const KRVPoint& p : loops[i])
            b = {std::min(b.x0, p.x), std::max(b.x1, p.x), std::min(b.y0, p.y),
                 std::max(b.y1, p.y)};
    }
    std::vector<bool> curl(loops.size(), false);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (!ownWay[i])
            continue;
        const KRVPoint p = loops[i][1];
        for (std::size_t j = 0; j < loops.size() && !curl[i]; ++j) {
            const Box& b = boxes[j];
            curl[i] = i != j && !curl[j] && ownWay[j] && p.x >= b.x0 && p.x <= b.x1 &&
                      p.y >= b.y0 && p.y <= b.y1 && loopHolds(loops[j], p);
        }
    }
    std::vector<std::vector<KRVPoint>> kept;
    for (std::size_t i = 0; i < loops.size(); ++i)
        if (!curl[i])
            kept.push_back(std::move(loops[i]));
    return kept;
}

} // namespace

std::vector<std::vector<KRVPoint>> untangledLoops(const std::vector<KRVPoint>& ring, double narrow,
                                                  KRVPoint (*place)(KRVPoint))
{
    const auto next = oneRing(ring.size());
    const Rings one{ring, next};
    const auto crossings = selfCrossings(one, mostCrossings(ring.size()));
    if (crossings.empty())
        return {ring};
    return loopsOf(one, crossings, twiceArea(ring) < 0, narrow, place);
}

UntangledRings untangledRings(const std::vector<std::vector<KRVPoint>>& rings, double narrow,
                              KRVPoint (*place)(KRVPoint))
{
    UntangledRings answer;
    std::vector<KRVPoint> point;
    std::vector<std::size_t> next, ringOf;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const std::size_t first = point.size(), n = rings[r].size();
        for (std::size_t k = 0; k < n; ++k) {
            point.push_back(rings[r][k]);
            next.push_back(first + (k + 1) % n);
            ringOf.push_back(r);
        }
    }
    const Rings all{point, next};
    const auto crossings = selfCrossings(all, mostCrossings(point.size()));
    // Rings joined by crossings form groups, each untangled on its own (an island in a hole
    // of another group's outline is no curl of it).
    std::vector<std::size_t> group(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r)
        group[r] = r;
    const auto root = [&](std::size_t r) {
        while (group[r] != r)
            r = group[r] = group[group[r]];
        return r;
    };
    std::vector<bool> crossed(rings.size(), false);
    for (const SelfCrossing& c : crossings) {
        const std::size_t a = ringOf[c.first], b = ringOf[c.second];
        if (a == b)
            continue;
        crossed[a] = crossed[b] = true;
        group[root(a)] = root(b);
    }
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (!crossed[r] || root(r) != r)
            continue;
        std::vector<SelfCrossing> mine;
        for (const SelfCrossing& c : crossings) {
            if (root(ringOf[c.first]) == r)
                mine.push_back(c);
        }
        auto loops = loopsOf(all, mine, twiceArea(rings[r]) < 0, narrow, place);
        std::move(loops.begin(), loops.end(), std::back_inserter(answer.loops));
    }
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (crossed[r])
            answer.replaced.push_back(r);
    }
    return answer;
}
