#pragma once

#include "platform/BezierPath.h"

struct Arc_StructDF;
struct Ellipse_Arc_StructDF;
struct Line_StructDF;
struct Polyline_StructDF;
struct Spline_StructDF;

// The paths of the pieces of a composite curve, in section millimetres as the records give
// them. Counts larger than the coordinate lists are cut to the points present.

// A move to the first point and a line to each further one; when the last point equals the
// first exactly, a close takes the place of its line.
pf::BezierPath KRVPolylinePathFromSXFStruct(const Polyline_StructDF& record);
// A move to P0, then a cubic to P(i + 2) through P(i) and P(i + 1) for i = 1, 4, 7, ... while
// all three points are there. Never closed: the curve's next piece or its first point closes
// the outline.
pf::BezierPath KRVSplinePathFromSXFStruct(const Spline_StructDF& record);
// The circular arc, clockwise exactly when direction is 1.
pf::BezierPath KRVArcPathFromSXFStruct(const Arc_StructDF& record);
// The arc as the ellipse arc shape made from the record draws it.
pf::BezierPath KRVEllipseArcPathFromSXFStruct(const Ellipse_Arc_StructDF& record);
pf::BezierPath KRVLinePathFromSXFStruct(const Line_StructDF& record);
