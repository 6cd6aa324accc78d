/*
 * Steps slope functions across an interval with a fixed step, and solves a two-point problem as
 * one linear system. Euler and Heun carry only a running x and y, while Runge–Kutta fills a whole
 * vector that the Adams method then takes as its starting values.
 */
#include "geometry/KRVDifferentialEquations.h"

#include "geometry/KRVLinearSolvers.h"

#include <cmath>

double KRVIntegrateEuler(int n, KRVSlopeFunction f, double x, double y, double x0, double x1)
{
    // For n = 0 the quotient is not finite, but the loop does not run and h goes unused.
    const double h = (x1 - x0) / n;
    double increment = 0;
    for (int i = 0; i < n; ++i) {
        // The slope belongs to the old x and y, so both advance afterwards. For f = y, y = 1 and h
        // = 0.5, two steps give increments 0.5 and 0.75, and 0.75 is answered.
        increment = h * f(x, y);
        y += increment;
        x += h;
    }
    return increment;
}

double KRVIntegrateHeun(int n, KRVSlopeFunction f, double x, double y, double x0, double x1)
{
    const double h = (x1 - x0) / n;
    double increment = 0;
    for (int i = 0; i < n; ++i) {
        const double k1 = f(x, y);
        // x moves first because k2 is the slope at the end of the step; y must still hold its
        // start value there.
        x += h;
        const double k2 = f(x, y + h * k1);
        increment = h * (k1 + k2) / 2;
        y += increment;
    }
    return increment;
}

KRVDoubleVector& KRVIntegrateRungeKutta(KRVDoubleVector& out, int n, KRVSlopeFunction f, double y0,
                                        double x0, double x1)
{
    Q_ASSERT(out.covers(0, n < 0 ? 0 : n));
    const double h = (x1 - x0) / n;
    out[0] = y0;
    for (int i = 0; i < n; ++i) {
        // Computing x from the index keeps rounding from adding up over the steps.
        const double x = x0 + i * h, y = out[i];
        const double k1 = f(x, y);
        const double k2 = f(x + h / 2, y + h / 2 * k1);
        const double k3 = f(x + h / 2, y + h / 2 * k2);
        const double k4 = f(x + h, y + h * k3);
        out[i + 1] = y + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    }
    return out;
}

KRVDoubleVector KRVIntegrateAdams(int n, int iterations, KRVSlopeFunction f, double y0, double x0,
                                  double x1, double tolerance)
{
    KRVDoubleVector y(0, n < 0 ? 0 : n);
    KRVIntegrateRungeKutta(y, n, f, y0, x0, x1);
    // Indexes 0 to 3 stay Runge–Kutta values, so fewer than four steps leave nothing to correct.
    if (n < 4)
        return y;
    const double h = (x1 - x0) / n;
    KRVDoubleVector slopes(0, n);
    for (int i = 0; i <= 3; ++i)
        slopes[i] = f(x0 + i * h, y[i]);
    for (int i = 3; i < n; ++i) {
        const double next = x0 + (i + 1) * h;
        double value =
            y[i] +
            h / 24 * (55 * slopes[i] - 59 * slopes[i - 1] + 37 * slopes[i - 2] - 9 * slopes[i - 3]);
        for (int k = 0; k <= iterations; ++k) {
            const double corrected =
                y[i] +
                h / 24 * (9 * f(next, value) + 19 * slopes[i] - 5 * slopes[i - 1] + slopes[i - 2]);
            const bool settled = std::abs(corrected - value) < tolerance;
            value = corrected;
            if (settled)
                break;
        }
        y[i + 1] = value;
        // The next step reads this as slopes[i], so it is taken from the final corrected value.
        slopes[i + 1] = f(next, value);
    }
    return y;
}

KRVDoubleVector& KRVSolveBoundaryValueProblem(KRVDoubleVector& v, int n, KRVSourceFunction f,
                                              double a, double b, double ya, double yb)
{
    if (n < 2)
        return v;
    Q_ASSERT(v.covers(1, n - 1));
    const double h = (b - a) / n;
    KRVDoubleMatrix m(1, n - 1, 1, n - 1);
    for (int i = 1; i <= n - 1; ++i) {
        m[i][i] = 2;
        if (i > 1)
            m[i][i - 1] = -1;
        if (i < n - 1)
            m[i][i + 1] = -1;
        v[i] = h * h * f(a + i * h);
    }
    // The outer neighbours of the first and last rows are known, so they move to the right side.
    // With n = 2, f = 0, ya = 1 and yb = 3, the single row 2 v[1] = 4 gives 2.
    v[1] += ya;
    v[n - 1] += yb;
    KRVDecomposeLDL(m, n - 1);
    KRVSolveLDL(m, v, n - 1);
    return v;
}
