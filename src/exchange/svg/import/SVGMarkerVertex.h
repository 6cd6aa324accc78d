#pragma once

#include "geometry/KRVPoint.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace pf {
class BezierPath;
}

// A vertex of a marked outline, where a marker may stand: its point in the file's user space
// and the directions (radians, atan2 of the file's y-down vector) of the segments that arrive
// at it and leave it, when there are such segments of non-zero length.
struct SVGMarkerVertex {
    QPointF point;
    std::optional<double> inAngle;
    std::optional<double> outAngle;

    // The direction a marker of that kind takes here: a start marker follows the segment
    // leaving, an end marker the segment arriving (each the other when it lacks one), a mid
    // marker the bisector of the two. 0 when no segment has a direction.
    double startAngle() const;
    double endAngle() const;
    double midAngle() const;
};

// The vertices of a polyline (a polygon when closed: its closing segment gives one more
// vertex, back at the first point).
std::vector<SVGMarkerVertex> SVGMarkerVerticesOfPoints(const std::vector<KRVPoint>& points,
                                                       bool closed);
// The vertices of a path: the end of every move, line and curve, and for a close the point
// the subpath closes to. A curve's directions run along its first and last control lines
// (past a control point that sits on its end point).
std::vector<SVGMarkerVertex> SVGMarkerVerticesOfPath(const pf::BezierPath& path);
