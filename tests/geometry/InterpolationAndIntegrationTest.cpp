/*
 * Checks the numeric routines against problems with known answers: interpolation and fitting of a
 * cubic, initial and boundary value problems, and text input and output of vectors and matrices.
 * Vectors carry their own inclusive index bounds, and the routines differ in whether they start at
 * 0 or 1, so the tests build them with the low index each routine expects. Two tests run under a
 * German locale to prove that number text keeps the decimal point.
 */
#include "geometry/KRVDifferentialEquations.h"
#include "geometry/KRVInterpolation.h"
#include "geometry/KRVNumericConsole.h"
#include "geometry/KRVNumericTestFunctions.h"

#include "support/GermanLocale.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

KRVDoubleVector vectorOf(int low, const std::vector<double>& values)
{
    // Both bounds are inclusive: three values from low 1 give indices 1 to 3.
    KRVDoubleVector v(low, low + static_cast<int>(values.size()) - 1);
    for (std::size_t i = 0; i < values.size(); ++i)
        v[low + static_cast<int>(i)] = values[i];
    return v;
}

constexpr double cubic(double t)
{
    return 2 * t * t * t - t * t + 3 * t - 5;
}

TEST(Interpolation, LagrangeAndNewtonReproduceACubic)
{
    const std::vector<double> xs{-1, 0.5, 2, 3};
    std::vector<double> ys;
    for (double x : xs)
        ys.push_back(cubic(x));
    // Lagrange is given the first and last index, here 1 and 4, whereas Newton starts at index 0
    // and is given the last index 3. The same four points therefore need two sets of vectors.
    const KRVDoubleVector x0 = vectorOf(0, xs), y0 = vectorOf(0, ys);
    const KRVDoubleVector x1 = vectorOf(1, xs), y1 = vectorOf(1, ys);
    for (double t : {-2.0, 0.5, 1.25, 4.0}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(KRVInterpolateLagrange(x1, y1, 1, 4, t), cubic(t), 1e-10);
        EXPECT_NEAR(KRVInterpolateNewton(x0, y0, 3, t), cubic(t), 1e-10);
    }
    // A sub-range interpolates only its own points: the line through the middle two.
    EXPECT_NEAR(KRVInterpolateLagrange(x1, y1, 2, 3, 1.25), (ys[1] + ys[2]) / 2, 1e-12);
}

TEST(FitCubicLeastSquares, RecoversAnExactCubicAndWritesItInTheCLocale)
{
    // German writes a decimal comma. The guard and the stream's own locale are both set to it, so
    // the expected points in the text show that neither reaches the output.
    const tralm::test::GermanLocale german;
    const std::vector<double> xs{-2, -1, 0, 1, 2, 3};
    std::vector<double> ys;
    for (double x : xs)
        ys.push_back(cubic(x));
    QString text;
    QTextStream out(&text);
    out.setLocale(QLocale(QLocale::German));
    const KRVDoubleVector c = KRVFitCubicLeastSquares(vectorOf(1, xs), vectorOf(1, ys), out);
    out.flush();
    // Coefficients are stored by rising power from index 1, so c[k] belongs to x^(k - 1), but the
    // text prints the highest power first. Six points on an exact cubic leave no residual, so the
    // fit must return the cubic itself.
    EXPECT_NEAR(c[1], -5, 1e-9);
    EXPECT_NEAR(c[2], 3, 1e-9);
    EXPECT_NEAR(c[3], -1, 1e-9);
    EXPECT_NEAR(c[4], 2, 1e-9);
    EXPECT_EQ(text.toStdString(),
              "Least-squares cubic: y =\n+  2.00 x^3 + -1.00 x^2 +  3.00 x^1 + -5.00 x^0 \n");
}

// The result is the amount to add to y, not the new y: Heun averages its slopes 1 and 3 to an
// increment of 2, which would take y from 1 to 3.
TEST(InitialValueProblems, SingleStepsGiveTheirIncrement)
{
    // y' = x + y from (0, 1) with h = 1.
    EXPECT_EQ(KRVIntegrateEuler(1, KRVTestSum, 0, 1, 0, 1), 1);
    // Heun: k1 = 1, k2 = f(1, 2) = 3.
    EXPECT_EQ(KRVIntegrateHeun(1, KRVTestSum, 0, 1, 0, 1), 2);
    EXPECT_EQ(KRVIntegrateEuler(0, KRVTestSum, 0, 1, 0, 1), 0);
}

