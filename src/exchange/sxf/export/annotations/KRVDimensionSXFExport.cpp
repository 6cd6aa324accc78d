// The SXF records of the dimensions, leader notes and balloons. The shape fills the common head
// and its text; its style fills the lines and arrows, because the style holds the gaps,
// extensions and arrow settings. Every point is moved by the dimension's export offset.

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "geometry/KRVAngles.h"
#include "resources/KRVGeneralManager.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

KRVPoint sxfMoved(KRVPoint p, KRVSize offset)
{
    return {p.x + offset.width, p.y + offset.height, 0};
}

KRVPoint sxfAlong(KRVPoint p, double distance, double degrees)
{
    return KRVPointAtDistanceAndAngle(distance, degrees, p);
}

// A support line's flag (1 shown, 0 not) and its three points, which a line not shown keeps
// too: they say where the dimension measures from.
template <class Record>
void sxfSupportLine(Record& r, int which, bool shown, KRVPoint base, KRVPoint start, KRVPoint end)
{
    if (which == 1) {
        r.support1_flag = shown ? 1 : 0;
        r.support1_base_x = base.x, r.support1_base_y = base.y;
        r.support1_start_x = start.x, r.support1_start_y = start.y;
        r.support1_end_x = end.x, r.support1_end_y = end.y;
    } else {
        r.support2_flag = shown ? 1 : 0;
        r.support2_base_x = base.x, r.support2_base_y = base.y;
        r.support2_start_x = start.x, r.support2_start_y = start.y;
        r.support2_end_x = end.x, r.support2_end_y = end.y;
    }
}

// An arrow's point is written only where it has one (position not 0).
void sxfArrowFields(int& code, int& position, double& x, double& y, double& scale, int styleCode,
                    int stylePosition, float styleScale, KRVPoint at)
{
    code = styleCode;
    position = stylePosition;
    x = stylePosition != 0 ? at.x : 0;
    y = stylePosition != 0 ? at.y : 0;
    scale = styleScale;
}

template <class Record>
void sxfBothArrows(Record& r, const KRVDimensionStyle& s, KRVPoint at1, KRVPoint at2)
{
    sxfArrowFields(r.arrow1_code, r.arrow1_position, r.arrow1_x, r.arrow1_y, r.arrow1_scale,
                   s.arrow1StyleCode(), s.arrow1Position(), s.arrow1Scale(), at1);
    sxfArrowFields(r.arrow2_code, r.arrow2_position, r.arrow2_x, r.arrow2_y, r.arrow2_scale,
                   s.arrow2StyleCode(), s.arrow2Position(), s.arrow2Scale(), at2);
}

// The dimension line's ends, support lines and arrows of the two sides exchanged.
void sxfSwapHalves(LinearDim_StructDF& r)
{
    std::swap(r.dim_line_start_x, r.dim_line_end_x);
    std::swap(r.dim_line_start_y, r.dim_line_end_y);
    std::swap(r.support1_flag, r.support2_flag);
    std::swap(r.support1_base_x, r.support2_base_x);
    std::swap(r.support1_base_y, r.support2_base_y);
    std::swap(r.support1_start_x, r.support2_start_x);
    std::swap(r.support1_start_y, r.support2_start_y);
    std::swap(r.support1_end_x, r.support2_end_x);
    std::swap(r.support1_end_y, r.support2_end_y);
    std::swap(r.arrow1_code, r.arrow2_code);
    std::swap(r.arrow1_position, r.arrow2_position);
    std::swap(r.arrow1_x, r.arrow2_x);
    std::swap(r.arrow1_y, r.arrow2_y);
    std::swap(r.arrow1_scale, r.arrow2_scale);
}

template <class Record> void sxfDimensionLine(Record& r, KRVPoint start, KRVPoint end)
{
    r.dim_line_start_x = start.x;
    r.dim_line_start_y = start.y;
    r.dim_line_end_x = end.x;
    r.dim_line_end_y = end.y;
}

