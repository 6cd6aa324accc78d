#include "boolean/bo/BOInsideIndex.h"

#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"

#include <algorithm>
#include <cmath>

BOInsideIndex::BOInsideIndex(const KRVPolygon& polygon)
{
    std::vector<std::shared_ptr<KRVVertexes>> rings{polygon.outLine()};
    if (const auto& holes = polygon.insideLines())
        rings.insert(rings.end(), holes->begin(), holes->end());
    double left = INFINITY, right = -INFINITY;
    std::size_t count = 0;
    for (const auto& ring : rings)
        count += ring ? ring->vertexes().size() : 0;
    m_edges.reserve(count);
    for (const auto& ring : rings) {
        if (ring) {
            const auto& points = ring->vertexes();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const KRVPoint a = points[i], b = points[i + 1 == points.size() ? 0 : i + 1];
                m_edges.push_back({a, b, m_rings});
                left = std::min(left, a.x);
                right = std::max(right, a.x);
            }
        }
        ++m_rings;
    }
    m_windings.assign(m_rings, 0);
    m_start.assign(2, 0);
    // A polygon without width holds no point.
    if (m_edges.empty() || !(right > left))
        return;
    // About two edges a strip; fewer strips while long edges would fill too many of them.
    std::size_t strips = std::max<std::size_t>(1, m_edges.size() / 2);
    // The strips each edge spans, read once for the count and the filing.
    std::vector<std::pair<std::size_t, std::size_t>> spans(m_edges.size());
    for (;;) {
        m_left = left;
        m_perWidth = static_cast<double>(strips) / (right - left);
        m_start.assign(strips + 1, 0);
        std::size_t total = 0;
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            const Edge& e = m_edges[i];
            const auto [low, high] = std::minmax(e.a.x, e.b.x);
            spans[i] = {stripOf(low), stripOf(high)};
            total += spans[i].second - spans[i].first + 1;
        }
        if (total <= 8 * m_edges.size() || strips == 1)
            break;
        strips = std::max<std::size_t>(1, strips / 4);
    }
    for (const auto& [from, to] : spans)
        for (std::size_t k = from; k <= to; ++k)
            ++m_start[k + 1];
    for (std::size_t k = 1; k < m_start.size(); ++k)
        m_start[k] += m_start[k - 1];
    m_strip.resize(m_start.back());
    std::vector<std::size_t> fill(m_start.begin(), m_start.end() - 1);
    for (std::size_t i = 0; i < m_edges.size(); ++i)
        for (std::size_t k = spans[i].first; k <= spans[i].second; ++k)
            m_strip[fill[k]++] = static_cast<std::uint32_t>(i);
}

std::size_t BOInsideIndex::stripOf(double x) const noexcept
{
    // Any strip that grows with x will do, so long as the edges are filed by the same one:
    // an edge whose x range holds a point is filed in the point's strip. A product and a
    // whole-number cut, rather than a division and a library floor, for every test.
    const std::size_t strips = m_start.size() - 1;
    const double k = (x - m_left) * m_perWidth;
    if (!(k >= 1))
        return 0;
    if (!(k < static_cast<double>(strips)))
        return strips - 1;
    return static_cast<std::size_t>(k);
}

bool BOInsideIndex::contains(KRVPoint p) const
{
    if (m_strip.empty())
        return false;
    std::fill(m_windings.begin(), m_windings.end(), 0);
    const std::size_t k = stripOf(p.x);
    // The polygon's own rule: an edge counts when p.x lies in its x range taken as (left end,
    // right end], and by the side of it p lies on.
    for (std::size_t i = m_start[k]; i < m_start[k + 1]; ++i) {
        const Edge& e = m_edges[m_strip[i]];
        const double da = p.x - e.a.x, db = p.x - e.b.x;
        if ((da < 0) == (db < 0))
            continue;
        if ((p.y - e.a.y) * (e.b.x - e.a.x) > (p.x - e.a.x) * (e.b.y - e.a.y))
            ++m_windings[e.ring];
        else
            --m_windings[e.ring];
    }
    if (m_windings[0] == 0)
        return false;
    return std::all_of(m_windings.begin() + 1, m_windings.end(), [](long w) { return w == 0; });
}

bool BOInsideIndex::nearEdge(KRVPoint p, double distance) const
{
    if (m_strip.empty())
        return false;
    const std::size_t from = stripOf(p.x - distance), to = stripOf(p.x + distance);
    for (std::size_t k = from; k <= to; ++k)
        for (std::size_t i = m_start[k]; i < m_start[k + 1]; ++i) {
            const Edge& e = m_edges[m_strip[i]];
            // A strip holds every edge that spans its x range, far above and below p too.
            if (p.y + distance < std::min(e.a.y, e.b.y) || p.y - distance > std::max(e.a.y, e.b.y))
                continue;
            const double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
            const double length2 = dx * dx + dy * dy;
            const double t =
                length2 > 0
                    ? std::clamp(((p.x - e.a.x) * dx + (p.y - e.a.y) * dy) / length2, 0.0, 1.0)
                    : 0.0;
            const double ox = p.x - (e.a.x + t * dx), oy = p.y - (e.a.y + t * dy);
            if (ox * ox + oy * oy < distance * distance)
                return true;
        }
    return false;
}
