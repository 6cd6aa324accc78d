/*
 * Evaluates or fits polynomials from sampled x and y vectors. Both interpolations divide by
 * differences of x values, so the x values they use must be distinct. The fit sums up its normal
 * equations, solves them, prints the result and then returns it.
 */
#include "geometry/KRVInterpolation.h"

#include "geometry/KRVLinearSolvers.h"
#include "platform/NumberText.h"

#include <QTextStream>

#include <cmath>

double KRVInterpolateLagrange(const KRVDoubleVector& x, const KRVDoubleVector& y, int first,
                              int last, double t)
{
    Q_ASSERT(x.covers(first, last) && y.covers(first, last));
    double sum = 0;
    for (int i = first; i <= last; ++i) {
        // Each other node adds a factor that is 0 at that node and 1 at x[i]. Through (0, 1) and
        // (2, 5) at t = 1 the terms are 0.5 and 2.5, so the sum is 3.
        double product = y[i];
        for (int j = first; j <= last; ++j)
            if (j != i)
                product *= (t - x[j]) / (x[i] - x[j]);
        sum += product;
    }
    return sum;
}

double KRVInterpolateNewton(const KRVDoubleVector& x, const KRVDoubleVector& y, int n, double t)
{
    if (n < 0)
        return 0;
    Q_ASSERT(x.covers(0, n) && y.covers(0, n));
    KRVDoubleMatrix d(0, n, 0, n);
    for (int i = 0; i <= n; ++i)
        d[i][0] = y[i];
    // Column j needs column j - 1 complete. Values 1, 3, 9 at x = 0, 1, 2 give 2, 6 and then 2; at
    // t = 3 the sum is 1 + 6 + 12 = 19.
    for (int j = 1; j <= n; ++j)
        for (int k = 0; k <= n - j; ++k)
            d[k][j] = (d[k + 1][j - 1] - d[k][j - 1]) / (x[k + j] - x[k]);
    double sum = y[0];
    for (int j = 1; j <= n; ++j) {
        double product = d[0][j];
        for (int k = 0; k < j; ++k)
            product *= t - x[k];
        sum += product;
    }
    return sum;
}

KRVDoubleVector KRVFitCubicLeastSquares(const KRVDoubleVector& x, const KRVDoubleVector& y,
                                        QTextStream& out)
{
    Q_ASSERT(x.covers(1, 6) && y.covers(1, 6));
    KRVDoubleMatrix normal(1, 4, 1, 4);
    KRVDoubleVector coefficients(1, 4);
    // Index 1 stands for power 0, hence the exponents j + k - 2 and j - 1.
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 4; ++j) {
            for (int k = 1; k <= 4; ++k)
                normal[j][k] += std::pow(x[i], j + k - 2);
            coefficients[j] += std::pow(x[i], j - 1) * y[i];
        }
    }
    // coefficients enters as the right side and leaves as the solution, so printing must come
    // after this call.
    KRVSolveLinearSystem(normal, coefficients, 4);
    out << "Least-squares cubic: y =\n";
    for (int power = 3; power >= 0; --power)
        out << "+ " << pf::formatFixed(coefficients[power + 1], 2).rightJustified(5) << " x^"
            << power << ' ';
    out << '\n';
    return coefficients;
}