// The text fields from an origin and angle: the placement code is 1 for a text that follows
// the line.
template <class Record>
void sxfTextPlace(Record& r, KRVDimension& shape, KRVPoint origin, double angle, int basePoint,
                  KRVSize offset, SXFExportLosses& losses)
{
    r.text_x = origin.x + offset.width;
    r.text_y = origin.y + offset.height;
    const KRVSize box = shape.sxfTextBox(shape.numberString(),
                                         KRVSize{shape.currentStringRect().size.width,
                                                 shape.fontSize() / SXFPointsPerCharacterHeight});
    r.height = box.height;
    r.width = box.width;
    r.spacing = shape.stringInterval();
    r.angle = angle;
    r.slant = shape.stringSlant() * 180 / std::numbers::pi;
    r.base_point = basePoint;
    r.direction = SXFTextDirection(shape.stringDirect(), losses);
}

// Where the text stands: the free origin at the angle the sheet turns it by (a balloon turns
// its free text by minus its angle), or the one that shows a following text where it is. A
// free text never placed is not drawn: it stands where it would along its line, never at the
// far point that marks no place.
template <class Record>
void sxfPlacedText(Record& r, KRVDimension& shape, KRVSize offset, SXFExportLosses& losses)
{
    KRVPoint origin = shape.numOrigin();
    double angle = shape.stringAngle();
    const bool following = shape.isFollowingLine() || !shape.hasStringPlace();
    if (!following) {
        NSPoint frame;
        shape.transformPoint(frame, angle);
    } else if (shape.hasStringPlace()) {
        shape.makeNumOrigin(origin, angle);
    } else {
        origin = shape.followingTextOrigin(angle);
    }
    sxfTextPlace(r, shape, origin, KRVNormalizeAngle(angle),
                 following ? 1 : int(shape.stringPlacement()), offset, losses);
}

// A leader's points, moved by the offset, and their count. A leader is a line of two points at
// least in either form: a leader of one point goes as that point twice, which a reader takes
// back as the one point it is.
template <class Record>
void sxfLeaderPoints(Record& r, const std::vector<KRVPoint>& points, KRVSize offset)
{
    for (const KRVPoint& p : points)
        SXFAppendPoint(r.xs, r.ys, p, offset);
    if (points.size() == 1)
        SXFAppendPoint(r.xs, r.ys, points.front(), offset);
    r.point_count = int(r.xs.size());
}

// Whether the text is shown: only one the drawing shows.
bool sxfShowsText(const KRVDimension& shape)
{
    return shape.showsString();
}

// The text block of the four dimensions.
template <class Record>
void sxfDimensionText(Record& r, KRVDimension& shape, KRVGeneralManager& general)
{
    r.text_flag = sxfShowsText(shape) ? 1 : 0;
    r.font = SXFFontCode(general, shape.fontName());
    SXFCopyText(shape.isNumberString() ? shape.numberString() : shape.dimensionString(), r.text,
                general.sxfExportLosses());
    sxfPlacedText(r, shape, shape.sxfExportOffset(general), general.sxfExportLosses());
}

} // namespace

void KRVStraightDimension::archiveSDimensionToSXFStruct(LinearDim_StructDF& record,
                                                        KRVGeneralManager& general)
{
    archiveToSXFStruct(record, general);
    if (const auto style = styleAs<KRVStraightDimensionStyle>())
        style->archiveSDimensionStyleToSXFStruct(record, general);
    sxfDimensionText(record, *this, general);
}

void KRVAngleDimension::archiveADimensionToSXFStruct(AngularDim_StructDF& record,
                                                     KRVGeneralManager& general)
{
    archiveToSXFStruct(record, general);
    const auto style = styleAs<KRVAngleDimensionStyle>();
    if (style)
        style->archiveADimensionStyleToSXFStruct(record, general);
    const KRVPoint centre = sxfMoved(centerOPoint(), sxfExportOffset(general));
    record.center_x = centre.x;
    record.center_y = centre.y;
    record.radius = radius();
    // The arc reaches into the corners where a support line stands.
    const bool support1 = style && style->isSupportLine1();
    const bool support2 = style && style->isSupportLine2();
    record.start_angle =
        KRVNormalizeAngle(startAngle() - (support1 ? double(style->corner1Angle()) : 0));
    record.end_angle =
        KRVNormalizeAngle(startAngle() + angle() + (support2 ? double(style->corner2Angle()) : 0));
    sxfDimensionText(record, *this, general);
}

