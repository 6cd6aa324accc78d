#pragma once

// Both boolean engines against a polygon clipping library: every operation on every pair of
// a family, the areas compared and every result ring checked (simple, not crossing another,
// outlines clockwise and holes counter-clockwise as the result builder nests them). Curved
// pairs are compared flattened finely, within the flattening's error.

#include "DifferentialShapes.h"

#include <string>
#include <vector>

namespace differential {

enum class Engine { GB, BO };

// Every fault found on the pairs: which pair, engine and operation, what was wrong, and the
// pair as a table row (or how to make it again, when it is long).
std::vector<std::string> comparePolygons(Engine engine, const std::vector<PolygonPair>& pairs);
std::vector<std::string> compareCurves(Engine engine, const std::vector<CurvePair>& pairs);

} // namespace differential
