/*
 * Builds the implicit polynomial of a cubic from lines through pairs of its control points,
 * multiplied out as a determinant into ten coefficients. A line crossing substitutes the line into
 * that polynomial and solves the resulting cubic in s directly, or, when its leading term is
 * small, takes approximate roots, inverts each to a curve parameter and polishes the pair with
 * Newton's method. Root finding and tangent directions use the power form of x(t) and y(t)
 * instead, and the foot search bisects on the curve itself. The functions share no state, so they
 * can be called in any order. Several return parameters without limiting them to [0, 1], which
 * leaves the range test to the caller.
 */
#include "geometry/KRVBezierImplicit.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVBezierParameter.h"
#include "geometry/KRVCrossNewton.h"
#include "geometry/KRVCubicEquation.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRootFinding.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// a X + b Y + c
struct ImplicitLinear {
    double a = 0, b = 0, c = 0;
    ImplicitLinear operator+(const ImplicitLinear& o) const { return {a + o.a, b + o.b, c + o.c}; }
    ImplicitLinear operator*(double k) const { return {a * k, b * k, c * k}; }
    double at(KRVPoint p) const { return a * p.x + b * p.y + c; }
};

// X², XY, Y², X, Y, 1
struct ImplicitQuadratic {
    double x2 = 0, xy = 0, y2 = 0, x = 0, y = 0, c = 0;
    ImplicitQuadratic operator-(const ImplicitQuadratic& o) const
    {
        return {x2 - o.x2, xy - o.xy, y2 - o.y2, x - o.x, y - o.y, c - o.c};
    }
};

ImplicitQuadratic implicitProduct(const ImplicitLinear& p, const ImplicitLinear& q)
{
    return {
        p.a * q.a, p.a * q.b + p.b * q.a, p.b * q.b, p.a * q.c + p.c * q.a, p.b * q.c + p.c * q.b,
        p.c * q.c};
}

// Each coefficient gathers the pairs of terms whose monomials multiply to its own. For (X + 2)(X²
// + 3) that gives x3 = 1, x2 = 2, x = 3 and c = 6, the rest 0.
BOCoefficient implicitProduct(const ImplicitLinear& l, const ImplicitQuadratic& q)
{
    BOCoefficient f;
    f.x3 = l.a * q.x2;
    f.x2y = l.a * q.xy + l.b * q.x2;
    f.xy2 = l.a * q.y2 + l.b * q.xy;
    f.y3 = l.b * q.y2;
    f.x2 = l.a * q.x + l.c * q.x2;
    f.xy = l.a * q.y + l.b * q.x + l.c * q.xy;
    f.y2 = l.b * q.y + l.c * q.y2;
    f.x = l.a * q.c + l.c * q.x;
    f.y = l.b * q.c + l.c * q.y;
    f.c = l.c * q.c;
    return f;
}

// f + k g, term by term; k = -1 supplies the minus sign of the middle cofactor.
BOCoefficient implicitSum(const BOCoefficient& f, double k, const BOCoefficient& g)
{
    return {f.x3 + k * g.x3, f.x2y + k * g.x2y, f.xy2 + k * g.xy2, f.y3 + k * g.y3, f.x2 + k * g.x2,
            f.xy + k * g.xy, f.y2 + k * g.y2,   f.x + k * g.x,     f.y + k * g.y,   f.c + k * g.c};
}

constexpr std::array<double, 4> bernsteinBinomial{1, 3, 3, 1};

// l_ij(X, Y) = C(3, i) C(3, j) det((X, Y), Pi, Pj)
ImplicitLinear implicitLine(std::span<const KRVPoint, 4> p, int i, int j)
{
    // The line vanishes at both Pi and Pj, and swapping i and j flips its sign, so the index order
    // used by the callers matters. The weight is 1 for the pair 3, 0 but 3 · 3 = 9 for 2, 1.
    const double w = bernsteinBinomial[i] * bernsteinBinomial[j];
    return {w * (p[i].y - p[j].y), w * (p[j].x - p[i].x), w * (p[i].x * p[j].y - p[j].x * p[i].y)};
}

// det of the rows (A.x, A.y, 1), (B.x, B.y, 1), (C.x, C.y, 1)
double pointsDeterminant(KRVPoint a, KRVPoint b, KRVPoint c)
{
    return KRVCrossProductOfPoints(a, b, c);
}

