#pragma once

#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"

#include <QString>
#include <QStringView>

#include <optional>

// Path data ("d" attributes) read into Bezier paths and written from them.

struct SVGPathData {
    pf::BezierPath path;
    // Whether a quadratic, cubic or arc command drew into the path: the path element builds
    // splines then, polygons otherwise.
    bool isCurve = false;

    // "curve" or "line".
    QString type() const { return isCurve ? QStringLiteral("curve") : QStringLiteral("line"); }
};

// The path data drawn into one path, each move starting a subpath, by the SVG path grammar:
// numbers in full precision (1.5.5 is 1.5 and .5, -1-2 is -1 and -2), arc flags of one
// character each (a5 5 0 0110 10 is the flags 0 and 1 and the point 10, 10), a unit right
// after a number (px, pt, pc, cm, in, mm) skipped. Quadratic segments and elliptical arcs
// become cubic segments. After a close the current point is the closed subpath's start, and
// numbers that follow it repeat the last drawing command from there.
//
// Everything before the first move is passed over. A broken command (too few numbers, a
// stray character, a number that is NaN, infinite or beyond SVGLargestValue) ends the path
// at the last whole one. Arc radii too small to reach the end point are scaled up, a zero
// radius draws a line, an arc to its own start draws nothing.
//
// The transform, when given, is applied to the finished path. Nothing when the path stays
// empty. Linear in the length of the text.
std::optional<SVGPathData>
bezierPathsFromString(QStringView text,
                      const std::optional<pf::AffineTransform>& transform = std::nullopt);

// Path data of the path through the transform: "M%g,%g " for every move, "L%g,%g " for a
// line, "C%g,%g %g,%g %g,%g " for a curve, "Z " for a close; every command ends with a blank.
QString pathStringWithTransform(const pf::BezierPath& path,
                                const std::optional<pf::AffineTransform>& transform);

// The same number of elements, equal bounds and equal control point bounds.
bool samePath(const pf::BezierPath& a, const pf::BezierPath& b);
