/*
 * Checks the routines that turn a cubic Bézier into the polynomial f(x, y) that is zero along it,
 * and those that build on that polynomial or on the curve's own coordinates. Coefficients come
 * first, then the inversion from point to parameter, then line crossings, which put a line into f
 * and solve the cubic that results. Later tests cover tangents, perpendicular feet, one-coordinate
 * searches and plain line helpers. Expected numbers are mostly worked out by hand from small
 * curves, and the last test feeds degenerate input through much of the same chain.
 */
#include "boolean/bo/BOMath.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVBezierImplicit.h"
#include "geometry/KRVBezierParameter.h"
#include "geometry/KRVLineParameters.h"
#include "geometry/KRVTolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Curve = std::array<KRVPoint, 4>;

// An arch over (0, 0)–(4, 0): its point at 0.5 is (2, 1.5), at 0.25 (0.90625, 1.125).
const Curve arch{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}};

TEST(BezierImplicit, CoefficientsOfTheArchAreThoseOfItsDeterminant)
{
    const BOCoefficient f = KRVBezierImplicitCoefficients(arch);
    const std::array<double, 10> got{f.x3, f.x2y, f.xy2, f.y3, f.x2, f.xy, f.y2, f.x, f.y, f.c};
    // The arch is x = 3t + 3t² - 2t³, y = 6t - 6t². Its cubic terms are ax = -2 and ay = 0, so of
    // the four third-degree coefficients only y3 = ax³ = -8 remains.
    const std::array<double, 10> want{0, 0, 0, -8, -432, 0, -180, 1728, -864, 0};
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "coefficient " << i;
    EXPECT_NEAR(KRVImplicitValue(f, {2, 1.5}), 0, 1e-9);
    // f also tells the sides apart: at x = 2 the arch has y = 1.5, and f is positive below it
    // (1728 at y = 0) and negative above it (-784 at y = 2).
    EXPECT_NEAR(KRVImplicitValue(f, {2, 0}), 1728, 1e-9);
    EXPECT_NEAR(KRVImplicitValue(f, {2, 2}), -784, 1e-9);
}

TEST(BezierImplicit, EveryPointOfAGeneralCubicLiesOnItsImplicitCurve)
{
    const Curve s{{{0, 0}, {5, 10}, {15, -10}, {20, 3}}};
    const BOCoefficient f = KRVBezierImplicitCoefficients(s);
    // The cubic part is -(ay X - ax Y)³.
    const double ax = -0 + 15 - 45 + 20, ay = 0 + 30 + 30 + 3;
    // With ax = -10 and ay = 63 the expected values are x3 = -250047 and y3 = -1000.
    EXPECT_NEAR(f.x3, -ay * ay * ay, 1e-6);
    EXPECT_NEAR(f.y3, ax * ax * ax, 1e-6);
    // Coefficients this large make an absolute tolerance meaningless, so values on the curve are
    // measured against f at a point off it. The assertion below keeps that divisor away from zero.
    const double offCurve = std::abs(KRVImplicitValue(f, {10, 10}));
    ASSERT_GT(offCurve, 1);
    // Steps of 0.125 are exact in binary, so the loop reaches t = 1 itself and both end points are
    // tested.
    for (double t = 0; t <= 1; t += 0.125) {
        SCOPED_TRACE(t);
        const KRVPoint p{BOMath::xCoordinateFromBezierPointer(s, t),
                         BOMath::yCoordinateFromBezierPointer(s, t)};
        EXPECT_NEAR(KRVImplicitValue(f, p) / offCurve, 0, 1e-12);
        EXPECT_NEAR(KRVBezierInverseParameter(s, p), t, 1e-9);
    }
}

TEST(BezierImplicit, InversionGivesTheParameterOfAPointOnTheCurve)
{
    EXPECT_NEAR(KRVBezierInverseParameter(arch, {2, 1.5}), 0.5, 1e-12);
    EXPECT_NEAR(KRVBezierInverseParameter(arch, {0.90625, 1.125}), 0.25, 1e-12);
}

