/*
 * Fills shapes that are already built from SXF feature records, with one overload for each pair of
 * shape and record. Most set layer, colour, line type and width through KRVUnArchiveSxfHead and
 * then the geometry in the record's own coordinates. Texts, markers and placements set these
 * attributes their own way. Groups and parts may borrow a layer from their members, and keep a
 * KRVSxfPlacementRead of what was read. No shape is added to the drawing here, but the layer
 * manager can gain an "untitled" layer.
 */
#include "exchange/sxf/KRVSxfShapeReaders.h"

#include "annotations/KRVLetter.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVSxfImportCodes.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"
#include "geometry/KRVAngles.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <numbers>

namespace {

KRVRect rectAroundCentre(double cx, double cy, double rx, double ry)
{
    // Centre (10, 5) with radii 3 and 2 gives the corner (7, 3) and the size 6 by 4.
    return KRVRect{KRVPoint{cx - rx, cy - ry, 0}, KRVSize{2 * rx, 2 * ry}};
}

} // namespace

void KRVSetLayerItemFromSxfCode(KRVShape& shape, int code, KRVGeneralManager& general)
{
    std::shared_ptr<KRVLayerItem> layer;
    if (const std::shared_ptr<KRVLayerManager> layers = general.layerManager()) {
        // Code 0 means no layer in the file. Such features share one layer found by its name,
        // which is made for the first of them and found again for the next.
        if (code != 0) {
            layer = layers->layerItemAtSxfCode(code);
        } else {
            const QString untitled = QStringLiteral("untitled");
            layer = layers->layerItemFromName(untitled);
            if (!layer) {
                layer = KRVLayerItem::makeWithName(untitled, layers);
                layers->addLayerItem(layer);
            }
        }
    }
    // Item and name are set together, so they agree even when no layer was found: the item is then
    // null and the name empty.
    shape.setLayerItem(layer);
    shape.setLayerName(layer ? layer->layerName() : QString());
}

void KRVUnArchiveSxfHead(KRVShape& shape, int layer, int color, int type, int lineWidth,
                         KRVGeneralManager& general)
{
    KRVSetLayerItemFromSxfCode(shape, layer, general);
    // Each setter takes the lookup's result as it is, so a shape may end up without a colour or a
    // line width.
    shape.setStrokeColor(KRVSxfColorFromCode(general, color));
    shape.setDashItem(KRVSxfDashFromCode(general, type));
    shape.setLineWidthItem(KRVSxfLineWidthFromCode(general, lineWidth));
}

void KRVUnArchiveFromSxfStruct(KRVPolygon& polygon, const Line_StructDF& r,
                               KRVGeneralManager& general)
{
    KRVUnArchiveSxfHead(polygon, r.layer, r.color, r.type, r.line_width, general);
    const std::shared_ptr<KRVVertexes>& outline = polygon.outLine();
    // The points are appended, so the polygon has to come with an empty outline.
    outline->appendPoint(KRVPoint{r.start_x, r.start_y, 0});
    outline->appendPoint(KRVPoint{r.end_x, r.end_y, 0});
}

void KRVUnArchiveFromSxfStruct(KRVPolygon& polygon, const Polyline_StructDF& r,
                               KRVGeneralManager& general)
{
    KRVUnArchiveSxfHead(polygon, r.layer, r.color, r.type, r.line_width, general);
    const std::shared_ptr<KRVVertexes>& outline = polygon.outLine();
    // This count is the only bound on the indices that p reads below, as p does not check them
    // itself.
    long n = KRVSxfPointCount(r.point_count, r.xs, r.ys);
    const auto p = [&](long i) { return KRVPoint{r.xs[std::size_t(i)], r.ys[std::size_t(i)], 0}; };
    // Only a last point that is the first closes the outline: a polyline may pass its start
    // point on the way and go on from there, and one that ends near its start (a tolerance
    // relative to the coordinates is most of a millimetre at survey coordinates) is left open
    // as the file left it.
    if (n > 1 && p(n - 1).x == p(0).x && p(n - 1).y == p(0).y) {
        // The repeated point is dropped because the closed flag already stands for the side back
        // to the start: (0, 0), (4, 0), (4, 3), (0, 0) becomes three points and a closed outline.
        // The test for n > 1 keeps a single point from matching itself and vanishing.
        outline->setIsPathClosed(true);
        --n;
    }
    for (long i = 0; i < n; ++i)
        outline->appendPoint(p(i));
}

