#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVColorManager;
class KRVGeneralManager;
class KRVSectionItem;
class KRVShape;

// Positional shape records of the binary property-list document, the clipboard, groups and
// part items.
//
// A record is [class name, layer name, line width code, dash code, hatch name, stroke colour
// index, fill, shadow, reserved marker, flag word] followed by the class's tail. The shape's
// resources are named, not contained: the layer and the hatch by name, line width and dash by
// their stored code, colours by their position in the user colour list of the general
// manager's colour manager, the part item of a part by name. A missing value is the not-found
// marker, and only an integer equal to it is taken as missing: a -1.0, a flag word with all
// bits set or a name that begins with "-1" are values. Tails:
//   rectangle, circle           rectangleValue, rotationAngleValue, radiusOfX, radiusOfY
//   ellipse arc                 the rectangle's tail, then its own store keys
//   image                       the rectangle's tail, then its own store keys
//   marker, arc                 their store keys
//   polygon, spline             the outline's form, the holes' forms (marker: none)
//   group                       [child records], name, draw mode, blend mode
//   part                        item name, position x and y, angle, ratio x and y
//   one-line text, text area,   see KRVAnnotationRecords.h
//   dimension kinds
//
// Records come from files and from the clipboard, which other programs fill. Only the shape
// classes of the layout table (KRVShapeRecordLayout.h) are made, and a record is read only when it
// has exactly the length its class writes and every element is of its kind (or the marker where
// that may stand); any other record is skipped, with a note of why, and the records around it are
// still read; the readers of a drawing's own lists refuse the list instead
// (KRVUnArchiveAllShapesFromArray).

// The record written against the general manager's colour list and items. The caller has
// brought the colour list up to date with the colours of the shapes it writes
// (KRVGeneralManager::usedColorToDictionaryFromShapes and the predefined colours in front).
QVariantList KRVArrayOfArchiveShape(const KRVShape& shape, const KRVGeneralManager& general);
// One record per shape, in order.
QVariantList KRVArrayOfArchiveShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                     const KRVGeneralManager& general);

// A new shape read from a record, its references resolved in the general manager's document;
// with a section item as owner, the shape belongs to that section (set before its values are
// read) and the section's document is the one. The real bounds are not made yet. Undo
// registration of the document is paused while the record is read.
//
// nullptr with an empty error: the record is skipped (a class this program does not make, or
// a malformed record, whose reason is appended to `skipped`). nullptr with an error: the
// whole input must be refused (groups nested deeper than any drawing holds, a part whose
// item would place itself).
std::shared_ptr<KRVShape>
KRVUnArchiveShapeFromArray(const QVariant& record,
                           const std::shared_ptr<KRVGeneralManager>& general, QStringList& skipped,
                           QString& error);
std::shared_ptr<KRVShape> KRVUnArchiveShapeFromArray(const QVariant& record,
                                                     const std::shared_ptr<KRVSectionItem>& section,
                                                     QStringList& skipped, QString& error);
// As above; what is skipped goes to the log.
std::shared_ptr<KRVShape>
KRVUnArchiveShapeFromArray(const QVariant& record,
                           const std::shared_ptr<KRVGeneralManager>& general, QString& error);

// The shapes of a list of records, in order, their real bounds made; skipped records are left
// out with a note in `skipped`. An error (see above) refuses the list: no shapes.
std::vector<std::shared_ptr<KRVShape>>
KRVUnArchiveShapesFromArray(const QVariantList& records,
                            const std::shared_ptr<KRVGeneralManager>& general, QStringList& skipped,
                            QString& error);
std::vector<std::shared_ptr<KRVShape>>
KRVUnArchiveShapesFromArray(const QVariantList& records,
                            const std::shared_ptr<KRVSectionItem>& section, QStringList& skipped,
                            QString& error);

// As above, for the lists of a drawing, where a shape left out would be gone at the next save:
// all the shapes or none. A record that cannot be read (or that holds such a child) refuses
// the list, and the error names it by its position, from 1, and says why ("shape 3 cannot be
// read: element 2 (the line width code) of a KRVRectangle record is not an integer"). So does a
// record naming a layer (but a member's own), line width, dash, hatch, colour or part item the
// drawing does not have, which would otherwise open without it; a part item is never fetched
// from another document here.
std::vector<std::shared_ptr<KRVShape>>
KRVUnArchiveAllShapesFromArray(const QVariantList& records,
                               const std::shared_ptr<KRVGeneralManager>& general, QString& error);
std::vector<std::shared_ptr<KRVShape>>
KRVUnArchiveAllShapesFromArray(const QVariantList& records,
                               const std::shared_ptr<KRVSectionItem>& section, QString& error);

// The colour list that colour indexes of records being read refer to: while shapes of another
// document are on the clipboard (the application delegate's import general manager) that
// document's, else the reading document's own.
std::shared_ptr<KRVColorManager> KRVRecordColorManager(const KRVGeneralManager& general);
