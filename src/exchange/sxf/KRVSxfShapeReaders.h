#pragma once

#include <algorithm>
#include <memory>
#include <vector>

class KRVArc;
class KRVCircle;
class KRVEllipseArc;
class KRVGeneralManager;
class KRVGroup;
class KRVLetter;
class KRVMarker;
class KRVPart;
class KRVPolygon;
class KRVShape;
class KRVSpline;
struct Arc_StructDF;
struct Circle_StructDF;
struct Ellipse_Arc_StructDF;
struct Ellipse_StructDF;
struct Line_StructDF;
struct Point_Marker_StructDF;
struct Polyline_StructDF;
struct Sfigloc_StructDF;
struct Spline_StructDF;
struct Text_StructDF;
struct KRVSxfPlacementRead;

// The readers that turn one SXF feature record into the fields of a new shape. Lengths are
// section millimetres and angles degrees, taken unchanged; codes go through the general
// manager's resource managers (KRVSxfImportCodes.h). The caller pauses undo registration.

// The layer of an SXF layer code: code 0 is the layer "untitled", made and added once when
// the document has none; any other code the layer at position code - 1. The shape takes the
// layer and its name, or neither for a code beyond the list.
void KRVSetLayerItemFromSxfCode(KRVShape& shape, int code, KRVGeneralManager& general);
// Layer, stroke colour, dash and line width, the head of the stroked features' records.
void KRVUnArchiveSxfHead(KRVShape& shape, int layer, int color, int type, int lineWidth,
                         KRVGeneralManager& general);

// Two points, open.
void KRVUnArchiveFromSxfStruct(KRVPolygon& polygon, const Line_StructDF& record,
                               KRVGeneralManager& general);
// Every point; closed without its last point when that point repeats the first.
void KRVUnArchiveFromSxfStruct(KRVPolygon& polygon, const Polyline_StructDF& record,
                               KRVGeneralManager& general);
void KRVUnArchiveFromSxfStruct(KRVCircle& circle, const Circle_StructDF& record,
                               KRVGeneralManager& general);
void KRVUnArchiveFromSxfStruct(KRVCircle& circle, const Ellipse_StructDF& record,
                               KRVGeneralManager& general);
// Always flagged clockwise: direction 0 exchanges the end points instead.
void KRVUnArchiveFromSxfStruct(KRVArc& arc, const Arc_StructDF& record, KRVGeneralManager& general);
void KRVUnArchiveFromSxfStruct(KRVEllipseArc& arc, const Ellipse_Arc_StructDF& record,
                               KRVGeneralManager& general);
// The letter's dash and line width are left as they are; no colour gives black.
void KRVUnArchiveFromSxfStruct(KRVLetter& letter, const Text_StructDF& record,
                               KRVGeneralManager& general);
// An open chain of anchors; a closed record gives a smooth end, not a closed path. A point
// count that is not 3k + 1 (k at least 1) is cut to the largest that is.
void KRVUnArchiveFromSxfStruct(KRVSpline& spline, const Spline_StructDF& record,
                               KRVGeneralManager& general);
// Colour code 0 keeps the marker's own colour; the line width is always the first item.
void KRVUnArchiveFromSxfStruct(KRVMarker& marker, const Point_Marker_StructDF& record,
                               KRVGeneralManager& general);
// The layer of a placement of a group or part, whose figure holds `members`. Code 0, no layer:
// the shape goes on the layer of the figure's first member on a layer, or else on "untitled"
// (made once, as for every feature on no layer), and keeps it as the stand-in for none, so
// that a write places it on no layer again and the next read on the same layer. Other codes
// as KRVSetLayerItemFromSxfCode.
void KRVSetPlacementLayerFromSxfCode(KRVShape& shape, int code,
                                     const std::vector<std::shared_ptr<KRVShape>>& members,
                                     KRVSxfPlacementRead& read, KRVGeneralManager& general);
// Layer, name and a red stroke; the placement itself is not used.
void KRVUnArchiveFromSxfStruct(KRVGroup& group, const Sfigloc_StructDF& record,
                               const std::vector<std::shared_ptr<KRVShape>>& members,
                               KRVGeneralManager& general);
// Layer and placement; the placed part item is the caller's. The ratios are kept as the file
// gives them for the next write.
void KRVUnArchiveFromSxfStruct(KRVPart& part, const Sfigloc_StructDF& record,
                               const std::vector<std::shared_ptr<KRVShape>>& members,
                               KRVGeneralManager& general);

// The ellipse arc's geometry alone (rectangle, rotation, angles, direction).
void KRVSetEllipseArcGeometryFromSxf(KRVEllipseArc& arc, const Ellipse_Arc_StructDF& record);

// The points a record's count may take: never more than either coordinate list holds.
template <class T>
long KRVSxfPointCount(int count, const std::vector<T>& xs, const std::vector<T>& ys)
{
    const std::size_t n =
        std::min({static_cast<std::size_t>(std::max(count, 0)), xs.size(), ys.size()});
    return static_cast<long>(n);
}
