/*
 * Turns a clamped B-spline into cubic Bezier segments by repeating its inner knots and then
 * raising the degree where it is below 3. The arguments are taken by value because the insertion
 * rewrites points and knots as it goes. Unfit input gives nothing.
 */
#include "exchange/sxf/lib/BSpline.h"

#include <algorithm>
#include <cmath>

namespace sxf {

std::optional<BezierChain> bezierChainOfBSpline(int p, std::vector<double> xs,
                                                std::vector<double> ys, std::vector<double> u)
{
    const std::size_t n = xs.size();
    if (p < 1 || p > 3 || n < std::size_t(p) + 1 || ys.size() != n ||
        u.size() != n + std::size_t(p) + 1 || !std::is_sorted(u.begin(), u.end()))
        return std::nullopt;
    const auto multiplicity = [&](std::size_t at) {
        return std::size_t(std::count(u.begin(), u.end(), u[at]));
    };
    // Exactly p + 1 equal knots at each end make the curve start and end on its first and last
    // control points, which the chain relies on.
    if (multiplicity(0) != std::size_t(p) + 1 || multiplicity(u.size() - 1) != std::size_t(p) + 1 ||
        u.front() == u.back())
        return std::nullopt;

    // Every interior knot is inserted until it is repeated p times (Boehm's
    // insertion): the control polygon is then that of Bezier segments.
    for (std::size_t k = std::size_t(p) + 1; k + std::size_t(p) + 1 < u.size();) {
        const double knot = u[k];
        const std::size_t s = multiplicity(k);
        if (s > std::size_t(p))
            return std::nullopt;
        for (std::size_t insert = s; insert < std::size_t(p); ++insert) {
            // The span holding the knot: the last index whose knot is at most it.
            const std::size_t span =
                std::size_t(std::upper_bound(u.begin(), u.end(), knot) - u.begin()) - 1;
            std::vector<double> qx(xs.size() + 1), qy(ys.size() + 1);
            // Points up to span - p stay, those after span move up by one, and the p between are
            // blended. For degree 2 and knots 0 0 0 1 2 2 2, knot 1 has span 3: new point 2 gets a
            // = (1 - 0) / (2 - 0) = 0.5, midway between old points 1 and 2.
            for (std::size_t i = 0; i < qx.size(); ++i) {
                if (i + std::size_t(p) <= span) {
                    qx[i] = xs[i];
                    qy[i] = ys[i];
                } else if (i > span) {
                    qx[i] = xs[i - 1];
                    qy[i] = ys[i - 1];
                } else {
                    const double a = (knot - u[i]) / (u[i + std::size_t(p)] - u[i]);
                    qx[i] = (1 - a) * xs[i - 1] + a * xs[i];
                    qy[i] = (1 - a) * ys[i - 1] + a * ys[i];
                }
            }
            xs = std::move(qx);
            ys = std::move(qy);
            u.insert(u.begin() + std::ptrdiff_t(span) + 1, knot);
        }
        // The knot now stands p times, so this steps to the next distinct one.
        k += std::size_t(p);
    }

    // Segments of a lower degree are raised to cubics.
    BezierChain chain{{xs[0]}, {ys[0]}};
    for (std::size_t first = 0; first + std::size_t(p) < xs.size(); first += std::size_t(p)) {
        const auto add = [&](double x, double y) {
            chain.xs.push_back(x);
            chain.ys.push_back(y);
        };
        const double* x = &xs[first];
        const double* y = &ys[first];
        if (p == 3) {
            add(x[1], y[1]);
            add(x[2], y[2]);
            add(x[3], y[3]);
        } else if (p == 2) {
            add(x[0] / 3 + 2 * x[1] / 3, y[0] / 3 + 2 * y[1] / 3);
            add(2 * x[1] / 3 + x[2] / 3, 2 * y[1] / 3 + y[2] / 3);
            add(x[2], y[2]);
        } else {
            add(2 * x[0] / 3 + x[1] / 3, 2 * y[0] / 3 + y[1] / 3);
            add(x[0] / 3 + 2 * x[1] / 3, y[0] / 3 + 2 * y[1] / 3);
            add(x[1], y[1]);
        }
    }
    return chain;
}

} // namespace sxf
