#pragma once

#include "platform/BezierPath.h"

#include <QPointF>

#include <array>
#include <ostream>
#include <vector>

namespace tralm::test {

// A path's elements as plain values to compare in tests: each element's kind with its
// points, the end point last (none for a close).
struct PathElement {
    pf::BezierPath::ElementType type;
    std::vector<QPointF> points;

    friend bool operator==(const PathElement&, const PathElement&) = default;
    friend void PrintTo(const PathElement& e, std::ostream* os)
    {
        *os << "MLCZ"[static_cast<int>(e.type)];
        for (QPointF p : e.points)
            *os << " (" << p.x() << ", " << p.y() << ")";
    }
};

inline std::vector<PathElement> pathElements(const pf::BezierPath& path)
{
    using Type = pf::BezierPath::ElementType;
    std::vector<PathElement> out;
    for (long i = 0; i < path.elementCount(); ++i) {
        std::array<QPointF, 3> p;
        const Type t = path.elementAtIndex(i, p);
        const int n = t == Type::CurveTo ? 3 : t == Type::ClosePath ? 0 : 1;
        out.push_back({t, std::vector<QPointF>(p.begin(), p.begin() + n)});
    }
    return out;
}

} // namespace tralm::test
