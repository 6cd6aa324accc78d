#pragma once

#include <QString>

#include <optional>

class KRVShape;
namespace pf {
class BezierPath;
}

// The text form in which a shape goes to the external boolean tool: an x text and a y text of
// the same layout, "{x} {y};". Each text holds the subpaths separated by ","; a subpath is
// "(" its first coordinate, then per segment "," and either the end coordinate (a straight
// segment, flat form) or a bracket "[c1,c2,end]" (a curve, and every straight segment in the
// curved form, written with its start as the first control and its end as the second). Numbers
// are written as "%f" in the C locale.
//
// Rectangles, polygons, splines (always curved), circles and arcs have a form; any other
// shape has none.
std::optional<QString> KRVPathStringWithIsFlat(const KRVShape& shape, bool isFlat);
// A path's form, element by element; none for a path without a move-to.
std::optional<QString> KRVPathStringFromBezierPath(const pf::BezierPath& path);