TEST(BezierImplicit, InversionFallsBackToTheSearchWhereTheFormulaHasNoAnswer)
{
    // Control points in a row with the end: det(P1, P2, P3) = 0.
    const Curve straight{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}};
    EXPECT_NEAR(KRVBezierInverseParameter(straight, {1.5, 1.5}), 0.5, 1e-6);
    // A line stored as a curve.
    const Curve line{{{0, 0}, {10, 0}, {10, 0}, {10, 0}}};
    // Here x = 10(1 - (1 - t)³), which is not even in t: 8.75 belongs to t = 0.5, not 0.875. The
    // check therefore maps t back to x through the curve.
    const double t = KRVBezierInverseParameter(line, {8.75, 0});
    EXPECT_NEAR(KRVCurveXAtParameter(line, t), 8.75, 1e-3);
}

TEST(BezierImplicit, LineThroughTheArchGivesTheCubicInTheLineParameter)
{
    const auto k =
        KRVImplicitLineCoefficients(KRVBezierImplicitCoefficients(arch), {2, -1}, {2, 3});
    // Coefficients run from s³ down to the constant. On this line x = 2 and y = 4s - 1, so the
    // first is y3 · 4³ = -8 · 64 = -512, and the last is f(2, -1) = 2420.
    EXPECT_NEAR(k[0], -512, 1e-9);
    EXPECT_NEAR(k[1], -2496, 1e-9);
    EXPECT_NEAR(k[2], -2112, 1e-9);
    EXPECT_NEAR(k[3], 2420, 1e-9);

    std::array<double, 3> roots{};
    const int n = KRVBezierLineCrossParameters(arch, roots, {2, -1}, {2, 3});
    ASSERT_EQ(n, 3);
    std::vector<double> sorted(roots.begin(), roots.end());
    std::sort(sorted.begin(), sorted.end());
    // The double root is where the extended cubic crosses itself: y = 4 · (-2.75) - 1 = -12,
    // reached at both t = -1 and t = 2. Roots are thus limited neither to the line's 0..1 nor to
    // the arch's, and callers must filter them. A double root is also more sensitive to rounding,
    // hence the wider tolerance.
    EXPECT_NEAR(sorted[0], -2.75, 1e-6);
    EXPECT_NEAR(sorted[1], -2.75, 1e-6);
    // This is the crossing with the arch proper: y = 4 · 0.625 - 1 = 1.5, its top.
    EXPECT_NEAR(sorted[2], 0.625, 1e-9);
}

TEST(BezierImplicit, ASmallLeadingCoefficientIsRefinedOnTheCurve)
{
    // A line almost along the arch's axis direction: the cubic in s has a leading coefficient
    // of -0.008, so the near-quadratic roots are taken and refined by Newton.
    const KRVPoint a{-0.5, 0.5}, b{4.5, 0.6};
    // Only y3 feeds the s³ term, since the other cubic coefficients are 0: -8 · 0.1³ = -0.008. The
    // s² term is near -10800, which puts the third root more than a million line lengths away, so
    // two are expected.
    EXPECT_NEAR(KRVImplicitLineCoefficients(KRVBezierImplicitCoefficients(arch), a, b)[0], -0.008,
                1e-12);
    std::array<double, 3> roots{};
    const int n = KRVBezierLineCrossParameters(arch, roots, a, b);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const KRVPoint p{a.x + roots[i] * (b.x - a.x), a.y + roots[i] * (b.y - a.y)};
        // Going from the point to a parameter and back to a point returns the same place only if
        // the root lies on the arch as well as on the line.
        const KRVPoint on = KRVCurvePointAtParameter(arch, KRVBezierInverseParameter(arch, p));
        EXPECT_NEAR(on.x, p.x, 1e-7);
        EXPECT_NEAR(on.y, p.y, 1e-7);
    }
}