void KRVDiameterDimension::archiveDDimensionToSXFStruct(DiameterDim_StructDF& record,
                                                        KRVGeneralManager& general)
{
    archiveToSXFStruct(record, general);
    if (const auto style = styleAs<KRVDiameterDimensionStyle>())
        style->archiveDDimensionStyleToSXFStruct(record, general);
    sxfDimensionText(record, *this, general);
}

void KRVRadiusDimension::archiveRDimensionToSXFStruct(RadiusDim_StructDF& record,
                                                      KRVGeneralManager& general)
{
    archiveToSXFStruct(record, general);
    if (const auto style = styleAs<KRVRadiusDimensionStyle>())
        style->archiveRDimensionStyleToSXFStruct(record, general);
    sxfDimensionText(record, *this, general);
}

void KRVStraightDimensionStyle::archiveSDimensionStyleToSXFStruct(LinearDim_StructDF& r,
                                                                  KRVGeneralManager& general) const
{
    const auto d = std::dynamic_pointer_cast<KRVStraightDimension>(dimension());
    if (!d)
        return;
    const KRVSize offset = d->sxfExportOffset(general);
    const KRVPoint p0 = sxfMoved(d->point0(), offset), p1 = sxfMoved(d->point1(), offset);
    const KRVPoint p2 = sxfMoved(d->point2(), offset), p3 = sxfMoved(d->point3(), offset);
    const double t = KRVNormalizeAngle(KRVAngleOfLine(p0, p2));
    const double a = d->angle();
    sxfDimensionLine(r, sxfAlong(p3, corner1(), a), sxfAlong(p2, corner2(), a - 180));
    sxfSupportLine(r, 1, isSupportLine1(), p1, sxfAlong(p1, space1(), t),
                   sxfAlong(p3, extra1(), t));
    sxfSupportLine(r, 2, isSupportLine2(), p0, sxfAlong(p0, space2(), t),
                   sxfAlong(p2, extra2(), t));
    sxfBothArrows(r, *this, p3, p2);
    // A dimension read the other way round goes back in the order it was read.
    if (d->isReversed())
        sxfSwapHalves(r);
}

void KRVAngleDimensionStyle::archiveADimensionStyleToSXFStruct(AngularDim_StructDF& r,
                                                               KRVGeneralManager& general) const
{
    const auto d = std::dynamic_pointer_cast<KRVAngleDimension>(dimension());
    if (!d)
        return;
    const KRVPoint c = sxfMoved(d->centerOPoint(), d->sxfExportOffset(general));
    const double radius = d->radius();
    const double a1 = KRVNormalizeAngle(d->startAngle());
    const double a2 = KRVNormalizeAngle(d->startAngle() + d->angle());
    sxfSupportLine(r, 1, isSupportLine1(), sxfAlong(c, space1(), a1), sxfAlong(c, space1(), a1),
                   sxfAlong(c, radius + extra1(), a1));
    sxfSupportLine(r, 2, isSupportLine2(), sxfAlong(c, space2(), a2), sxfAlong(c, space2(), a2),
                   sxfAlong(c, radius + extra2(), a2));
    sxfBothArrows(r, *this, sxfAlong(c, radius, a1), sxfAlong(c, radius, a2));
}

void KRVDiameterDimensionStyle::archiveDDimensionStyleToSXFStruct(DiameterDim_StructDF& r,
                                                                  KRVGeneralManager& general) const
{
    const auto d = std::dynamic_pointer_cast<KRVDiameterDimension>(dimension());
    if (!d)
        return;
    const KRVPoint c = sxfMoved(d->centerOPoint(), d->sxfExportOffset(general));
    const double radius = d->diameter() / 2;
    const double f = d->angle();
    sxfDimensionLine(r, sxfAlong(c, corner1() + radius, f + 180),
                     sxfAlong(c, corner2() + radius, f));
    sxfBothArrows(r, *this, sxfAlong(c, radius, f + 180), sxfAlong(c, radius, f));
}

