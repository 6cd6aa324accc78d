#pragma once

#include "geometry/KRVPoint.h"

#include "platform/BezierPath.h"

#include <QPainterPath>
#include <QVariantList>

#include <optional>

// Reading a platform path element by element: its point coordinates, a closed Qt path for
// filling and clipping, and its distance from a point.

// Appends, element by element, x values to xs and y values to ys as double numbers: a move's
// point, and a curve's control 1, control 2 and end point; lines and closes add nothing.
void KRVCoordinatesToX(const pf::BezierPath& path, QVariantList& xs, QVariantList& ys);

// The path's moves, lines, curves and closes as a QPainterPath whose last subpath is closed
// when it was left open (a line or curve opens a subpath, a close closes it, a move leaves
// that as it was), so it suits filling and clipping. Its fill rule is non-zero winding, the
// rule the gradient fill clips with. None for a path without elements and for a path with a
// coordinate that is not a finite number (a Qt path cannot hold one).
std::optional<QPainterPath> KRVQuartzPath(const pf::BezierPath& path);

// The smallest distance from p to the path's lines, closing lines and curves (a curve
// measured to its ten chords, as KRVDistanceFromNSPointToCurve); moves measure nothing. The
// largest finite double for a path without lines or curves.
double KRVDistanceFromPoint(const pf::BezierPath& path, NSPoint p);
