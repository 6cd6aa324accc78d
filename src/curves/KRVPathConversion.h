#pragma once

#include "platform/BezierPath.h"

#include <QVariantList>

#include <memory>

class KRVCurves;
class KRVVertexes;

// Turning a platform path into points, a point list or an anchor list, flattened with a
// chosen flatness or taken element by element. Points made from path coordinates have z 0.
// The new lists have no shape, so building them registers nothing for undo. An empty path
// gives an empty array, or an empty open list.
//
// The flattening conversions set the class-wide default flatness of pf::BezierPath to the
// given flatness for the one flattening call and put the remembered value back before they
// read the flattened copy; main thread only. A flatness that is not a positive finite
// number is refused by the path (with a warning), which then flattens with the default.

// The element points without flattening, boxed: a move's and a line's point, a curve's
// control 1, control 2 and end point, and the first point again for a close.
QVariantList KRVConversionToPoints(const pf::BezierPath& path);

// The points of the flattened path, boxed: moves and lines add their point, a close the
// first point. The points stop at the first line that returns exactly to the first point.
QVariantList KRVConversionToPointsWithFlatness(const pf::BezierPath& path, double flatness);

// The flattened path as a point list without the points that lie on straight runs (within a
// tolerance that grows with the flatness: the squared cross product below flatness × 1e-9),
// starting at the path's first point. A close, or a line that returns exactly to the first
// point, closes the list, which then does not repeat its first point, and ends the reading.
// Built for paths of one subpath: a later move adds its point and starts a new straight
// run there, after the point pending from the run before.
std::shared_ptr<KRVVertexes> KRVConversionToVertexesWithFlatness(const pf::BezierPath& path,
                                                                 double flatness);

// The element points without flattening as a point list, for paths of straight pieces: the
// first move's point, each line's point, a curve's three points. A move or a line exactly
// onto the first point closes the list and ends the reading; a close closes it and reading
// goes on; any later move is passed over.
std::shared_ptr<KRVVertexes>
KRVConversionToVertexesOfCompositeCurvePath(const pf::BezierPath& path);

// The path as Bezier anchors, without flattening. A point within 0.01 (single precision) of
// the first point closes the outline: a line onto it sets isPathClosed, a curve onto it
// joins the first anchor through its control points and sets isSmoothEnd (not isPathClosed).
// Either ends the reading; a close sets isPathClosed and reading goes on. A move near the
// last point seen, or as the last element, is passed over. An anchor between two curves
// becomes a break unless its point lies on the straight segment between its control points.
std::shared_ptr<KRVCurves> KRVConversionToCurvesOfCompositeCurvePath(const pf::BezierPath& path);
