#pragma once

#include "geometry/KRVPoint.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The stored blob of one boxed KRVPoint, as the keyed form of a point list keeps it: one
// blob per point in "vertexes_points".
//
// A blob is a pf::PlainArchiver archive (a small binary property list, described with that
// class) whose value is the boxed point under the tag of its box:
//   {"$plain": 1, "type": "{_KRVPoint=ddd}",
//    "value": {"type": "array", "value": [x, y, z as "double" nodes]}}
// The three coordinates are kept exactly, z included. This is the only place that gives boxed
// points a plain-archive tag; the registration happens on first use.

QByteArray KRVArchivedDataWithPoint(KRVPoint p);

// The point of a blob. An archive of no value (nil) gives (0, 0, 0), as a box that holds
// nothing unboxes. Data that is no plain archive, an archive of another kind of value, a
// point of other than three coordinates or a coordinate that is not a finite number give
// nullopt and an error that says which.
std::optional<KRVPoint> KRVPointFromArchivedData(const QByteArray& data, QString& error);