void KRVUnArchiveFromSxfStruct(KRVCircle& circle, const Circle_StructDF& r,
                               KRVGeneralManager& general)
{
    KRVUnArchiveSxfHead(circle, r.layer, r.color, r.type, r.line_width, general);
    circle.setRectangle(rectAroundCentre(r.center_x, r.center_y, r.radius, r.radius));
}

void KRVUnArchiveFromSxfStruct(KRVCircle& circle, const Ellipse_StructDF& r,
                               KRVGeneralManager& general)
{
    KRVUnArchiveSxfHead(circle, r.layer, r.color, r.type, r.line_width, general);
    // The rectangle is that of the ellipse before its turn. The turn is kept separately as the
    // rotation angle.
    circle.setRectangle(rectAroundCentre(r.center_x, r.center_y, r.radius_x, r.radius_y));
    circle.setRotationAngle(r.rotation_angle);
}

void KRVUnArchiveFromSxfStruct(KRVArc& arc, const Arc_StructDF& r, KRVGeneralManager& general)
{
    KRVUnArchiveSxfHead(arc, r.layer, r.color, r.type, r.line_width, general);
    const KRVPoint centre{r.center_x, r.center_y, 0};
    arc.setCenterOPoint(centre);
    const KRVPoint start = KRVPointAtDistanceAndAngle(r.radius, r.start_angle, centre);
    const KRVPoint end = KRVPointAtDistanceAndAngle(r.radius, r.end_angle, centre);
    // The shape always runs clockwise from its start point; an arc the file gives
    // counter-clockwise is the same arc run from its end.
    arc.setStartOPoint(r.direction == 1 ? start : end);
    // An arc counter-clockwise from 0 to 90 degrees is kept as one that starts at the 90 degree
    // point and runs clockwise to the 0 degree point. The ends and the fixed clockwise flag belong
    // together, and changing one alone would draw the rest of the circle.
    arc.setEndOPoint(r.direction == 1 ? end : start);
    arc.setClockwise(true);
}

// Sets the geometry alone, leaving layer, colour and line attributes untouched. Unlike the
// circular arc, the ends are not swapped: start and end angles stay as the record has them and the
// direction goes into the clockwise flag.
void KRVSetEllipseArcGeometryFromSxf(KRVEllipseArc& arc, const Ellipse_Arc_StructDF& r)
{
    arc.setRotationAngle(r.rotation_angle);
    arc.setRectangle(rectAroundCentre(r.center_x, r.center_y, r.radius_x, r.radius_y));
    arc.setStartAngle(r.start_angle);
    arc.setEndAngle(r.end_angle);
    arc.setClockwise(r.direction != 0);
}

void KRVUnArchiveFromSxfStruct(KRVEllipseArc& arc, const Ellipse_Arc_StructDF& r,
                               KRVGeneralManager& general)
{
    KRVUnArchiveSxfHead(arc, r.layer, r.color, r.type, r.line_width, general);
    KRVSetEllipseArcGeometryFromSxf(arc, r);
}

