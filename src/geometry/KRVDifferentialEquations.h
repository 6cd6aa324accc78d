#pragma once

#include "geometry/KRVNumericArrays.h"

// Initial value problems y' = f(x, y) on [x0, x1] in n steps of h = (x1 - x0) / n, and the
// boundary value problem -y'' = f(x) by finite differences.

using KRVSlopeFunction = double (*)(double x, double y);
using KRVSourceFunction = double (*)(double x);

// n Euler steps y += h f(x, y), x += h from (x, y), with h taken from x0 and x1. Answers the
// last increment h f(x, y); no step (n < 1) answers 0.
double KRVIntegrateEuler(int n, KRVSlopeFunction f, double x, double y, double x0, double x1);
// n Heun steps: k1 = f(x, y), x += h, k2 = f(x, y + h k1), y += h (k1 + k2) / 2. Answers the
// last increment h (k1 + k2) / 2; no step answers 0.
double KRVIntegrateHeun(int n, KRVSlopeFunction f, double x, double y, double x0, double x1);
// Classical fourth-order Runge–Kutta: out[0] = y0 and out[i + 1] from out[i] at x0 + i h.
// out must cover 0 … n. Answers out.
KRVDoubleVector& KRVIntegrateRungeKutta(KRVDoubleVector& out, int n, KRVSlopeFunction f, double y0,
                                        double x0, double x1);
// Adams–Bashforth–Moulton of fourth order: the values [0 … n] of Runge–Kutta, replaced from
// index 4 on by the predictor (55, -59, 37, -9) / 24 and the corrector (9, 19, -5, 1) / 24.
// The corrector is repeated until two successive values differ by less than tolerance, at
// most iterations + 1 times.
KRVDoubleVector KRVIntegrateAdams(int n, int iterations, KRVSlopeFunction f, double y0, double x0,
                                  double x1, double tolerance);
// -y'' = f on [a, b] with y(a) = ya and y(b) = yb: v[1 … n - 1] receives y at a + i h,
// h = (b - a) / n, from the tridiagonal (2 on the diagonal, -1 beside it) system solved by
// KRVDecomposeLDL and KRVSolveLDL. v must cover 1 … n - 1; n < 2 leaves v alone. Answers v.
KRVDoubleVector& KRVSolveBoundaryValueProblem(KRVDoubleVector& v, int n, KRVSourceFunction f,
                                              double a, double b, double ya, double yb);
