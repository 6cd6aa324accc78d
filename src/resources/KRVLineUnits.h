#pragma once

// Paper lengths of line resources: line widths are kept in millimetres and dash lengths in
// points, and each side converts with these factors (72 / 25.4 and 25.4 / 72, rounded as the
// stored documents were written with them).
inline constexpr double KRVPointsPerMillimetre = 2.83464566929132;
inline constexpr double KRVMillimetresPerPoint = 0.35277777777778;
