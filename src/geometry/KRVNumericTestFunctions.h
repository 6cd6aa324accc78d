#pragma once

#include <cmath>

// Functions with known roots and solutions on which the root finders and integrators are
// tried, and the solvers made for them.

// x⁵ - 5x³ + 4x: roots -2, -1, 0, 1, 2.
constexpr double KRVTestQuintic(double x) noexcept
{
    return x * x * x * x * x - 5 * x * x * x + 4 * x;
}
// Bisection of KRVTestQuintic on [a, b], as KRVBisectSinCos.
double KRVBisectTestQuintic(double a, double b, double epsilon) noexcept;

// x - cos x and its slope 1 + sin x: one root near 0.739.
inline double KRVTestCosine(double x) noexcept
{
    return x - std::cos(x);
}
inline double KRVTestCosineSlope(double x) noexcept
{
    return 1 + std::sin(x);
}
// x³ - x² - x + 1 = (x - 1)²(x + 1) and its slope 3x² - 2x - 1.
constexpr double KRVTestCubic(double x) noexcept
{
    return x * x * x - x * x - x + 1;
}
constexpr double KRVTestCubicSlope(double x) noexcept
{
    return 3 * x * x - 2 * x - 1;
}
constexpr double KRVTestIdentity(double x) noexcept
{
    return x;
}
// x + y, a right-hand side y' = f(x, y) for the integrators.
constexpr double KRVTestSum(double x, double y) noexcept
{
    return x + y;
}

// A system of three equations with the root (1, 1, 1), and its nine partial derivatives.
constexpr double KRVTestSystemF1(double x, double y, double z) noexcept
{
    return x * x - x + y * y - y + x * z - 1;
}
constexpr double KRVTestSystemF2(double x, double y, double z) noexcept
{
    return x * x * x + 3 * x * x - 4 - 2 * z + 2 * y * z - z * z + z * z * z;
}
constexpr double KRVTestSystemF3(double x, double y, double z) noexcept
{
    return 3 * x * y - 2 * x - 3 * y - 4 * z + 2 * x * z + 4 * y * z;
}
constexpr double KRVTestSystemF1SlopeX(double x, double y, double z) noexcept
{
    return 2 * x - 1 + z;
}
constexpr double KRVTestSystemF1SlopeY(double x, double y, double z) noexcept
{
    return 2 * y - 1;
}
constexpr double KRVTestSystemF1SlopeZ(double x, double y, double z) noexcept
{
    return x;
}
constexpr double KRVTestSystemF2SlopeX(double x, double y, double z) noexcept
{
    return 3 * x * x + 6 * x;
}
constexpr double KRVTestSystemF2SlopeY(double x, double y, double z) noexcept
{
    return 2 * z;
}
constexpr double KRVTestSystemF2SlopeZ(double x, double y, double z) noexcept
{
    return 3 * z * z + 2 * y - 2 - 2 * z;
}
constexpr double KRVTestSystemF3SlopeX(double x, double y, double z) noexcept
{
    return 3 * y - 2 + 2 * z;
}
constexpr double KRVTestSystemF3SlopeY(double x, double y, double z) noexcept
{
    return 3 * x - 3 + 4 * z;
}
constexpr double KRVTestSystemF3SlopeZ(double x, double y, double z) noexcept
{
    return 2 * x - 4 + 4 * y;
}

// Newton's method for F1 = F2 = F3 = 0 from (x, y, z), each step J Δ = -F solved with
// KRVSolveGaussPivot3. Stops when Σ|Δ| <= 1e-8 (true) or after 100 steps (false); x, y and z
// receive the last iterate either way.
bool KRVSolveTestSystemNewton(double& x, double& y, double& z);
