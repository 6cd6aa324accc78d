#pragma once

#include "geometry/KRVPoint.h"

#include <QVariantList>

// Closed rings of points (the last point joins the first), given as a C array with a count
// or as a list of boxed KRVPoint values.

// Non-zero winding: overlapping loops of one direction count as inside. On the boundary a
// point on a left edge counts as inside and one on a right edge as outside.
bool KRVPointInPolygon(const KRVPoint* points, unsigned long count, KRVPoint p) noexcept;
// The same test over boxed points, answering whether p is outside.
bool KRVPointOutsidePolygonValues(const QVariantList& values, KRVPoint p);
// Shoelace area of the ring of boxed points; elements of another kind are passed over.
double KRVAreaOfPointValues(const QVariantList& values);
// Four points whose diagonals p0 p2 and p1 p3 have lengths within 0.001 and midpoints within
// the single-precision 0.001 in x and y.
bool KRVPointsFormRectangle(const KRVPoint* points, unsigned long count) noexcept;
