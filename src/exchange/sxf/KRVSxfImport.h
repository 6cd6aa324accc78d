#pragma once

#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class KRVGeneralManager;
class KRVLayoutSectionItem;
class KRVPartItem;
class KRVSectionItem;
class KRVShape;

// Turning the feature records of an SXF file into shapes, for the read driver.
//
// A feature becomes the shape class its name gives, with an unArchiveType that tells the
// class which record kind it reads: "LINE" is a KRVPolygon of type 1 and "POLYLINE" one of
// type 0, "ELLIPSE" a KRVCircle of type 1 and "CIRCLE" one of type 0, and the four area
// features the class name "KRVArea" (no class: the area readers choose a polygon or a spline)
// of types 0 to 3. The four dimensions, "LABEL" (a KRVLeaderNote) and "BALLOON" are of type 0.
// A placement builds a KRVGroup or a KRVPart from the part item it places.
// Classes are found in one table of the names this program reads, never by a file's text.
//
// Every operation runs with the document's undo registration paused: the read is not an
// edit. A record of another kind than the class reads, or an unknown class name, makes
// nothing.
struct KRVSxfShapeClass {
    QString className;
    int unArchiveType = 0;
    friend bool operator==(const KRVSxfShapeClass&, const KRVSxfShapeClass&) = default;
};

// None for the features that make no shape ("EXTERNALLY_DEFINED_SYMBOL", the placements and
// names this program does not read).
std::optional<KRVSxfShapeClass> KRVSxfShapeClassOfFeature(std::string_view featureName);
// The placement of a figure of the kind (the flag of its assembly record): 3 a group, 4 a
// part; none for any other kind.
std::optional<KRVSxfShapeClass> KRVSxfShapeClassOfPlacement(int figureKind);

// Builds one shape from the record and adds it to the part item being read, as its child.
// children is the placed part item of a "KRVPart" or "KRVGroup": a part places it, a group
// takes its very shapes as members after it has read its own placement. Answers the shape
// added, or none.
std::shared_ptr<KRVShape> KRVUnArchiverFromSXFStruct(const sxf::FeatureRecord& record,
                                                     const std::shared_ptr<KRVPartItem>& assembly,
                                                     const QString& className,
                                                     const std::shared_ptr<KRVPartItem>& children,
                                                     int unArchiveType, KRVGeneralManager& general);
// The same onto the layout section; the shapes other than parts and groups are given the
// section and their bounds.
std::shared_ptr<KRVShape> KRVUnArchiverFromSXFStructToLayout(
    const sxf::FeatureRecord& record, const std::shared_ptr<KRVLayoutSectionItem>& layout,
    const QString& className, const std::shared_ptr<KRVPartItem>& children, int unArchiveType,
    KRVGeneralManager& general);

// Gives the shape and, through a group, every member the section: the shapes a placement
// builds on the sheet or in a section move with it and are written from it.
void KRVSxfSetSectionItem(KRVShape& shape, const std::shared_ptr<KRVSectionItem>& section);

// Every shape of the drawing, members of groups too: the sections' shapes first, then the part
// items'. For the steps that finish a read.
void KRVSxfForEveryShape(const KRVGeneralManager& general,
                         const std::function<void(KRVShape&)>& visit);

// The shape of an area record by unArchiveType, 0 externally defined hatch, 1 colour, 2
// hatching, 3 tiles, with the record's layer; none for another type or a record of another
// kind.
std::shared_ptr<KRVShape> KRVUnArchiveAreaFromSxfStruct(const sxf::FeatureRecord& record,
                                                        int unArchiveType,
                                                        KRVGeneralManager& general);