void KRVUnArchiveFromSxfStruct(KRVLetter& letter, const Text_StructDF& r,
                               KRVGeneralManager& general)
{
    KRVSetLayerItemFromSxfCode(letter, r.layer, general);
    const std::optional<pf::Color> color = KRVSxfColorFromCode(general, r.color);
    const std::shared_ptr<KRVFontManager> fonts = general.fontManager();
    const std::optional<QString> fontName =
        fonts ? fonts->macFontNameFromWindowsFontSxfCode(r.font) : std::nullopt;
    const QString text = KRVSxfTextOfField(r.text);
    letter.setLine(text);
    const bool horizontal = r.direction == 1;
    // The size comes from the side of the box that lies across the line of text: its height for
    // horizontal text, its width for vertical.
    letter.setFontSize(SXFPointsPerCharacterHeight * (horizontal ? r.height : r.width));
    if (fontName)
        letter.setFontName(*fontName);
    letter.keepSxfTextBox(r.width, r.height, text);
    bool isKerning = false;
    // Measured only after the font and its size are set, as the fit depends on both. For vertical
    // text the sides are swapped, so that the length along the line comes first. The call also
    // decides through isKerning whether its answer is a kerning or an expansion, and just that one
    // is set.
    const float fit = letter.valueForString(
        text, horizontal ? NSSize{r.width, r.height} : NSSize{r.height, r.width}, isKerning);
    if (isKerning)
        letter.setKerning(fit);
    else
        letter.setExpansion(fit);
    // The box is worked out around a zero origin from the base point. The text's place in the
    // drawing goes into the origin alone, so it is not counted twice.
    const KRVRect rect = KRVShapeWithString::drawRectFromOrigin(
        KRVPoint{0, 0, 0}, r.width, r.height, static_cast<unsigned long>(r.base_point));
    letter.setOrigin(KRVPoint{r.text_x, r.text_y, 0});
    letter.setStringRect(rect);
    letter.setStringInterval(r.spacing);
    letter.setStringAngle(r.angle);
    // The slant is kept in radians, unlike the angle above, which is passed on as the record gives
    // it: 15 degrees becomes about 0.262.
    letter.setStringSlant(r.slant / 180 * std::numbers::pi);
    letter.setStringPlacement(static_cast<unsigned long>(r.base_point));
    letter.setStringDirect(static_cast<unsigned long>(r.direction));
    // A text whose colour code is unknown is drawn in black, where the line shapes are left
    // without a colour.
    letter.setStrokeColor(color.value_or(pf::Color::blackColor()));
    // Comes last, so that values worked out while the letter was half filled do not outlive the
    // setters above.
    letter.clearCacheValue();
}

void KRVUnArchiveFromSxfStruct(KRVSpline& spline, const Spline_StructDF& r,
                               KRVGeneralManager& general)
{
    KRVUnArchiveSxfHead(spline, r.layer, r.color, r.type, r.line_width, general);
    const std::shared_ptr<KRVCurves> outline = spline.outCurve();
    const bool open = r.open_close != 0;
    long n = KRVSxfPointCount(r.point_count, r.xs, r.ys);
    // A chain of cubic segments has 3k + 1 points: the start, then two controls and an end for
    // each segment. Surplus points at the end are cut off, so 9 points become 7, and fewer than 4
    // make no curve.
    n = n >= 4 ? n - (n - 1) % 3 : 0;
    const auto p = [&](long i) { return KRVPoint{r.xs[std::size_t(i)], r.ys[std::size_t(i)], 0}; };
    const auto anchor = [](KRVPoint c1, KRVPoint point, KRVPoint c2) {
        auto a = std::make_shared<KRVAnchor>(point);
        a->setControl1Point(c1);
        a->setControl2Point(c2);
        return a;
    };
    if (n > 0) {
        // Nothing runs into the first anchor yet, so its incoming control lies on the point
        // itself. Its outgoing control is p(1), which is why the loop starts at d = 1.
        const std::shared_ptr<KRVAnchor> first = anchor(p(0), p(0), p(1));
        outline->appendAnchor(first);
        // At each step p(d) is already the outgoing control of the anchor before. With 7 points, d
        // = 1 adds the anchor p(3) with controls p(2) and p(4), and d = 4 is the last segment,
        // which uses p(5) and p(6).
        for (long d = 1; d < n; d += 3) {
            if (d == n - 3) {
                // The last segment ends on an anchor of its own, or for a closed record runs
                // back into the first, whose point the last one repeats.
                if (open)
                    outline->appendAnchor(anchor(p(n - 2), p(n - 1), p(n - 1)));
                else
                    first->setControl1Point(p(n - 2));
                break;
            }
            outline->appendAnchor(anchor(p(d + 1), p(d + 2), p(d + 3)));
        }
    }
    // A closed spline is marked by the smooth end and not by the path flag, since its last segment
    // already runs back into the first anchor. Both flags are set even when there are no points.
    outline->setIsPathClosed(false);
    outline->setIsSmoothEnd(!open);
}