TEST(BezierImplicit, NearQuadraticRootsComeFromTheTaylorPolynomial)
{
    std::array<double, 2> roots{};
    EXPECT_EQ(KRVNearQuadraticRoots(roots, 0.01, 1, -3, 2), 2);
    // These are approximations, not exact roots of 0.01t³ + t² - 3t + 2. They lie 0.456261 either
    // side of 1.467689, where the cubic's derivative is 0, as the second-degree expansion there
    // gives; the cubic itself is still about 0.00095 at the first one.
    EXPECT_NEAR(roots[0], 1.923950, 1e-6);
    EXPECT_NEAR(roots[1], 1.011427, 1e-6);
    // A leading coefficient of 0 leaves the quadratic itself: t² - 3t + 2.
    EXPECT_EQ(KRVNearQuadraticRoots(roots, 0, 1, -3, 2), 2);
    EXPECT_DOUBLE_EQ(roots[0], 2);
    EXPECT_DOUBLE_EQ(roots[1], 1);
}

TEST(BezierImplicit, ParallelTangentParameters)
{
    double first = -1, second = -1;
    const Curve s{{{0, 0}, {5, 10}, {15, -10}, {20, 0}}};
    // Direction (1, 0) asks where y' = 0. Here y' is proportional to 6t² - 6t + 1, giving 0.5 ±
    // 0.288675, the larger root first. The return value tells the cases apart: 1 for two roots, 0
    // for the single value, -1 for none.
    EXPECT_EQ(KRVBezierParallelTangentParameters(s, first, second, 1, 0), 1);
    EXPECT_NEAR(first, 0.788675, 1e-6);
    EXPECT_NEAR(second, 0.211325, 1e-6);

    // y' of the arch has no quadratic term: 0.5 stands in.
    first = second = -1;
    EXPECT_EQ(KRVBezierParallelTangentParameters(arch, first, second, 1, 0), 0);
    EXPECT_EQ(first, 0.5);
    EXPECT_EQ(second, -1);

    // x' of this curve is never 0.
    first = second = -7;
    EXPECT_EQ(KRVBezierParallelTangentParameters({{{0, 0}, {1, 0}, {1.5, 1}, {3, 0}}}, first,
                                                 second, 0, 1),
              -1);
    // With no answer the output keeps what the caller put there, so the return value has to be
    // checked before it is read.
    EXPECT_EQ(first, -7);
}

TEST(BezierImplicit, FootOfThePerpendicular)
{
    bool ok = false;
    // Straight above the top of the symmetric arch: met exactly at the first halving.
    EXPECT_EQ(KRVBezierFootParameter(arch, ok, {2, 5}), 0.5);
    EXPECT_TRUE(ok);
    const double t = KRVBezierFootParameter(arch, ok, {1, 3});
    EXPECT_TRUE(ok);
    EXPECT_GT(t, 0.1);
    EXPECT_LT(t, 0.5);
    // The foot is where the offset along the tangent vanishes, so the result is checked by that
    // property instead of by a precomputed parameter.
    EXPECT_NEAR(KRVBezierTangentOffset(arch, t, {1, 3}), 0, 1e-3);
    // Beyond the end the offset never changes sign: the bracket closes on 1.
    EXPECT_NEAR(KRVBezierFootParameter(arch, ok, {10, -3}), 1, 1e-5);
}

TEST(BezierImplicit, RootsForACoordinate)
{
    std::array<double, 3> out{};
    // 6t - 6t² = 1.5 reduces to (t - 0.5)² = 0, and the double root is counted twice. Only the
    // first two slots are filled, so only those are sorted.
    EXPECT_EQ(KRVBezierRootsForY(true, arch, out, 1.5), 2);
    std::sort(out.begin(), out.begin() + 2);
    EXPECT_NEAR(out[1], 0.5, 1e-6); // a double root: the top of the arch
    // With false the x is taken as running evenly from 0 to 10, so 2.5 gives 0.25. The cubic
    // through the same points would already be at x = 5.78 there.
    EXPECT_EQ(KRVBezierRootsForX(false, {{{0, 0}, {10, 0}, {10, 0}, {10, 0}}}, out, 2.5), 1);
    EXPECT_EQ(out[0], 0.25);
}

