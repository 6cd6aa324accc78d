#pragma once

#include <optional>
#include <vector>

namespace sxf {

// A B-spline curve of degree 1 to 3 with knots clamped at both ends, as the
// control polygon of a chain of cubic Bezier segments: the start point, then
// two control points and the end point of each segment. knots are the full
// knot vector (each knot repeated as often as its multiplicity). Nothing when
// the counts disagree, the knots fall, the degree is out of range or the ends
// are not clamped.
struct BezierChain {
    std::vector<double> xs;
    std::vector<double> ys;
};
std::optional<BezierChain> bezierChainOfBSpline(int degree, std::vector<double> xs,
                                                std::vector<double> ys, std::vector<double> knots);

} // namespace sxf
