#pragma once

#include "geometry/KRVPoint.h"

#include <span>

// Two-dimensional Newton refinement of a crossing from a pair of start parameters. Curve
// parameters are plain, ellipse parameters in turns (see KRVEllipseEvaluation.h); a line
// runs through two points with its parameter 0 at the first and 1 at the second.
//
// Each step solves the 2 × 2 system J · step = -F by Gauss elimination; the steps of an
// ellipse angle are radians and are divided by 2 pi before they move a turn parameter. The
// search ends when |step1| + |step2| (radians for angles) is at most 1e-8: true with the
// refined pair. It fails, with the pair set to (-1, -1), when maxSteps steps have been taken
// (also when the last of them was small enough, so maxSteps 1 always fails) and when a step
// is not a number (a singular Jacobian: parallel tangents).

// B(u) = a + v (b - a); uv = (u on the curve, v on the line).
bool KRVCurveLineCrossNewton(std::span<const KRVPoint, 4> curve, std::span<double, 2> uv,
                             unsigned long maxSteps, KRVPoint a, KRVPoint b);
// B1(t1) = B2(t2).
bool KRVCurveCurveCrossNewton(std::span<const KRVPoint, 4> c1, std::span<const KRVPoint, 4> c2,
                              double& t1, double& t2, unsigned long maxSteps);
// B(t) = E(u); tu = (t on the curve, u on the ellipse).
bool KRVCurveEllipseCrossNewton(std::span<const KRVPoint, 4> curve, std::span<double, 2> tu,
                                unsigned long maxSteps, double a, double b, double rotation,
                                KRVPoint center);
// E(u) = p1 + v (p2 - p1); uv = (u on the ellipse, v on the line).
bool KRVEllipseLineCrossNewton(std::span<double, 2> uv, unsigned long maxSteps, double a, double b,
                               double rotation, KRVPoint center, KRVPoint p1, KRVPoint p2);
// E1(u) = E2(v).
bool KRVEllipseEllipseCrossNewton(std::span<double, 2> uv, unsigned long maxSteps, double a1,
                                  double b1, double rotation1, double a2, double b2,
                                  double rotation2, KRVPoint center1, KRVPoint center2);
