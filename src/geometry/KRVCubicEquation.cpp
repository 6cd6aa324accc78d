/*
 * Finds the real roots of a cubic with Cardano's formula, through one template run in double or in
 * long double. The equation is divided by its leading coefficient, shifted to lose its square term
 * and then split by the sign of the discriminant; a vanishing leading coefficient leads to the
 * quadratic or linear case instead. Roots come back unsorted, with repeated ones listed
 * repeatedly, and the returned count tells how many slots were written.
 */
#include "geometry/KRVCubicEquation.h"

#include "geometry/KRVTolerances.h"

#include <QLoggingCategory>
#include <QString>

#include <array>
#include <cmath>
#include <complex>

// QtInfoMsg as the lowest enabled level keeps the debug traces silent until logging rules switch
// them on.
Q_LOGGING_CATEGORY(lcCubicEquation, "tralm.geometry.cubic", QtInfoMsg)

namespace {

// The cube roots of unity as the solver stores them (the second is not quite the conjugate
// of the first).
constexpr double omegaReal = -0.5, omegaImaginary = 0.8660254037844386;
constexpr double omega2Real = -0.4999999999999999, omega2Imaginary = -0.8660254037844386;

template <class Real> struct Roots {
    std::array<Real, 3> values{};
    int count = 0;
    // There is no bounds check: a solving path may add at most three roots.
    void add(Real root) { values[static_cast<std::size_t>(count++)] = root; }
};

template <class Real> bool isNearZero(Real x)
{
    // The tolerance is absolute and does not scale with the coefficients.
    return std::abs(x) < Real(KRVCubicRealRootTolerance);
}

template <class Real> Real realCubeRoot(Real x)
{
    // std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
    // first.
    return x < 0 ? -std::pow(-x, Real(1) / 3) : std::pow(x, Real(1) / 3);
}

template <class Real> Roots<Real> solveLowerDegree(Real b, Real c, Real d)
{
    Roots<Real> roots;
    if (b == 0) {
        // When c is 0 too, no root is reported, even if d is also 0 and every x would satisfy the
        // equation.
        if (c != 0)
            roots.add(-d / c);
        return roots;
    }
    const Real disc = c * c - 4 * b * d;
    if (disc < 0)
        return roots;
    if (disc == 0) {
        roots.add(-c / (2 * b));
        roots.add(-c / (2 * b));
        return roots;
    }
    // The larger root first, the smaller from the product of the roots, so that neither
    // suffers from cancellation.
    const Real q = -(c + std::copysign(std::sqrt(disc), c)) / 2;
    roots.add(q / b);
    roots.add(d / q);
    return roots;
}

template <class Real> Roots<Real> solveCardano(Real a, Real b, Real c, Real d, bool traceSteps)
{
    using Complex = std::complex<Real>;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
        return {};
    if (a == 0)
        return solveLowerDegree(b, c, d);
    const Real nb = b / a, nc = c / a, nd = d / a;
    // A leading coefficient so small that the division overflows is treated like 0.
    if (!std::isfinite(nb) || !std::isfinite(nc) || !std::isfinite(nd))
        return solveLowerDegree(b, c, d);

    // Substituting x = t + shift leaves t³ + 3pt + q = 0. For x³ - 6x² + 11x - 6, p = -1/3, q = 0,
    // disc = -1/27 and shift = 2.
    const Real p = (nc - nb * nb / 3) / 3;
    const Real q = 2 * nb * nb * nb / 27 + (nd - nc * nb / 3);
    const Real disc = p * p * p + (q / 2) * (q / 2);
    const Real h = -q / 2, shift = -nb / 3;
    Roots<Real> roots;

    if (disc < 0) {
        const Real s = std::sqrt(-disc);
        const Complex u = std::pow(Complex(h, s), Real(1) / 3);
        const Complex v = std::pow(Complex(h, -s), Real(1) / 3);
        const Complex omega(omegaReal, omegaImaginary), omega2(omega2Real, omega2Imaginary);
        // u and v are conjugates, and pairing omega with omega2 keeps each product at -p, as the
        // formula requires. The example above yields 3, 1 and 2, in that order.
        const std::array<std::array<Complex, 2>, 3> candidates{
            {{u, v}, {u * omega, v * omega2}, {u * omega2, v * omega}}};
        for (std::size_t i = 0; i < 3; ++i) {
            const Complex& x = candidates[i][0];
            const Complex& y = candidates[i][1];
            if (traceSteps) {
                qCDebug(lcCubicEquation).noquote() << QString::asprintf(
                    "V%zu real:%.12f image:%f", i + 1, double(x.real()), double(x.imag()));
                qCDebug(lcCubicEquation).noquote() << QString::asprintf(
                    "J%zu real:%.12f image:%f", i + 1, double(shift + x.real() + y.real()),
                    double(x.imag() + y.imag()));
            }
            if (isNearZero(x.imag() + y.imag()))
                roots.add(shift + x.real() + y.real());
        }
        return roots;
    }

    const Real s = std::sqrt(disc);
    const Real h1 = h + s, h2 = h - s;
    // Cube roots of negative numbers are ordinary here; the log only helps to follow a case.
    if (h1 < 0)
        qCDebug(lcCubicEquation) << "h1 is negative:" << double(h1);
    if (h2 < 0)
        qCDebug(lcCubicEquation) << "h2 is negative:" << double(h2);
    const Real e = realCubeRoot(h1), f = realCubeRoot(h2);
    roots.add(e + f + shift);
    // The other two roots have imaginary parts ±(e - f) × 0.866, so they are real only when e and
    // f agree. For x³ - 3x + 2, e = f = -1 gives the root -2 and the twin 1, added twice.
    if (isNearZero(e * Real(omegaImaginary) - f * Real(omegaImaginary))) {
        const Real twin = Real(omega2Real) * f + Real(omegaReal) * e + shift;
        roots.add(twin);
        roots.add(twin);
    }
    if (traceSteps)
        qCDebug(lcCubicEquation).noquote()
            << QString::asprintf("J1 real:%.12f", double(roots.values[0]));
    return roots;
}

} // namespace

int KRVSolveCubicEquation(std::span<double, 3> roots, double a, double b, double c, double d)
{
    const Roots<double> found = solveCardano(a, b, c, d, false);
    // Slots past the count keep what the caller had in them.
    for (int i = 0; i < found.count; ++i)
        roots[static_cast<std::size_t>(i)] = found.values[static_cast<std::size_t>(i)];
    return found.count;
}

bool KRVIsNearZeroForCubic(double x) noexcept
{
    return isNearZero(x);
}

bool KRVIsNearZeroExtended(long double x) noexcept
{
    return isNearZero(x);
}

int KRVSolveCubicEquationExtended(std::span<double, 3> roots,
                                  std::span<long double, 3> extendedRoots, double a, double b,
                                  double c, double d)
{
    qCDebug(lcCubicEquation).noquote()
        << QString::asprintf("a3 is %f", a) << "(extended precision)";
    // The explicit type is needed, since deduction from the double arguments would choose double.
    // Roots are narrowed only after solving.
    const Roots<long double> found = solveCardano<long double>(a, b, c, d, true);
    for (int i = 0; i < found.count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        extendedRoots[slot] = found.values[slot];
        roots[slot] = static_cast<double>(found.values[slot]);
    }
    return found.count;
}