void KRVUnArchiveFromSxfStruct(KRVMarker& marker, const Point_Marker_StructDF& r,
                               KRVGeneralManager& general)
{
    KRVSetLayerItemFromSxfCode(marker, r.layer, general);
    // Code 0 leaves the marker the stroke colour it was built with.
    if (r.color != 0)
        marker.setStrokeColor(KRVSxfColorFromCode(general, r.color));
    const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
    // The width does not come from a code in the record: the manager's item at index 0 is taken
    // for each marker.
    marker.setLineWidthItem(widths ? widths->lineWidthItemAtIndex(0) : nullptr);
    marker.setCenterOPoint(KRVPoint{r.x, r.y, 0});
    marker.setMarkerCode(r.marker_code);
    marker.setRotatedAngle(static_cast<float>(r.angle));
    marker.setMarkerScale(static_cast<float>(r.scale));
}

void KRVSetPlacementLayerFromSxfCode(KRVShape& shape, int code,
                                     const std::vector<std::shared_ptr<KRVShape>>& members,
                                     KRVSxfPlacementRead& read, KRVGeneralManager& general)
{
    // Cleared first, so that it is set at the end only if the file gave no layer and another one
    // was put in its place.
    read.noLayerStandIn.reset();
    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    std::shared_ptr<KRVLayerItem> standIn;
    // Members are looked at only for code 0, so a layer the file names is not replaced by a
    // member's.
    if (code == 0 && layers) {
        // A member of a figure keeps the name of the layer it was read on, not the layer.
        for (const std::shared_ptr<KRVShape>& member : members) {
            if (!member)
                continue;
            // The first member that leads to a layer decides, by its layer item or else by its
            // layer name. Null members, and those with neither, are passed over.
            standIn = member->layerItem();
            if (!standIn && !member->layerName().isEmpty())
                standIn = layers->layerItemFromName(member->layerName());
            if (standIn)
                break;
        }
    }
    // Without a member on a layer the placement goes on "untitled", as every feature on no
    // layer does: found by its name again after a save, wherever the user moved the layers
    // or added others (the first layer of the list would be another one then).
    if (!standIn) {
        KRVSetLayerItemFromSxfCode(shape, code, general);
        if (code == 0)
            read.noLayerStandIn = shape.layerItem();
        return;
    }
    shape.setLayerItem(standIn);
    shape.setLayerName(standIn->layerName());
    read.noLayerStandIn = standIn;
}

void KRVUnArchiveFromSxfStruct(KRVGroup& group, const Sfigloc_StructDF& r,
                               const std::vector<std::shared_ptr<KRVShape>>& members,
                               KRVGeneralManager& general)
{
    // Only the layer and the name of the record are used here. Its point, angle and ratios are not
    // applied to the group.
    KRVSxfPlacementRead read;
    KRVSetPlacementLayerFromSxfCode(group, r.layer, members, read, general);
    group.setSxfPlacementRead(std::move(read));
    group.setGroupName(KRVSxfTextOfField(r.name));
    group.setStrokeColor(pf::Color::redColor());
}

void KRVUnArchiveFromSxfStruct(KRVPart& part, const Sfigloc_StructDF& r,
                               const std::vector<std::shared_ptr<KRVShape>>& members,
                               KRVGeneralManager& general)
{
    KRVSxfPlacementRead read;
    KRVSetPlacementLayerFromSxfCode(part, r.layer, members, read, general);
    // This is the file's placement point unchanged. The shift to the item's corner that
    // KRVSxfPartPositionFromPlacement works out is not applied here.
    part.setPosition_x(r.x);
    part.setPosition_y(r.y);
    part.setAngle(r.angle);
    part.setRatio_x(static_cast<float>(r.ratio_x));
    part.setRatio_y(static_cast<float>(r.ratio_y));
    // Pairs the file's double with the ratio the part reports, so it has to follow the setters. A
    // ratio of 0.1 is passed to the part as the float 0.100000001, and the file's own number would
    // otherwise be lost.
    read.ratioX = KRVSxfReadNumber{r.ratio_x, part.ratio_x()};
    read.ratioY = KRVSxfReadNumber{r.ratio_y, part.ratio_y()};
    part.setSxfPlacementRead(std::move(read));
}
