#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class KRVGeneralManager;
class KRVShape;

// Positional shape records of the binary property-list document: what part items (and later
// the section shape lists and the pasteboard) store their shapes as.
//
// A record is [class name, layer name, line width code, dash code, hatch name, stroke colour
// index, fill, shadow, reserved marker, flag word] followed by the class's tail. The shape's
// resources are named, not contained: the layer and the hatch by name, line width and dash by
// their stored code, colours by their position in the user colour list of the general
// manager's colour manager, the part item of a part by name. A missing value is the not-found
// marker. Tails:
//   rectangle, circle           rectangleValue, rotationAngleValue, radiusOfX, radiusOfY
//   ellipse arc                 the rectangle's tail, then its own store keys
//   image                       the rectangle's tail, then its own store keys
//   marker, arc                 their store keys
//   polygon, spline             the outline's form, the holes' forms (marker: none)
//   group                       [child records], name, draw mode, blend mode
//   part                        item name, position x and y, angle, ratio x and y

// The record written against the general manager's colour list and items. The caller has
// brought the colour list up to date with the colours of the shapes it writes.
QVariantList KRVArrayOfArchiveShape(const KRVShape& shape, const KRVGeneralManager& general);

// A new shape read from a record, its references resolved in the general manager's
// document; the shape belongs to no section and its real bounds are not made yet.
//
// A record that names no shape class this program knows gives nullptr with an empty error:
// the callers leave such a record out. A record that cannot be read (no array, no class name,
// too short for its tail, a malformed outline) gives nullptr and an error, and so does a part
// whose item cannot be had without going round in a circle (a part item that places itself,
// directly or through others): the callers refuse the whole input then.
std::shared_ptr<KRVShape>
KRVUnArchiveShapeFromArray(const QVariant& record,
                           const std::shared_ptr<KRVGeneralManager>& general, QString& error);
