#pragma once

#include <cfloat>
#include <climits>

// The named constants of the geometry layer. Values that stored files and callers
// rely on are kept exactly, including the single-precision ones.

// "No index" answer of every finder.
inline constexpr long KRVNotFound = LONG_MAX;

inline constexpr double KRVPi = 3.141592653589793;
inline constexpr double KRVDegreesPerRadian = 57.29577951308232;

// mm: the ordinary point equality, and the test every consumer applies to the no-point value.
inline constexpr double KRVPointTolerance = 1e-5;
// mm: below this a line counts as vertical or horizontal when its angle is taken.
inline constexpr double KRVAxisTolerance = 1e-5;
// Determinants below this count as parallel lines (absolute, not scaled by length).
inline constexpr double KRVParallelTolerance = DBL_EPSILON;
inline constexpr double KRVDoubleEpsilon = DBL_EPSILON;
inline constexpr float KRVFloatEpsilon = FLT_EPSILON;
// mm, single precision on purpose: widened it is 0.0010000000474974513.
inline constexpr float KRVSingleMillimetre = 0.001f;
// mm: diagonals of four points that form a rectangle may differ by less than this.
inline constexpr double KRVRectangleDiagonalTolerance = 0.001;
// mm²: below this the first product of a line-start test falls back to the y axis.
inline constexpr double KRVLineStartTolerance = 0.1;
// Scale of the tolerance of the squared cross product in the plain collinearity test.
inline constexpr double KRVCollinearScale = 1e-9;
// mm: length of the helper segment that turns a point and an angle into a line.
inline constexpr double KRVHelperLineLength = 100;

// The no-point coordinates: one unit in the last place below 1e54 (never 1e54 itself),
// and 2^63 for the platform-point crossing functions.
inline constexpr double KRVNoPointCoordinate = 9.999999999999999e53;
inline constexpr double KRVNoNSPointCoordinate = 9223372036854775808.0;
static_assert(KRVNoPointCoordinate < 1e54);

// A root of the closed-form cubic counts as real when the imaginary parts that make it up
// cancel to below this (absolute, strict); so does the equality of its two complex roots.
inline constexpr double KRVCubicRealRootTolerance = 4e-7;
