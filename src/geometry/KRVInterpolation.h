#pragma once

#include "geometry/KRVNumericArrays.h"

class QTextStream;

// Polynomials through or near sample points.

// The Lagrange polynomial through (x[i], y[i]), i = first … last, at t.
double KRVInterpolateLagrange(const KRVDoubleVector& x, const KRVDoubleVector& y, int first,
                              int last, double t);
// The same polynomial by Newton's divided differences, through the n + 1 points
// x[0 … n], y[0 … n].
double KRVInterpolateNewton(const KRVDoubleVector& x, const KRVDoubleVector& y, int n, double t);

// The least-squares cubic through the six points x[1 … 6], y[1 … 6] by its normal equations.
// Writes "Least-squares cubic: y =" and a line of "+ %5.2f x^%d " terms from x^3 down to x^0
// to out, and answers the coefficients: [1 … 4] those of x^0 … x^3.
KRVDoubleVector KRVFitCubicLeastSquares(const KRVDoubleVector& x, const KRVDoubleVector& y,
                                        QTextStream& out);
