#pragma once

#include "exchange/sxf/lib/SXFFeatureRecords.h"
#include "geometry/KRVPoint.h"
#include "platform/Color.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class KRVDashItem;
class KRVGeneralManager;
class KRVLineWidthItem;
class KRVShape;
struct KRVSxfPlacementRead;
struct SXFExportLosses;
namespace pf {
class BezierPath;
} // namespace pf

// Field values of the SXF records the shape export fills.

// A text's font size in points is 2.28 times its character height in the file.
inline constexpr double SXFPointsPerCharacterHeight = 2.28;

// The code of a colour: 1 to 16 predefined, 17 and up the user colours of the write. A
// colour without a code, and no colour (a shape drawn without stroke), are written as
// black, 1: the colour field has no value for "none".
int SXFColourCode(KRVGeneralManager& general, const std::optional<pf::Color>& color);
// The codes the write gives line types and widths (1 for no item or no manager).
int SXFDashCode(KRVGeneralManager& general, const KRVDashItem* item);
int SXFLineWidthCode(KRVGeneralManager& general, const KRVLineWidthItem* item);

// The font code of a text in the font's Mac name: its place in the write's text-font table
// (from 1). A text without a font name goes in the default font, as a read gives it.
int SXFFontCode(KRVGeneralManager& general, const QString& macFontName);

// A text's direction as the file gives it: 1 horizontal, 2 vertical. Every direction but 1
// draws as a vertical column: 0 and 3, which a file has no code for that reads the same,
// go as 2 and are counted.
int SXFTextDirection(unsigned long stringDirect, SXFExportLosses& losses);

// A layer code for the record's int field: KRVNotFound (a layer the used-items pass did not
// list) as -1.
int SXFLayerField(long layerIndex);

// A composite curve's record from the stroke attributes of the line it traces: flag 1 when
// the line is stroked (it has a colour and may draw it), else 0.
void SXFFillCurveRecord(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                        const std::optional<pf::Color>& stroke, const KRVDashItem* dash,
                        const KRVLineWidthItem* width, bool canDrawStroke);

// A filled sector's bounding curve (count -1 alone): it runs along both sides, which the arc
// does not draw, so it is never stroked itself; the arc is written on its own over the area.
bool SXFSectorCurveRecord(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                          const KRVShape& arc, long count);

// The head of a feature that traces a composite curve: no layer of its own (0) and the
// curve's colour, line type and width. Readers refuse code 0 in the other three, and the
// Part 21 form gives the pieces of a curve its style anyway.
template <class Record> void SXFSetElementHead(Record& record, const Ccurve_Org_StructDF& curve)
{
    record.layer = 0;
    record.color = curve.color;
    record.type = curve.type;
    record.line_width = curve.line_width;
}

// The text as CP932 in a text field, cut between two characters when it does not fit;
// the cut and characters written with a stand-in are counted.
void SXFCopyText(QStringView text, char (&field)[SXFTextFieldSize], SXFExportLosses& losses);

// Appends p + offset to the coordinate lists.
inline void SXFAppendPoint(std::vector<double>& xs, std::vector<double>& ys, KRVPoint p,
                           KRVSize offset)
{
    xs.push_back(p.x + offset.width);
    ys.push_back(p.y + offset.height);
}

// The elements of the composite curve that bounds a filled arc: the side from the centre to the
// arc's start point, the arc (its head made the curve's), the side from its end point back to
// the centre. The points are in the file's coordinates, as the arc's record gives them.
std::vector<sxf::Feature> SXFSectorElements(KRVPoint centre, KRVPoint start, KRVPoint end,
                                            sxf::Feature arc, const Ccurve_Org_StructDF& curve);

// A path as a spline's control polygon: the point of every move and the three points of every
// curve, in order, moved by the offset; lines and closes add nothing. open_close 0; the head
// is left to the caller.
void SXFFillSplineFromPath(Spline_StructDF& record, const pf::BezierPath& path, KRVSize offset);

// Every real of the record, lists included, is one the files can hold: finite and below
// 1e15 in size.
bool SXFRecordIsWritable(const sxf::FeatureRecord& record);

// A placement of the named figure at the origin, unturned and unscaled, on the shape's layer
// (on none while the shape stays on the layer that stood in for none when it was read); the name
// is written as the figure's own (SXFNames).
void SXFFillPlacement(Sfigloc_StructDF& record, const KRVShape& shape, QStringView name,
                      KRVGeneralManager& general, const KRVSxfPlacementRead* read = nullptr);