TEST(BezierImplicit, ProportionalCoefficientsMeanOneCurve)
{
    const Curve s{{{0, 0}, {5, 10}, {15, -10}, {20, 3}}};
    const Curve reversed{{s[3], s[2], s[1], s[0]}};
    // Reversing the points negates ax and ay, so x3 goes from -250047 to 250047. The comparison
    // has to accept a common factor of -1.
    EXPECT_TRUE(KRVCoefficientsProportional(KRVBezierImplicitCoefficients(s),
                                            KRVBezierImplicitCoefficients(reversed), 0.96, 1.042));

    // Arches with controls at equal height have x3 = 0; two that cross are different curves.
    const Curve up{{{0, 0}, {0, 5}, {10, 5}, {10, 0}}};
    const Curve across{{{-2, 1}, {3, 4}, {7, 4}, {12, 1}}};
    // A zero x3 on both sides gives no ratio, so the decision has to come from the other
    // coefficients. The assertions make sure the curves really exercise that case.
    ASSERT_EQ(KRVBezierImplicitCoefficients(up).x3, 0);
    ASSERT_EQ(KRVBezierImplicitCoefficients(across).x3, 0);
    EXPECT_FALSE(KRVCoefficientsProportional(KRVBezierImplicitCoefficients(up),
                                             KRVBezierImplicitCoefficients(across), 0.96, 1.042));
    const Curve upReversed{{up[3], up[2], up[1], up[0]}};
    EXPECT_TRUE(KRVCoefficientsProportional(
        KRVBezierImplicitCoefficients(up), KRVBezierImplicitCoefficients(upReversed), 0.96, 1.042));
}

TEST(BezierImplicit, FlatInY)
{
    // At x = 3 and 6 the chord has y = 1 and 2. Controls 0.005 off pass the 0.01 limit, while 1.02
    // in the next check is 0.02 off and fails.
    EXPECT_TRUE(KRVBezierIsFlatInY({{{0, 0}, {3, 1.005}, {6, 2.005}, {9, 3}}}, 0.01));
    EXPECT_FALSE(KRVBezierIsFlatInY({{{0, 0}, {3, 1.02}, {6, 2}, {9, 3}}}, 0.01));
    EXPECT_FALSE(KRVBezierIsFlatInY({{{0, 0}, {0, 1}, {0, 2}, {0, 3}}}, 0.01)); // vertical chord
}

TEST(BezierParameter, NewtonInOneCoordinate)
{
    bool ok = true;
    EXPECT_NEAR(KRVBezierParameterForY({{{0, 0}, {0, 1}, {0, 2}, {0, 3}}}, ok, 1.5, 0), 0.5, 1e-9);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(KRVBezierParameterForX(arch, ok, 2, 0.4), 0.5, 1e-9);
    EXPECT_TRUE(ok);
    // No point of the arch has y = 5: the search runs out and says so.
    EXPECT_EQ(KRVBezierParameterForY(arch, ok, 5, 0.5), 0);
    EXPECT_FALSE(ok);
}

TEST(LineParameters, InfiniteLinesCross)
{
    double s = 0, u = 0;
    EXPECT_TRUE(KRVInfiniteLinesCrossParameters(s, u, 4e-4, {0, 0}, {10, 0}, {5, -5}, {5, 5}));
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_FALSE(KRVInfiniteLinesCrossParameters(s, u, 4e-4, {0, 0}, {10, 0}, {0, 1}, {10, 1}));
    // Failure sets both outputs to -1, but infinite lines can truly cross at -1, so the return
    // value is what decides.
    EXPECT_EQ(s, -1);
    EXPECT_EQ(u, -1);
}