// a t³ + b t² + c t + d, highest power first.
struct CubicPowerForm {
    double a, b, c, d;
};
CubicPowerForm cubicPowerForm(double v0, double v1, double v2, double v3)
{
    // Evenly spaced values lose their upper terms: 0, 1, 2, 3 gives a = 0, b = 0, c = 3, d = 0,
    // which is 3t. Code that divides by a must therefore expect 0.
    return {-v0 + 3 * v1 - 3 * v2 + v3, 3 * v0 - 6 * v1 + 3 * v2, 3 * v1 - 3 * v0, v0};
}
CubicPowerForm cubicPowerFormX(std::span<const KRVPoint, 4> p)
{
    return cubicPowerForm(p[0].x, p[1].x, p[2].x, p[3].x);
}
CubicPowerForm cubicPowerFormY(std::span<const KRVPoint, 4> p)
{
    return cubicPowerForm(p[0].y, p[1].y, p[2].y, p[3].y);
}

// The best chord end of 20 for p: the start every fallback search takes.
double nearestChordParameter(std::span<const KRVPoint, 4> curve, KRVPoint p)
{
    double best = KRVNoPointCoordinate, bestT = 0;
    KRVPoint previous = KRVCurvePointAtParameter(curve, 0);
    // The bound lies a little above 1 so that rounding in the repeated additions cannot drop the
    // twentieth chord. Distance is measured to the chord's midpoint but its end is returned: if
    // the chord from 0.45 to 0.5 is nearest, the answer is 0.5. When no distance compares smaller,
    // as with a NaN point, the answer stays 0.
    for (double t = 0.05; t < 1.001; t += 0.05) {
        const KRVPoint current = KRVCurvePointAtParameter(curve, t);
        const double d = KRVDistanceBetweenPoints(p, KRVMidPoint(previous, current));
        if (d < best) {
            best = d;
            bestT = t;
        }
        previous = current;
    }
    return bestT;
}

constexpr float inversionMatchTolerance = 0.001f;

using LinePolynomial = std::array<double, 4>; // s⁰ … s³

// Terms above s³ are dropped. Nothing is lost here, because the factors are line coordinates of
// degree 1 and their squares, whose products stop at degree 3.
LinePolynomial polynomialProduct(const LinePolynomial& p, const LinePolynomial& q)
{
    LinePolynomial r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; i + j < 4; ++j)
            r[i + j] += p[i] * q[j];
    return r;
}

int rootsOfCoordinate(bool isCurve, const CubicPowerForm& f, double end, std::span<double, 3> out,
                      double v)
{
    // For a line the answer is the ratio along the chord, not the parameter of the same line
    // stored as a cubic with p1 = p2 = p3. From 0 to 8 with v = 7 the ratio is 0.875, while that
    // cubic reaches 7 at t = 0.5. Equal ends divide by 0, and the count is still 1.
    if (!isCurve) {
        out[0] = (v - f.d) / (end - f.d);
        return 1;
    }
    return KRVSolveCubicEquation(out, f.a, f.b, f.c, f.d - v);
}

} // namespace

double KRVImplicitValue(const BOCoefficient& f, KRVPoint p) noexcept
{
    const double x = p.x, y = p.y;
    return f.x3 * x * x * x + f.x2y * x * x * y + f.xy2 * x * y * y + f.y3 * y * y * y +
           f.x2 * x * x + f.xy * x * y + f.y2 * y * y + f.x * x + f.y * y + f.c;
}

BOCoefficient KRVBezierImplicitCoefficients(std::span<const KRVPoint, 4> curve) noexcept
{
    const ImplicitLinear l32 = implicitLine(curve, 3, 2), l31 = implicitLine(curve, 3, 1),
                         l30 = implicitLine(curve, 3, 0), l21 = implicitLine(curve, 2, 1),
                         l20 = implicitLine(curve, 2, 0), l10 = implicitLine(curve, 1, 0);
    // | l32  l31       l30 |
    // | l31  l30 + l21 l20 |
    // | l30  l20       l10 |
    const ImplicitLinear m11 = l30 + l21;
    // Expansion along the first row: each 2 × 2 minor is quadratic in X and Y, and its line factor
    // raises it to a cubic. For a line stored as a curve, l32, l31 and l21 are 0 and l20 = l10 = 3
    // l30, so the determinant comes to -l30³, which is still 0 exactly on the line.
    const BOCoefficient first =
        implicitProduct(l32, implicitProduct(m11, l10) - implicitProduct(l20, l20));
    const BOCoefficient second =
        implicitProduct(l31, implicitProduct(l31, l10) - implicitProduct(l20, l30));
    const BOCoefficient third =
        implicitProduct(l30, implicitProduct(l31, l20) - implicitProduct(m11, l30));
    return implicitSum(implicitSum(first, -1, second), 1, third);
}

