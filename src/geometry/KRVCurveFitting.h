#pragma once

#include "geometry/KRVPoint.h"

#include <span>

// The two constructions the curve offset is built on: one cubic fitted to sampled offset
// points along the end directions of a guide curve, and the pieces that join two offset ends
// around a corner.

// Fits the cubic result[0 … 3] to the samples, which it starts and ends on: the controls lie
// along the guide's end directions (c1 - p0 and c2 - p3), at the distances that make the mean
// of the fitted curve's points at the parameters i / (count - 1) equal the mean of the
// samples. Answers the largest distance between a sample and the fitted curve at its
// parameter; the caller splits the guide where that is too large.
//
// A guide control within 1e-5 of its end point is first replaced in curve (the caller sees
// it) by the guide's point at t = 0.05 or 0.95. When the two end directions are parallel
// (a straight guide, a U-turn, or just two samples) the samples fix only one combination of
// the two distances; of those the pair nearest to a third of the chord |last - first| each is
// taken. No samples leave the guide in result and answer 0.
double KRVFitCurveToPoints(std::span<KRVPoint, 4> curve, std::span<const KRVPoint> points,
                           std::span<KRVPoint, 4> result);

inline constexpr unsigned long KRVMiterCorner = 0;
inline constexpr unsigned long KRVRoundCorner = 1;
inline constexpr unsigned long KRVBevelCorner = 2;

// The pieces from start to end around a corner of an offset on the left side (leftSide) or
// the right side, start and end being the offset ends and center the corner of the original:
// - bevel: the controls of one straight cubic into result[0 … 1], each 0.33 of the chord
//   from its end;
// - round: the controls of the arc of the given radius about center into result[0 … 1],
//   4/3 tan(sweep / 4) radius along the tangents;
// - miter: the two straight cubics start, result[0], result[1], X and X, result[3], result[4],
//   end into result[0 … 4], X = result[2] being where the tangents at start and end cross and
//   the controls 0.33 |X - start| from their ends. Tangents that do not cross (a reversal or
//   no turn) make both pieces straight halves of the chord, X its middle.
// Any other type writes nothing. Answers false only when result is too short for the type
// (2 points, or 5 for a miter), and then writes nothing.
bool KRVMakeOffsetCornerCurve(std::span<KRVPoint> result, unsigned long cornerType, bool leftSide,
                              double radius, KRVPoint center, KRVPoint start, KRVPoint end);
