#include "geometry/KRVCrossNewton.h"

#include "geometry/KRVEllipseEvaluation.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// F(p, q) and its Jacobian at one pair of parameters.
struct NewtonSystem {
    NSPoint f;       // F
    NSPoint column1; // dF/dp
    NSPoint column2; // dF/dq
};

// The curve in power form, B(t) = k0 + k1 t + k2 t² + k3 t³, and its derivative
// B'(t) = k1 + 2 t k2 + 3 t² k3, as the Newton solvers evaluate it.
struct PowerCurve {
    explicit PowerCurve(std::span<const KRVPoint, 4> c) noexcept
        : k0{c[0].x, c[0].y}, k1{3 * c[1].x - 3 * c[0].x, 3 * c[1].y - 3 * c[0].y},
          k2{3 * c[0].x - 6 * c[1].x + 3 * c[2].x, 3 * c[0].y - 6 * c[1].y + 3 * c[2].y},
          k3{c[3].x + 3 * c[1].x - c[0].x - 3 * c[2].x, c[3].y + 3 * c[1].y - c[0].y - 3 * c[2].y}
    {
    }
    NSPoint at(double t) const noexcept
    {
        return {k0.x + k1.x * t + k2.x * t * t + k3.x * t * t * t,
                k0.y + k1.y * t + k2.y * t * t + k3.y * t * t * t};
    }
    NSPoint derivative(double t) const noexcept
    {
        return {k1.x + 2 * t * k2.x + 3 * t * t * k3.x, k1.y + 2 * t * k2.y + 3 * t * t * k3.y};
    }
    NSPoint k0, k1, k2, k3;
};

struct Ellipse {
    double a, b, rotation;
    KRVPoint center;
    NSPoint at(double u) const noexcept
    {
        return {KRVEllipseXAtParameter(a, b, rotation, u, center),
                KRVEllipseYAtParameter(a, b, rotation, u, center)};
    }
    NSPoint derivative(double u) const noexcept
    {
        return KRVEllipseDerivativeAtParameter(a, b, rotation, u);
    }
};

NSPoint difference(NSPoint p, NSPoint q) noexcept
{
    return {p.x - q.x, p.y - q.y};
}
NSPoint negated(NSPoint p) noexcept
{
    return {-p.x, -p.y};
}
NSPoint onLine(KRVPoint p1, KRVPoint p2, double v) noexcept
{
    return {p1.x + v * (p2.x - p1.x), p1.y + v * (p2.y - p1.y)};
}

constexpr double convergence = 1e-8;

// J x = rhs for the 2 × 2 Jacobian (row-major a), by Gauss elimination with partial pivoting:
// the same operations, in the same order, as KRVSolveLinearSystem, without its heap storage
// (a search makes a Newton run at every pair of stretches that may cross).
void solveJacobian2(std::array<double, 4> a, std::array<double, 2>& rhs) noexcept
{
    if (std::abs(a[2]) > std::abs(a[0])) {
        std::swap(a[0], a[2]);
        std::swap(a[1], a[3]);
        std::swap(rhs[0], rhs[1]);
    }
    const double d = -a[2] / a[0];
    a[3] += a[1] * d;
    rhs[1] += d * rhs[0];
    rhs[1] /= a[3];
    double sum = 0;
    sum += a[1] * rhs[1];
    rhs[0] = (rhs[0] - sum) / a[0];
}

// The shared frame. system(p, q) gives F and its Jacobian; an angle parameter's step is
// divided by 2 pi (its divisor) before it is added.
template <class System>
bool solve(double& p, double& q, unsigned long maxSteps, double pDivisor, double qDivisor,
           System system)
{
    unsigned long steps = 0;
    bool finite = true;
    for (;;) {
        const NewtonSystem s = system(p, q);
        std::array<double, 2> rhs{-s.f.x, -s.f.y};
        solveJacobian2({s.column1.x, s.column2.x, s.column1.y, s.column2.y}, rhs);
        const double size = std::abs(rhs[0]) + std::abs(rhs[1]);
        p += rhs[0] / pDivisor;
        q += rhs[1] / qDivisor;
        ++steps;
        // A singular Jacobian gives steps that are not numbers; without this test the size
        // compares as not above the tolerance and the search would report success.
        if (!std::isfinite(size)) {
            finite = false;
            break;
        }
        if (!(steps < maxSteps && size > convergence))
            break;
    }
    if (!finite || steps >= maxSteps) {
        p = q = -1;
        return false;
    }
    return true;
}

} // namespace

bool KRVCurveLineCrossNewton(std::span<const KRVPoint, 4> curve, std::span<double, 2> uv,
                             unsigned long maxSteps, KRVPoint a, KRVPoint b)
{
    const PowerCurve c(curve);
    const NSPoint direction = {a.x - b.x, a.y - b.y};
    return solve(uv[0], uv[1], maxSteps, 1, 1, [&](double u, double v) {
        return NewtonSystem{difference(c.at(u), onLine(a, b, v)), c.derivative(u), direction};
    });
}

bool KRVCurveCurveCrossNewton(std::span<const KRVPoint, 4> c1, std::span<const KRVPoint, 4> c2,
                              double& t1, double& t2, unsigned long maxSteps)
{
    const PowerCurve first(c1), second(c2);
    return solve(t1, t2, maxSteps, 1, 1, [&](double p, double q) {
        return NewtonSystem{difference(first.at(p), second.at(q)), first.derivative(p),
                            negated(second.derivative(q))};
    });
}

bool KRVCurveEllipseCrossNewton(std::span<const KRVPoint, 4> curve, std::span<double, 2> tu,
                                unsigned long maxSteps, double a, double b, double rotation,
                                KRVPoint center)
{
    const PowerCurve c(curve);
    const Ellipse e{a, b, rotation, center};
    return solve(tu[0], tu[1], maxSteps, 1, KRVRadiansPerTurn, [&](double t, double u) {
        return NewtonSystem{difference(c.at(t), e.at(u)), c.derivative(t),
                            negated(e.derivative(u))};
    });
}

bool KRVEllipseLineCrossNewton(std::span<double, 2> uv, unsigned long maxSteps, double a, double b,
                               double rotation, KRVPoint center, KRVPoint p1, KRVPoint p2)
{
    const Ellipse e{a, b, rotation, center};
    const NSPoint direction = {p1.x - p2.x, p1.y - p2.y};
    return solve(uv[0], uv[1], maxSteps, KRVRadiansPerTurn, 1, [&](double u, double v) {
        return NewtonSystem{difference(e.at(u), onLine(p1, p2, v)), e.derivative(u), direction};
    });
}

bool KRVEllipseEllipseCrossNewton(std::span<double, 2> uv, unsigned long maxSteps, double a1,
                                  double b1, double rotation1, double a2, double b2,
                                  double rotation2, KRVPoint center1, KRVPoint center2)
{
    const Ellipse first{a1, b1, rotation1, center1}, second{a2, b2, rotation2, center2};
    return solve(uv[0], uv[1], maxSteps, KRVRadiansPerTurn, KRVRadiansPerTurn,
                 [&](double u, double v) {
                     return NewtonSystem{difference(first.at(u), second.at(v)), first.derivative(u),
                                         negated(second.derivative(v))};
                 });
}