double KRVBezierInverseParameter(std::span<const KRVPoint, 4> curve, KRVPoint p) noexcept
{
    // Three control points exactly in a row make this 0, so c1 and c2 become infinite or NaN and
    // carry through to the denominator, whose test then selects the fallback.
    const double d123 = 3 * pointsDeterminant(curve[1], curve[2], curve[3]);
    const double c1 = pointsDeterminant(curve[0], curve[1], curve[3]) / d123;
    const double c2 = -pointsDeterminant(curve[0], curve[2], curve[3]) / d123;
    const ImplicitLinear l30 = implicitLine(curve, 3, 0), l20 = implicitLine(curve, 2, 0),
                         l10 = implicitLine(curve, 1, 0), l31 = implicitLine(curve, 3, 1),
                         l21 = implicitLine(curve, 2, 1);
    const double line1 = (l30 * c1 + l20 * c2 + l10).at(p);
    const double line2 = (l31 * c1 + (l21 + l30) * c2 + l20).at(p);
    const double denominator = line1 - line2;
    // A finite result is returned without comparing its curve point with p, so a point off the
    // curve also gets a number, possibly outside [0, 1].
    if (std::isfinite(denominator) && denominator != 0) {
        const double t = line1 / denominator;
        if (std::isfinite(t))
            return t;
    }

    const double start = nearestChordParameter(curve, p);
    // Matching one coordinate is not enough: a curve can pass the same x at several parameters, so
    // a solution for x or y counts only if the whole point agrees with p.
    const auto matches = [&](double t) {
        return KRVEqualPointsWithTolerance(inversionMatchTolerance,
                                           KRVCurvePointAtParameter(curve, t), p);
    };
    bool ok = true;
    const double tx = KRVBezierParameterForX(curve, ok, p.x, start);
    if (ok && matches(tx))
        return tx;
    // The x search may have cleared the flag, so it is set again before the y search.
    ok = true;
    const double ty = KRVBezierParameterForY(curve, ok, p.y, start);
    if (ok && matches(ty))
        return ty;
    return start;
}

int KRVBezierParallelTangentParameters(std::span<const KRVPoint, 4> curve, double& first,
                                       double& second, double a, double b) noexcept
{
    const CubicPowerForm fx = cubicPowerFormX(curve), fy = cubicPowerFormY(curve);
    // With x' = 3a t² + 2b t + c and y' likewise, these are the coefficients of a y' - b x'. For
    // (1, 0) and control y values 0, 1, -1, 0 they are 18, -18 and 3, which gives first ≈ 0.789
    // and second ≈ 0.211.
    const double qa = 3 * (a * fy.a - b * fx.a);
    const double qb = 2 * (a * fy.b - b * fx.b);
    const double qc = a * fy.c - b * fx.c;
    // Dividing by a vanishing qa would ruin both roots. On this path second keeps whatever the
    // caller had in it.
    if (KRVEqualDoublesWithTolerance(qa, 0, 1e-9)) {
        first = 0.5;
        return 0;
    }
    const double discriminant = qb * qb - 4 * qa * qc;
    if (discriminant < 0)
        return -1;
    const double root = std::sqrt(discriminant);
    // The larger root comes first only when qa is positive; a negative qa reverses the order.
    // Neither root is limited to [0, 1].
    first = (root - qb) / (2 * qa);
    second = (-qb - root) / (2 * qa);
    return 1;
}

std::array<double, 4> KRVImplicitLineCoefficients(const BOCoefficient& f, KRVPoint a,
                                                  KRVPoint b) noexcept
{
    // Each coordinate becomes a polynomial in s, lowest power first, so every monomial of f turns
    // into a product of these. With f = X³ and x running from 1 to 3, (1 + 2s)³ sums to 1, 6, 12,
    // 8.
    const LinePolynomial x{a.x, b.x - a.x, 0, 0}, y{a.y, b.y - a.y, 0, 0};
    const LinePolynomial xx = polynomialProduct(x, x), yy = polynomialProduct(y, y),
                         xy = polynomialProduct(x, y);
    const std::array<std::pair<double, LinePolynomial>, 10> terms{
        {{f.x3, polynomialProduct(xx, x)},
         {f.x2y, polynomialProduct(xx, y)},
         {f.xy2, polynomialProduct(x, yy)},
         {f.y3, polynomialProduct(yy, y)},
         {f.x2, xx},
         {f.xy, xy},
         {f.y2, yy},
         {f.x, x},
         {f.y, y},
         {f.c, {1, 0, 0, 0}}}};
    LinePolynomial sum{};
    for (const auto& [k, p] : terms)
        for (int i = 0; i < 4; ++i)
            sum[i] += k * p[i];
    // Reversed to highest power first, the order in which the crossing code hands the coefficients
    // to its solvers.
    return {sum[3], sum[2], sum[1], sum[0]};
}

