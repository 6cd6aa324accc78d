#pragma once

// The operands of the differential test of the boolean engines: seeded pairs of polygons and
// of curved shapes in the families that have broken engines before (convex, concave, wavy
// with growing waves, with holes, on a coarse grid so that edges and vertices are shared,
// identical, touching at a point or along an edge, with vertices closer than the point
// tolerance), each pair named so that a failure says how to make it again.

#include "geometry/KRVPoint.h"

#include <string>
#include <vector>

namespace differential {

// Section coordinates, y up. An operand's outline runs clockwise, its holes counter-clockwise.
using Ring = std::vector<KRVPoint>;
// The outline, then the holes.
using Operand = std::vector<Ring>;

struct PolygonPair {
    std::string name;
    Operand a, b;
    // Vertices of one lie closer to the other's than the engines' point tolerance: the
    // answer may move by that tolerance along the outlines, never by whole pieces.
    bool nearCoincident = false;
    // The engines cannot decide every meeting of this pair yet: an operation may report that
    // it failed, but an answer it gives has to be right.
    bool mayFail = false;
};

// A smooth anchor of a closed curve ring: the handle in, the point, the handle out.
struct CurveAnchor {
    KRVPoint in, p, out;
};
using CurveRing = std::vector<CurveAnchor>;
using CurveOperand = std::vector<CurveRing>;

struct CurvePair {
    std::string name;
    CurveOperand a, b;
    // An anchor of one lies so near the other's cubic that it is taken to lie on it: the
    // answer may move by that distance along the outlines, and its rings pinch there.
    bool nearCoincident = false;
};

std::vector<PolygonPair> convexPairs();
std::vector<PolygonPair> concavePairs();
// Wavy circles of 100 to 20,000 vertices with a wave every 50 vertices, the crossings
// growing with the size.
std::vector<PolygonPair> wavyPairs();
// The benchmark's wavy circles with a wave every 50 vertices at 20,000 vertices, where
// crossings come a grid step or two from the vertices.
std::vector<PolygonPair> benchmarkWavyPairs();
std::vector<PolygonPair> holedPairs();
// Rectangles and L shapes on a coarse integer grid: shared edges, shared vertices, and
// edges lying along each other in part.
std::vector<PolygonPair> gridPairs();
// Random stars with every corner on a whole unit, beside another such star, the same star
// turned a quarter about a whole point, or the same star with a few corners moved a unit:
// corners on corners, on edges and on inward corners, edges along each other. An engine may
// fail there, but not answer wrongly.
std::vector<PolygonPair> coarseStarPairs();
std::vector<PolygonPair> identicalPairs();
std::vector<PolygonPair> pointTouchPairs();
std::vector<PolygonPair> edgeTouchPairs();
std::vector<PolygonPair> nearCoincidentPairs();
// A star and the same star moved a little.
std::vector<PolygonPair> shiftedStarPairs();
// Stars of many corners and the same star moved five point tolerances: an engine may fail
// there, but not answer wrongly.
std::vector<PolygonPair> closelyShiftedStarPairs();
// Circles of equal size and vertex count, the second moved along x (and turned a little),
// whose vertices lie a few point tolerances from each other beside the crossings: a vertex
// of each lies within the tolerance of the other's side.
std::vector<PolygonPair> closeVertexCirclePairs();
// Pairs of the same kind whose outlines cross at shallow angles with vertices of each within
// the tolerance of the other over several pieces: where an engine cannot tell every crossing
// from a touch, it reports a failure rather than an outline that leaves out or doubles a part.
std::vector<PolygonPair> shallowCrossingCirclePairs();

// Circles of four cubics: overlapping, touching from outside and from inside, concentric,
// identical.
std::vector<CurvePair> curveCirclePairs();
// Wavy closed splines of 24 to 400 smooth anchors.
std::vector<CurvePair> wavySplinePairs();

} // namespace differential
