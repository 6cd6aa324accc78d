#pragma once

#include "geometry/KRVPoint.h"

#include <span>

// Crossings of straight pieces, as the outline boolean engine finds them.

// Below this sine of the angle between them two pieces count as parallel. A test on the bare
// cross product (an area) would call every pair of short pieces parallel: the sides of a
// finely flattened circle would never cross anything.
inline constexpr double KRVParallelSineTolerance = 1e-9;

// The parameters s on a1 → a2 and w on b1 → b2 of the crossing of the two lines, each
// within 1e-6 of 0 or 1 snapped to it. Parallel (|cross| below sineTolerance · |a| · |b|, a
// piece without length included): out = (-1, -1) and false. Otherwise out = (s, w) and true
// when both lie in [0, 1].
bool KRVLineSegmentsCrossParameters(std::span<double, 2> out, double sineTolerance, KRVPoint a1,
                                    KRVPoint a2, KRVPoint b1, KRVPoint b2) noexcept;

// Whether the line a1 → a2 crosses the chord of the cubic from t to t + 0.05. The chord's
// parameter must lie in [0, 1]; the line's may stick out by less than 0.005 at either end.
// out[0] becomes the estimate t + 0.05 · w on the curve, out[1] the parameter on the line.
bool KRVCrossLineWithBezierChord(std::span<const KRVPoint, 4> curve, std::span<double, 2> out,
                                 double t, KRVPoint a1, KRVPoint a2) noexcept;