void KRVRadiusDimensionStyle::archiveRDimensionStyleToSXFStruct(RadiusDim_StructDF& r,
                                                                KRVGeneralManager& general) const
{
    const auto d = std::dynamic_pointer_cast<KRVRadiusDimension>(dimension());
    if (!d)
        return;
    const KRVPoint c = sxfMoved(d->centerOPoint(), d->sxfExportOffset(general));
    const double f = d->angle();
    // Either sign of extra1 puts the start the same distance behind the centre.
    sxfDimensionLine(r, sxfAlong(c, std::abs(double(extra1())), f + 180),
                     sxfAlong(c, extra2() + d->radius(), f));
    sxfArrowFields(r.arrow_code, r.arrow_position, r.arrow_x, r.arrow_y, r.arrow_scale,
                   arrow1StyleCode(), arrow1Position(), arrow1Scale(), sxfAlong(c, d->radius(), f));
}

void KRVLeaderNote::archiveLeaderNoteToSXFStruct(Label_StructDF& record, KRVGeneralManager& general)
{
    record.xs.clear();
    record.ys.clear();
    archiveToSXFStruct(record, general);
    if (const auto style = std::dynamic_pointer_cast<KRVLeaderNoteStyle>(dimensionStyle()))
        style->archiveLeaderNoteStyleToSXFStruct(record, general);
    const KRVSize offset = sxfExportOffset(general);
    sxfLeaderPoints(record, vertexes()->vertexes(), offset);
    record.text_flag = sxfShowsText(*this) ? 1 : 0;
    record.font = hasNoText() ? -1 : SXFFontCode(general, fontName());
    SXFCopyText(numberString(), record.text, general.sxfExportLosses());
    if (sxfShowsText(*this) && !numberString().isEmpty()) {
        sxfPlacedText(record, *this, offset, general.sxfExportLosses());
        return;
    }
    // A note without a shown text still fills the fields, with values readers accept.
    record.text_x = record.text_y = record.height = record.width = record.spacing = 1.0;
    record.angle = record.slant = 1.0;
    record.base_point = record.direction = 1;
}

void KRVBalloon::archiveBalloonToSXFStruct(Balloon_StructDF& record, KRVGeneralManager& general)
{
    record.xs.clear();
    record.ys.clear();
    archiveToSXFStruct(record, general);
    if (const auto style = std::dynamic_pointer_cast<KRVBalloonStyle>(dimensionStyle()))
        style->archiveBalloonStyleToSXFStruct(record, general);
    const KRVSize offset = sxfExportOffset(general);
    const unsigned long n = vertexCount();
    if (n == 0)
        return;
    const KRVPoint centre = vertexAt(n - 1);
    std::vector<KRVPoint> leader;
    for (unsigned long i = 0; i + 1 < n; ++i)
        leader.push_back(vertexAt(i));
    if (n >= 2) {
        // The leader ends where it meets the circle.
        const KRVPoint from = vertexAt(n - 2);
        const double length = std::hypot(centre.x - from.x, centre.y - from.y);
        leader.push_back(sxfAlong(from, length - radius(), KRVAngleOfLine(from, centre)));
    } else {
        // A balloon of only its centre has no leader: its one point is the centre.
        leader.push_back(centre);
    }
    sxfLeaderPoints(record, leader, offset);
    const KRVPoint c = sxfMoved(centre, offset);
    record.center_x = c.x;
    record.center_y = c.y;
    record.radius = radius();
    record.text_flag = sxfShowsText(*this) ? 1 : 0;
    record.font = SXFFontCode(general, fontName());
    SXFCopyText(numberString(), record.text, general.sxfExportLosses());
    // A free text stands where it was put. A following one sits around the centre by its
    // placement, never turned, whatever angle a drag of the centre left stored; so does a free
    // text never placed, which is not shown.
    if (!isFollowingLine() && hasStringPlace())
        sxfPlacedText(record, *this, offset, general.sxfExportLosses());
    else
        sxfTextPlace(record, *this, centre, 0, int(stringPlacement()), offset,
                     general.sxfExportLosses());
}

void KRVLeaderNoteStyle::archiveLeaderNoteStyleToSXFStruct(Label_StructDF& record,
                                                           KRVGeneralManager&) const
{
    record.arrow_code = arrow1StyleCode();
    record.arrow_scale = arrow1Scale();
}

void KRVBalloonStyle::archiveBalloonStyleToSXFStruct(Balloon_StructDF& record,
                                                     KRVGeneralManager&) const
{
    record.arrow_code = arrow1StyleCode();
    record.arrow_scale = arrow1Scale();
}