int KRVBezierLineCrossParameters(std::span<const KRVPoint, 4> curve, std::span<double, 3> out,
                                 KRVPoint a, KRVPoint b) noexcept
{
    const auto [k3, k2, k1, k0] =
        KRVImplicitLineCoefficients(KRVBezierImplicitCoefficients(curve), a, b);
    // This branch passes on roots outside (0, 1) as well, whereas the one below keeps only starts
    // inside it. Callers that need crossings between a and b must test s themselves.
    if (std::abs(k3) >= 0.1)
        return KRVSolveCubicEquation(out, k3, k2, k1, k0);

    std::array<double, 2> near{};
    KRVNearQuadraticRoots(near, k3, k2, k1, k0);
    int count = 0;
    for (const double s : near) {
        // Written as a negated test so that NaN roots are skipped along with those out of range.
        if (!(s > 0 && s < 1))
            continue;
        const KRVPoint p = KRVPointAtRatio(s, a, b);
        // Newton works on the pair (curve parameter, line parameter) and needs a start for both,
        // hence the inversion of the approximate crossing. The refined s is read back from uv[1]
        // and is not tested against (0, 1) again.
        std::array<double, 2> uv{KRVBezierInverseParameter(curve, p), s};
        if (KRVCurveLineCrossNewton(curve, uv, 30, a, b))
            out[count++] = uv[1];
    }
    return count;
}

int KRVNearQuadraticRoots(std::span<double, 2> out, double a, double b, double c, double d) noexcept
{
    // The critical points solve 3a m² + 2b m + c = 0. A negative value under the root gives NaN,
    // which ends in the m = 0 case below.
    const double root = std::sqrt(b * b - 3 * a * c);
    const double m1 = (root - b) / (3 * a), m2 = (-root - b) / (3 * a);
    // Without a critical point (a of 0: the equation is a quadratic already) the Taylor
    // polynomial about 0 is the quadratic itself.
    double m = std::abs(m1) < std::abs(m2) ? m1 : m2;
    if (!std::isfinite(m))
        m = 0;
    // o is half the second derivative at m and e the first; multiplying out the Taylor polynomial
    // gives o t² + r t + k. At a critical point e is 0 up to rounding, but with m reset to 0 it is
    // c and must stay in. For 0, 1, -3, 2 this leaves t² - 3t + 2, with roots 2 and then 1.
    const double o = 3 * a * m + b;
    const double e = 3 * a * m * m + 2 * b * m + c;
    const double r = e - 2 * m * o;
    const double k = KRVCubicFunction(a, b, c, d, m) - m * e + m * m * o;
    // When the quadratic has no real root, the absolute value still yields two numbers that are
    // not roots of it, so they serve only as starts to be refined or checked.
    const double discriminant = std::sqrt(std::abs(r * r - 4 * o * k));
    out[0] = (discriminant - r) / (2 * o);
    out[1] = (-r - discriminant) / (2 * o);
    return 2;
}

int KRVBezierRootsForX(bool isCurve, std::span<const KRVPoint, 4> curve, std::span<double, 3> out,
                       double v) noexcept
{
    return rootsOfCoordinate(isCurve, cubicPowerFormX(curve), curve[3].x, out, v);
}

int KRVBezierRootsForY(bool isCurve, std::span<const KRVPoint, 4> curve, std::span<double, 3> out,
                       double v) noexcept
{
    return rootsOfCoordinate(isCurve, cubicPowerFormY(curve), curve[3].y, out, v);
}

KRVPoint KRVBezierDerivative(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    const double s = 1 - t;
    const auto derivative = [&](double v0, double v1, double v2, double v3) {
        return 3 * (s * s * (v1 - v0) + 2 * t * s * (v2 - v1) + t * t * (v3 - v2));
    };
    return {derivative(curve[0].x, curve[1].x, curve[2].x, curve[3].x),
            derivative(curve[0].y, curve[1].y, curve[2].y, curve[3].y), 0};
}

