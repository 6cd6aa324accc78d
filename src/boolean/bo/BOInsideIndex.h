#pragma once

#include "geometry/KRVPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KRVPolygon;

// The inside test of a polygon (inside its outline and outside every hole, each by its winding
// number) answered from its edges sorted into narrow vertical strips, so that a test reads
// only the few edges whose x range meets the point's strip rather than every edge. Answers
// as the polygon's own test does, point for point.
class BOInsideIndex {
public:
    explicit BOInsideIndex(const KRVPolygon& polygon);

    bool contains(KRVPoint p) const;
    // Whether an edge passes within `distance` of p: the inside test says nothing sure there.
    bool nearEdge(KRVPoint p, double distance) const;

private:
    struct Edge {
        KRVPoint a, b;
        std::size_t ring;
    };
    std::size_t stripOf(double x) const noexcept;

    std::vector<Edge> m_edges;
    // Strip k holds m_strip[m_start[k]] .. m_strip[m_start[k + 1]]: the numbers of its
    // edges, each filed in a few strips.
    std::vector<std::size_t> m_start;
    std::vector<std::uint32_t> m_strip;
    double m_left = 0;
    // Strips over the x unit.
    double m_perWidth = 1;
    std::size_t m_rings = 0;
    mutable std::vector<long> m_windings;
};
