/*
 * Builds the path of one piece from its record, without touching the manager that collects the
 * pieces. Point lists go through KRVSxfPointCount first, and a list without points gives an empty
 * path. The circular arc is drawn directly, the elliptic one through a temporary shape.
 */
#include "exchange/sxf/KRVSxfCurvePaths.h"

#include "exchange/sxf/KRVSxfShapeReaders.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"
#include "shapes/KRVEllipseArc.h"

#include <algorithm>

pf::BezierPath KRVPolylinePathFromSXFStruct(const Polyline_StructDF& record)
{
    pf::BezierPath path;
    const long n = KRVSxfPointCount(record.point_count, record.xs, record.ys);
    if (n == 0)
        return path;
    const QPointF first(record.xs[0], record.ys[0]);
    path.moveToPoint(first);
    for (long i = 1; i < n; ++i) {
        const QPointF p(record.xs[std::size_t(i)], record.ys[std::size_t(i)]);
        // Only the last point can close: a square given as five points, the fifth equal to the
        // first, gives three lines and a close.
        if (i == n - 1 && p == first)
            path.closePath();
        else
            path.lineToPoint(p);
    }
    return path;
}

pf::BezierPath KRVSplinePathFromSXFStruct(const Spline_StructDF& record)
{
    pf::BezierPath path;
    const long n = KRVSxfPointCount(record.point_count, record.xs, record.ys);
    if (n == 0)
        return path;
    const auto p = [&](long i) {
        return QPointF(record.xs[std::size_t(i)], record.ys[std::size_t(i)]);
    };
    path.moveToPoint(p(0));
    // Seven points give cubics to P3 and P6; with six, P4 and P5 are left over and dropped.
    for (long i = 1; i + 2 < n; i += 3)
        path.curveToPoint(p(i + 2), p(i), p(i + 1));
    return path;
}

pf::BezierPath KRVArcPathFromSXFStruct(const Arc_StructDF& record)
{
    pf::BezierPath path;
    path.appendBezierPathWithArcWithCenter(QPointF(record.center_x, record.center_y), record.radius,
                                           record.start_angle, record.end_angle,
                                           record.direction == 1);
    return path;
}

pf::BezierPath KRVEllipseArcPathFromSXFStruct(const Ellipse_Arc_StructDF& record)
{
    KRVEllipseArc arc;
    KRVSetEllipseArcGeometryFromSxf(arc, record);
    return arc.strokePath();
}

pf::BezierPath KRVLinePathFromSXFStruct(const Line_StructDF& record)
{
    pf::BezierPath path;
    path.moveToPoint(QPointF(record.start_x, record.start_y));
    path.lineToPoint(QPointF(record.end_x, record.end_y));
    return path;
}