double KRVBezierTangentOffset(std::span<const KRVPoint, 4> curve, double t, KRVPoint p) noexcept
{
    const KRVPoint on = KRVCurvePointAtParameter(curve, t);
    const KRVPoint d = KRVBezierDerivative(curve, t);
    // Dividing by the speed turns the dot product into a distance along the tangent, positive when
    // p lies ahead in the direction of increasing t. Where the derivative vanishes this is 0 / 0,
    // a NaN.
    return ((p.x - on.x) * d.x + (p.y - on.y) * d.y) / std::hypot(d.x, d.y);
}

double KRVBezierFootParameter(std::span<const KRVPoint, 4> curve, bool& ok, KRVPoint p) noexcept
{
    constexpr int halvings = 30;
    double lo = 0, hi = 1;
    int i = 1;
    for (;; ++i) {
        const double mid = (lo + hi) / 2;
        const double atMid = KRVBezierTangentOffset(curve, mid, p);
        // A foot met exactly (a point straight above a symmetric arch's top) is the answer;
        // halving on would leave it behind and close on an end.
        if (atMid == 0) {
            // Closing both ends on mid makes the final average return exactly this parameter.
            lo = hi = mid;
            break;
        }
        // A negative product means the offset changes sign between lo and mid, so a foot lies
        // there. With several feet the search settles on one of them, not necessarily the nearest
        // to p.
        if (KRVBezierTangentOffset(curve, lo, p) * atMid < 0)
            hi = mid;
        else
            lo = mid;
        // The bracket is 2⁻ⁱ wide after i halvings, so it first drops below 1e-5 at i = 17, about
        // 7.6e-6.
        if (i == halvings || std::abs(lo - hi) < 1e-5)
            break;
    }
    ok = i < halvings;
    return (lo + hi) / 2;
}

bool KRVCoefficientsProportional(const BOCoefficient& a, const BOCoefficient& b, double lo,
                                 double hi) noexcept
{
    constexpr double zeroShare = 1e-10;
    const std::array<double, 10> u{a.x3, a.x2y, a.xy2, a.y3, a.x2, a.xy, a.y2, a.x, a.y, a.c};
    const std::array<double, 10> v{b.x3, b.x2y, b.xy2, b.y3, b.x2, b.xy, b.y2, b.x, b.y, b.c};
    const auto largest = [](const std::array<double, 10>& w) {
        return std::max_element(w.begin(), w.end(),
                                [](double p, double q) { return std::abs(p) < std::abs(q); }) -
               w.begin();
    };
    const auto iu = largest(u), iv = largest(v);
    const double su = u[iu], sv = v[iv];
    // A largest coefficient of 0 means the whole record is 0 and describes no curve, so two such
    // records do not match either.
    if (!std::isfinite(su) || !std::isfinite(sv) || su == 0 || sv == 0)
        return false;
    // The sign of the whole record is taken from the coefficient that is largest in the
    // first, so that f and -f compare equal.
    const double sign = std::signbit(u[iu]) == std::signbit(v[iu]) ? 1 : -1;
    for (std::size_t k = 0; k < u.size(); ++k) {
        const double nu = u[k] / std::abs(su), nv = sign * v[k] / std::abs(sv);
        // Only a pair that is negligible on both sides is skipped, since its ratio would be noise.
        // If just one side is 0, the ratio is 0 or infinite and fails for a positive lo and a
        // finite hi.
        if (std::abs(nu) < zeroShare && std::abs(nv) < zeroShare)
            continue;
        const double ratio = nu / nv;
        // The negated form also refuses a NaN ratio.
        if (!(ratio >= lo && ratio <= hi))
            return false;
    }
    return true;
}

bool KRVBezierIsFlatInY(std::span<const KRVPoint, 4> curve, double tolerance) noexcept
{
    const KRVPoint p0 = curve[0], p3 = curve[3];
    if (p3.x == p0.x)
        return false;
    const double slope = (p3.y - p0.y) / (p3.x - p0.x);
    const auto near = [&](KRVPoint q) {
        // The distance is taken straight up or down, not at right angles to the chord. For a chord
        // from (0, 0) to (10, 5), the control point (4, 2.3) is 0.3 away from the line's height of
        // 2. Its x may lie beyond the chord's ends, because the line is treated as infinite.
        return std::abs(q.y - p0.y - (q.x - p0.x) * slope) < tolerance;
    };
    return near(curve[1]) && near(curve[2]);
}