TEST(LineParameters, PointOnLineAndAngles)
{
    EXPECT_DOUBLE_EQ(KRVParameterOfPointOnLine({0, 0}, {10, 0}, {2.5, 0}), 0.25);
    // The plain ratio would be -0.1; a point before the start yields the marker -1 instead.
    EXPECT_EQ(KRVParameterOfPointOnLine({0, 0}, {10, 0}, {-1, 0}), -1);
    // The half turn is subtracted from 0 and added to -π/2, which keeps both results within -π..π.
    EXPECT_DOUBLE_EQ(KRVOppositeAngle(0), -KRVPi);
    EXPECT_DOUBLE_EQ(KRVOppositeAngle(-KRVPi / 2), KRVPi / 2);
    const KRVPoint p = KRVPointAtAngleFromPoint(KRVPi / 2, 10, {1, 2, 7});
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_DOUBLE_EQ(p.y, 12);
    EXPECT_EQ(p.z, 7);
}

// Degenerate and broken curves get the documented answers, never a crash or a value made
// from memory nothing wrote (the sanitizer run of this table checks the latter).
TEST(BezierImplicit, BadInputGivesTheDocumentedFallbacks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        Curve curve;
    };
    const Row rows[] = {
        {"all four points coincide", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}},
        {"coincident control points", {{{0, 0}, {2, 2}, {2, 2}, {4, 0}}}},
        {"a line of length 0 stored as a curve", {{{3, 3}, {3, 3}, {3, 3}, {3, 3}}}},
        {"a coordinate that is not a number", {{{0, 0}, {nan, 1}, {2, 1}, {3, 0}}}},
        {"an infinite coordinate", {{{0, 0}, {1, 1}, {2, 1}, {HUGE_VAL, 0}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BOCoefficient f = KRVBezierImplicitCoefficients(row.curve);
        (void)KRVImplicitValue(f, {1, 1});
        const double t = KRVBezierInverseParameter(row.curve, {1, 1});
        // NaN is an accepted answer for broken curves, and a finite one may fall somewhat outside
        // 0..1, so callers cannot assume a parameter on the piece.
        EXPECT_TRUE(std::isnan(t) || (t >= -1 && t <= 2)) << t;
        double first = -1, second = -1;
        const int kind = KRVBezierParallelTangentParameters(row.curve, first, second, 1, 0);
        EXPECT_TRUE(kind >= -1 && kind <= 1);
        std::array<double, 3> roots{};
        const int n = KRVBezierLineCrossParameters(row.curve, roots, {0, 0}, {4, 4});
        EXPECT_TRUE(n >= 0 && n <= 3);
        // A line of length 0 has no direction, yet the count must still fit the three slots of the
        // array.
        const int nl = KRVBezierLineCrossParameters(row.curve, roots, {2, 2}, {2, 2});
        EXPECT_TRUE(nl >= 0 && nl <= 3);
        bool ok = true;
        (void)KRVBezierFootParameter(row.curve, ok, {1, 1});
        EXPECT_TRUE(ok);
        // Coefficients must be proportional to themselves, with two exceptions: a NaN or infinity,
        // which makes the sum non-finite, and the listed coefficients all being 0, which leaves no
        // ratio to compare.
        EXPECT_TRUE(KRVCoefficientsProportional(f, f, 0.96, 1.042) ||
                    !std::isfinite(f.c + f.x + f.y + f.x2 + f.y2 + f.xy + f.x3 + f.y3) ||
                    (f.x3 == 0 && f.y3 == 0 && f.c == 0 && f.x == 0 && f.y == 0));
        EXPECT_EQ(KRVBezierRootsForX(true, row.curve, roots, nan), 0);
    }
    double s = 0, u = 0;
    EXPECT_FALSE(KRVInfiniteLinesCrossParameters(s, u, 4e-4, {0, 0}, {0, 0}, {5, -5}, {5, 5}));
    EXPECT_FALSE(KRVInfiniteLinesCrossParameters(s, u, 4e-4, {nan, 0}, {1, 0}, {5, -5}, {5, 5}));
    EXPECT_EQ(s, -1);
    // A line of length 0 has no parameter to give; the result is non-finite instead of -1, so a
    // test for -1 alone does not catch it.
    EXPECT_FALSE(std::isfinite(KRVParameterOfPointOnLine({1, 1}, {1, 1}, {2, 2})));
}

} // namespace
