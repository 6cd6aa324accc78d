#include "geometry/KRVRootFinding.h"

namespace {
constexpr int newtonStepLimit = 20;
constexpr long cubicBisectionLimit = 100;
} // namespace

double KRVSolveSinCosEquation(double a, double b, double c, double t, double tolerance) noexcept
{
    for (int step = 1;; ++step) {
        const double s = std::sin(KRVRadiansPerTurn * t), k = std::cos(KRVRadiansPerTurn * t);
        const double radians = -(a * s + b * k + c) / (a * k - b * s);
        t += radians / KRVRadiansPerTurn;
        if (step == newtonStepLimit)
            return -1;
        if (std::abs(radians) <= tolerance)
            return t;
    }
}

double KRVSolveCubicNewton(bool& ok, double a, double b, double c, double d, double t,
                           double tolerance) noexcept
{
    for (int step = 1;; ++step) {
        const double delta = -KRVCubicFunction(a, b, c, d, t) / KRVCubicSlope(a, b, c, t);
        t += delta;
        if (step == newtonStepLimit) {
            ok = false;
            return 0;
        }
        if (std::abs(delta) <= tolerance)
            return t;
    }
}

double KRVBisectSinCos(double a, double b, double c, double lo, double hi, double epsilon) noexcept
{
    return KRVRootFindingDetail::bisect([=](double t) { return KRVSinCosFunction(a, b, c, t); }, lo,
                                        hi, epsilon, -1);
}

double KRVBisectCubic(double a, double b, double c, double d, double lo, double hi,
                      double epsilon) noexcept
{
    const double t =
        KRVRootFindingDetail::bisect([=](double u) { return KRVCubicFunction(a, b, c, d, u); }, lo,
                                     hi, epsilon, cubicBisectionLimit);
    return std::isnan(t) ? -1 : t;
}