TEST(InitialValueProblems, HigherOrderMethodsFollowTheExactSolution)
{
    // y' = x + y, y(0) = 1 has y = 2eˣ - x - 1.
    const auto exact = [](double x) { return 2 * std::exp(x) - x - 1; };
    const int n = 20;
    KRVDoubleVector rk(0, n);
    // Runge-Kutta fills the caller's vector and returns a reference to that same object, so the
    // vector must outlive the use of the result. Adams returns a vector with the bounds 0 to n.
    KRVDoubleVector& answered = KRVIntegrateRungeKutta(rk, n, KRVTestSum, 1, 0, 1);
    EXPECT_EQ(&answered, &rk);
    const KRVDoubleVector adams = KRVIntegrateAdams(n, 5, KRVTestSum, 1, 0, 1, 1e-12);
    ASSERT_EQ(adams.low(), 0);
    ASSERT_EQ(adams.high(), n);
    for (int i = 0; i <= n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rk[i], exact(i / 20.0), 1e-6);
        EXPECT_NEAR(adams[i], exact(i / 20.0), 1e-5);
    }
    // Euler is first order: its error is far larger.
    double y = 1;
    // Each increment must be added before the next call, which starts from the new y. Twenty steps
    // of 0.05 reach 2 * 1.05^20 - 2, about 3.31, against the exact 3.44.
    for (int i = 0; i < n; ++i)
        y += KRVIntegrateEuler(1, KRVTestSum, i / 20.0, y, 0, 0.05);
    EXPECT_GT(std::abs(y - exact(1)), 1e-2);
}

TEST(BoundaryValueProblem, FiniteDifferencesAreExactForAQuadratic)
{
    // -y'' = 2 with y(0) = 1, y(2) = 3 has y = -x² + 3x + 1.
    const int n = 4;
    // The vector holds just the interior nodes 1 to n - 1; the boundary values 1 and 3 are passed
    // as arguments.
    KRVDoubleVector v(1, n - 1);
    KRVSolveBoundaryValueProblem(
        v, n, [](double) { return 2.0; }, 0, 2, 1, 3);
    // The step is 0.5, so the nodes hold 2.25, 3 and 3.25. At the first, (1 - 2 * 2.25 + 3) / 0.25
    // = -2, just as the equation asks: second differences have no error on a quadratic.
    for (int i = 1; i < n; ++i) {
        const double x = i * 0.5;
        EXPECT_NEAR(v[i], -x * x + 3 * x + 1, 1e-12);
    }
}

TEST(NumericConsole, ReadsAndEchoesInTheCLocale)
{
    const tralm::test::GermanLocale german;
    QString input = "1 2.5 -3\n4 5 6\n7 8 9e0\n10 11 12";
    QTextStream in(&input);
    QString text;
    QTextStream out(&text);
    KRVDoubleMatrix m(1, 3, 1, 3);
    // Both reads share one stream, so the order matters: the matrix takes the first nine numbers
    // and the vector continues with 10. Line breaks only separate tokens.
    EXPECT_TRUE(KRVReadAndPrintMatrix3(m, 'A', in, out));
    KRVDoubleVector v(1, 3);
    EXPECT_TRUE(KRVReadAndPrintVector3(v, 'b', in, out));
    out.flush();
    EXPECT_EQ(m[1][2], 2.5);
    EXPECT_EQ(m[3][3], 9);
    EXPECT_EQ(v[3], 12);
    EXPECT_EQ(text.toStdString(), "Matrix A:\n"
                                  " 1.00\t 2.50\t-3.00\t\n"
                                  " 4.00\t 5.00\t 6.00\t\n"
                                  " 7.00\t 8.00\t 9.00\t\n"
                                  "Vector b:\n"
                                  "10.00\t11.00\t12.00\t\n");
}

TEST(NumericConsole, StopsAtTheFirstTokenThatIsNoNumber)
{
    struct Row {
        const char* name;
        const char* input;
    } rows[] = {{"junk", "1 x 3"}, {"trailing junk", "1 2abc 3"}, {"too few", "1"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString input = row.input;
        QTextStream in(&input);
        // The -1 filling shows which elements were written. The number read before the failure
        // stays stored, and a token such as 2abc is refused whole instead of being read as 2.
        KRVDoubleVector v = vectorOf(1, {-1, -1, -1});
        EXPECT_FALSE(KRVReadVector(v, 1, 3, in));
        EXPECT_EQ(v[1], 1);
        EXPECT_EQ(v[2], -1);
        EXPECT_EQ(v[3], -1);
    }
}

} // namespace
