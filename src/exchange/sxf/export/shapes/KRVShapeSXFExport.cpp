// The SXF export shared by every shape: the dispatch to a feature, the common head, the layer
// code, the export offset, the composite curves of the base and the four fill features.

#include "shapes/KRVShape.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVText.h"
#include "curves/KRVCurves.h"
#include "exchange/sxf/SXF_IO_Main.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "exchange/sxf/export/SXFUnkeptValues.h"
#include "geometry/KRVTolerances.h"
#include "platform/CP932.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLayerManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"

#include <span>
#include <typeinfo>

namespace {

// Points a fill record at its boundary curves. The first number of the set is the outline and the
// rest are holes: 5, 6, 7 gives outline_curve 5, inner_count 2 and inner_curves 6 and 7. The
// outline's number must therefore come first in the list. A shape without numbers gets outline 0
// and no holes.
template <class Record> void fillAreaReference(Record& record, const KRVShape& shape)
{
    record.inner_curves.clear();
    const std::optional<pf::IndexSet>& curves = shape.compositeCurveIndexSet();
    if (!curves || curves->isEmpty()) {
        record.outline_curve = 0;
        record.inner_count = 0;
        return;
    }
    const QList<unsigned long> numbers = curves->toList();
    record.outline_curve = int(numbers.front());
    record.inner_count = int(numbers.size() - 1);
    for (qsizetype i = 1; i < numbers.size(); ++i)
        record.inner_curves.push_back(int(numbers[i]));
}

// A missing colour does not count as transparent.
bool isTransparent(const std::optional<pf::Color>& color)
{
    return color && color->alphaComponent() < 1.0;
}

// What the records have no field for, counted once for the shape whose feature is written.
void countWhatIsNotCarried(const KRVShape& shape, KRVGeneralManager& general,
                           SXFExportLosses& losses)
{
    if (shape.hasShadow())
        ++losses.shadows;
    const KRVFill fill = shape.fillColor();
    // Stroke and fill share one flag, so a shape with both transparent adds one to the count, not
    // two.
    bool transparent = isTransparent(shape.strokeColor());
    if (const auto* color = std::get_if<pf::Color>(&fill))
        transparent = transparent || color->alphaComponent() < 1.0;
    else if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill))
        transparent = transparent || (*gradient && (*gradient)->hasAlpha());
    if (transparent)
        ++losses.transparentColours;
    if (typeid(shape) == typeid(KRVRectangle)) {
        const auto& rectangle = static_cast<const KRVRectangle&>(shape);
        if (rectangle.radiusOfX() != 0 || rectangle.radiusOfY() != 0)
            ++losses.roundedCorners;
    }
    SXFCountUnkeptShapeValues(shape, general, losses);
}

// Builds a record with its defaults, lets the caller fill it and wraps it under the feature's
// name. The filler has no way to refuse; a class that can refuse must build its record itself, as
// the spline does.
template <class Record, class Fill> std::optional<sxf::Feature> feature(const char* name, Fill fill)
{
    Record record{};
    fill(record);
    return sxf::Feature{name, std::move(record)};
}

// Serves the three classes that archiveShape sends here. The general manager is dereferenced
// unchecked, since archiveShape has already returned when there is none.
std::optional<sxf::Feature> placement(KRVShape& shape, SXF_IO_Main& main)
{
    KRVGeneralManager& general = *main.general();
    return feature<Sfigloc_StructDF>("SFIG_LOCATE", [&](Sfigloc_StructDF& r) {
        if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
            group->archiveGroupToSXFStruct(r, main);
        } else if (const auto* part = dynamic_cast<const KRVPart*>(&shape)) {
            // This writes the item's own name into the record, so the replacement name below has
            // to be copied after it.
            part->archivePartToSXFStruct(r, general);
            // The figure of its part item may go under another name in the file.
            if (const QString name = main.partItemFigureName(part->itemName());
                name != part->itemName())
                pf::copyToCP932(name, std::span<char>(r.name));
        } else if (const auto* text = dynamic_cast<const KRVText*>(&shape)) {
            text->archiveTextToSXFStruct(r, main);
        }
    });
}

// A hatch goes before a fill colour: a shape with both is written by its hatch. A hatch of a kind
// other than 0, 1 or 2 falls through to the fill colour, and a nil fill then gives no feature,
// which sends the shape on to featureByClass.
std::optional<sxf::Feature> fillFeature(const KRVShape& shape, KRVGeneralManager& general)
{
    if (const std::shared_ptr<KRVHatchItem> hatch = shape.hatchItem()) {
        switch (hatch->hatchKind()) {
        case 0:
            return feature<Fill_area_style_hatching_StructDF>(
                "FILL_AREA_STYLE_HATCHING",
                [&](auto& r) { shape.archiveFillAreaStyleHatchingToSXFStruct(r, general); });
        case 1:
            return feature<Fill_area_style_tiles_Struct>("FILL_AREA_STYLE_TILES", [&](auto& r) {
                shape.archiveFillAreaStyleTilesToSXFStruct(r, general);
            });
        case 2:
            return feature<Externally_Defined_Hatch_StructDF>(
                "EXTERNALLY_DEFINED_HATCH",
                [&](auto& r) { shape.archiveExternallyDefinedHatchToSXFStruct(r, general); });
        default:
            break;
        }
    }
    if (KRVFillIsNil(shape.fillColor()))
        return std::nullopt;
    return feature<Fill_area_style_colour_StructDF>("FILL_AREA_STYLE_COLOUR", [&](auto& r) {
        shape.archiveFillAreaStyleColourToSXFStruct(r, general);
    });
}

// Chooses the feature by exact class: typeid does not match a derived class, so a new subclass
// needs a branch of its own or it ends at the last return and is not written. The result is the
// outline or annotation alone; fills are settled in fillFeature.
std::optional<sxf::Feature> featureByClass(KRVShape& shape, KRVGeneralManager& general)
{
    const std::type_info& type = typeid(shape);
    if (type == typeid(KRVPolygon)) {
        const auto& polygon = static_cast<const KRVPolygon&>(shape);
        // A line of fewer than two points is no feature a file can hold: it is left out (and
        // told), never the whole file refused.
        if (!polygon.outLine() || polygon.outLine()->count() < 2) {
            // Short polygons share this counter with short splines.
            ++general.sxfExportLosses().shortSplines;
            return std::nullopt;
        }
        if (polygon.isLine())
            return feature<Line_StructDF>(
                "LINE", [&](auto& r) { polygon.archiveLineToSXFStruct(r, general); });
        return feature<Polyline_StructDF>(
            "POLYLINE", [&](auto& r) { polygon.archivePolylineToSXFStruct(r, general); });
    }
    if (type == typeid(KRVRectangle))
        return feature<Polyline_StructDF>("POLYLINE", [&](auto& r) {
            static_cast<const KRVRectangle&>(shape).archiveRectangleToSXFStruct(r, general);
        });
    if (type == typeid(KRVCircle)) {
        const auto& circle = static_cast<const KRVCircle&>(shape);
        if (circle.isEllipse())
            return feature<Ellipse_StructDF>(
                "ELLIPSE", [&](auto& r) { circle.archiveEllipseToSXFStruct(r, general); });
        return feature<Circle_StructDF>(
            "CIRCLE", [&](auto& r) { circle.archiveCircleToSXFStruct(r, general); });
    }
    if (type == typeid(KRVArc))
        return feature<Arc_StructDF>("ARC", [&](auto& r) {
            static_cast<const KRVArc&>(shape).archiveArcToSXFStruct(r, general);
        });
    if (type == typeid(KRVLetter))
        return feature<Text_StructDF>("TEXT", [&](auto& r) {
            // The cast drops no const: the shape comes in as non-const because this method, like
            // those of the dimensions and leaders, is not a const one.
            static_cast<KRVLetter&>(shape).archiveLetterToSXFStruct(r, general);
        });
    if (type == typeid(KRVSpline)) {
        Spline_StructDF record{};
        // The spline may refuse by returning false, so its record is built here and not through
        // feature().
        if (!static_cast<const KRVSpline&>(shape).archiveSplineToSXFStruct(record, general)) {
            ++general.sxfExportLosses().shortSplines;
            return std::nullopt;
        }
        return sxf::Feature{"SPLINE", std::move(record)};
    }
    if (type == typeid(KRVEllipseArc))
        return feature<Ellipse_Arc_StructDF>("ELLIPSE_ARC", [&](auto& r) {
            static_cast<const KRVEllipseArc&>(shape).archiveEllipseArcToSXFStruct(r, general);
        });
    if (type == typeid(KRVMarker))
        return feature<Point_Marker_StructDF>("POINT_MARKER", [&](auto& r) {
            static_cast<const KRVMarker&>(shape).archiveMarkerToSXFStruct(r, general);
        });
    if (type == typeid(KRVStraightDimension))
        return feature<LinearDim_StructDF>("LINEAR_DIMENSION", [&](auto& r) {
            static_cast<KRVStraightDimension&>(shape).archiveSDimensionToSXFStruct(r, general);
        });
    if (type == typeid(KRVAngleDimension))
        return feature<AngularDim_StructDF>("ANGULAR_DIMENSION", [&](auto& r) {
            static_cast<KRVAngleDimension&>(shape).archiveADimensionToSXFStruct(r, general);
        });
    if (type == typeid(KRVDiameterDimension))
        return feature<DiameterDim_StructDF>("DIAMETER_DIMENSION", [&](auto& r) {
            static_cast<KRVDiameterDimension&>(shape).archiveDDimensionToSXFStruct(r, general);
        });
    if (type == typeid(KRVRadiusDimension))
        return feature<RadiusDim_StructDF>("RADIUS_DIMENSION", [&](auto& r) {
            static_cast<KRVRadiusDimension&>(shape).archiveRDimensionToSXFStruct(r, general);
        });
    // A leader of one point goes as that point twice; one of no point has no place in a file
    // at all: it is left out, and told.
    if (const auto* leader = dynamic_cast<const KRVLeaderShape*>(&shape);
        leader && leader->vertexCount() == 0) {
        // This test must stand before the two leader classes below, which would otherwise write a
        // record for a leader without points.
        ++general.sxfExportLosses().emptyLeaders;
        return std::nullopt;
    }
    if (type == typeid(KRVLeaderNote))
        return feature<Label_StructDF>("LABEL", [&](auto& r) {
            static_cast<KRVLeaderNote&>(shape).archiveLeaderNoteToSXFStruct(r, general);
        });
    if (type == typeid(KRVBalloon))
        return feature<Balloon_StructDF>("BALLOON", [&](auto& r) {
            static_cast<KRVBalloon&>(shape).archiveBalloonToSXFStruct(r, general);
        });
    // Images end here too; archiveShape counts them once it sees that nothing was written.
    return std::nullopt;
}

} // namespace

// Turns one shape into its main feature, or nothing. Groups, parts and texts become placements; a
// shape that can bound an area is tried as a fill; whatever is left goes by its class. The record
// is then checked, and only a record that passes has its shadow, transparency and rounded corners
// counted, so a dropped shape does not add those losses.
std::optional<sxf::Feature> KRVShape::archiveShape(KRVShape& shape, SXF_IO_Main& main)
{
    const std::shared_ptr<KRVGeneralManager>& run = main.general();
    if (!run)
        return std::nullopt;
    KRVGeneralManager& general = *run;
    SXFExportLosses& losses = general.sxfExportLosses();

    const std::type_info& type = typeid(shape);
    std::optional<sxf::Feature> written;
    if (type == typeid(KRVGroup) || type == typeid(KRVPart) || type == typeid(KRVText)) {
        written = placement(shape, main);
    } else if (std::optional<sxf::Feature> fill =
                   shape.hasSXFCompositeCurve() ? fillFeature(shape, general) : std::nullopt) {
        // Without curve numbers the used-items pass found the outline unwritable (and
        // counted it): an area over no boundary is not written.
        if (!shape.compositeCurveIndexSet())
            return std::nullopt;
        // The area stands in for the outline here: a filled rectangle gives a fill feature and no
        // polyline from this method.
        written = std::move(fill);
    } else {
        written = featureByClass(shape, general);
        // Only what the shape draws is lost: a marker or a dimension keeps a fill it never
        // shows.
        if (written && ((shape.drawsHatch() && shape.hatchItem()) ||
                        (shape.canDrawFill() && !KRVFillIsNil(shape.fillColor()))))
            ++losses.fillsLeftOut;
    }
    if (!written) {
        // The other reasons for writing nothing are counted where they arise; an image has no
        // branch that could do so.
        if (dynamic_cast<const KRVImage*>(&shape))
            ++losses.images;
        return std::nullopt;
    }
    // The check is made on the finished record, after offsets and conversions, so a bad value from
    // any of those steps is caught as well as one stored in the shape.
    if (!SXFRecordIsWritable(written->record)) {
        ++losses.nonFiniteShapes;
        return std::nullopt;
    }
    countWhatIsNotCarried(shape, general, losses);
    return written;
}

// Gives the main feature of a shape and those that must follow it: the arc drawn over its own
// filled sector, or the holes of an unfilled polygon or spline. The main feature comes first, and
// without one the list is empty. A hole or arc that cannot be written is left out without touching
// the features already gathered.
std::vector<sxf::Feature> KRVShape::archiveShapeFeatures(KRVShape& shape, SXF_IO_Main& main)
{
    std::vector<sxf::Feature> features;
    std::optional<sxf::Feature> written = archiveShape(shape, main);
    if (!written)
        return features;
    features.push_back(std::move(*written));
    // A written feature proves that the general manager is there, since archiveShape gives none
    // without it.
    KRVGeneralManager& general = *main.general();
    SXFExportLosses& losses = general.sxfExportLosses();
    const std::type_info& type = typeid(shape);
    // Judged by the record that was written, so the choice made in fillFeature does not have to be
    // repeated here.
    const bool isArea =
        std::holds_alternative<Fill_area_style_colour_StructDF>(features.front().record) ||
        std::holds_alternative<Fill_area_style_hatching_StructDF>(features.front().record) ||
        std::holds_alternative<Fill_area_style_tiles_Struct>(features.front().record) ||
        std::holds_alternative<Externally_Defined_Hatch_StructDF>(features.front().record);
    // A filled arc's area is the sector, whose curve is not drawn: the arc goes over it as a
    // feature of its own.
    if ((type == typeid(KRVArc) || type == typeid(KRVEllipseArc)) && isArea) {
        // Counted for each filled arc, also when it has no stroke and nothing follows its area.
        ++losses.filledArcs;
        if (shape.canDrawStroke() && shape.strokeColor()) {
            // Asking archiveShape again would choose the fill a second time and count the losses
            // twice; featureByClass goes straight to the arc record.
            if (std::optional<sxf::Feature> arc = featureByClass(shape, general);
                arc && SXFRecordIsWritable(arc->record))
                features.push_back(std::move(*arc));
        }
        return features;
    }
    // A filled shape carries its holes as the curves of its area; an unfilled one as closed
    // lines of their own, drawn as the shape's outline is, so that a reopened drawing still
    // shows them.
    if ((type != typeid(KRVPolygon) && type != typeid(KRVSpline)) || isArea)
        return features;
    const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape);
    const auto* spline = dynamic_cast<const KRVSpline*>(&shape);
    std::size_t holes = 0;
    if (polygon && polygon->hasInside() && polygon->insideLines())
        holes = polygon->insideLines()->size();
    else if (spline && spline->hasInside())
        holes = spline->insideCurves().size();
    // Holes are numbered from 0, as compositeCurveElement takes them; the outline, -1, is already
    // the main feature. With two holes k runs over 0 and 1.
    for (std::size_t k = 0; k < holes; ++k) {
        std::optional<sxf::Feature> hole = shape.compositeCurveElement(long(k), general);
        if (!hole) {
            // Only this hole is lost. The loop goes on, and later holes keep their numbers.
            ++losses.shortSplines;
            continue;
        }
        std::visit(
            [&](auto& r) {
                // The element brings the head of its own line, which the shape's replaces. The
                // requires test lets the visitor compile for records without a line width, and
                // leaves those as they are.
                if constexpr (requires { r.line_width; })
                    shape.archiveToSXFStruct(r, general);
            },
            hole->record);
        // A hole bounds an area: closed even where its line was not marked so.
        if (auto* line = std::get_if<Polyline_StructDF>(&hole->record);
            line && !line->xs.empty() &&
            (line->xs.front() != line->xs.back() || line->ys.front() != line->ys.back())) {
            // A hole A, B, C gets A again and goes as four points. The ends are compared exactly,
            // so ends that differ by a rounding error also get the extra point. The count has to
            // be set anew, since the element was counted before.
            line->xs.push_back(line->xs.front());
            line->ys.push_back(line->ys.front());
            line->point_count = int(line->xs.size());
        }
        if (!SXFRecordIsWritable(hole->record)) {
            ++losses.nonFiniteShapes;
            continue;
        }
        features.push_back(std::move(*hole));
    }
    return features;
}

// Tells which classes can bound an area, by exact class. archiveShape offers a fill feature only
// to these, so a class added here must also trace its outline in compositeCurveElements or
// compositeCurveElement; with the base versions it would have no elements and its curves would be
// found unwritable.
bool KRVShape::hasSXFCompositeCurve() const
{
    const std::type_info& type = typeid(*this);
    return type == typeid(KRVRectangle) || type == typeid(KRVPolygon) ||
           type == typeid(KRVCircle) || type == typeid(KRVArc) || type == typeid(KRVEllipseArc) ||
           type == typeid(KRVSpline);
}

// The head of the line records. The layer goes as its place among the used layers, and a missing
// dash or width item is handed on as null.
void KRVShape::archiveHeadToSXF(int& layer, int& color, int& type, int& lineWidth,
                                KRVGeneralManager& general) const
{
    layer = SXFLayerField(layerIndexWithGeneral(general));
    color = SXFColourCode(general, strokeColor());
    type = SXFDashCode(general, dashItem().get());
    lineWidth = SXFLineWidthCode(general, lineWidthItem().get());
}

// Gives the place, counted from 1, of the shape's layer in the sorted list of used layer codes.
// With codes 2, 5 and 9 in use, a layer of code 5 gives 2. Without the used-items dictionary, or
// with a code that is not in its list, the result is KRVNotFound, so the dictionary has to be
// built before any record is filled.
long KRVShape::layerIndexWithGeneral(KRVGeneralManager& general) const
{
    // A member of a group or a part item is drawn on its owner's layer, but keeps the layer
    // it was read on or drawn on, which the file carries; a shape without a layer of the
    // list goes on layer 1.
    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    long code = KRVNotFound;
    if (layers && isChild()) {
        // A name that the layer list does not hold leaves the code unset, and the lookup by
        // layerItem() below takes over.
        if (const auto own = layers->layerItemFromName(layerName()))
            code = layers->sxfCodeOfLayerItem(own.get());
    }
    if (layers && code == KRVNotFound)
        code = layers->sxfCodeOfLayerItem(layerItem().get());
    if (code == KRVNotFound)
        code = 1;
    if (!general.hasUsedItemsDictionary())
        return KRVNotFound;
    const QVariantList sorted =
        general.usedItemsDictionary().value(QStringLiteral("KRVUsedLayerSortedArray")).toList();
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (sorted[i].toULongLong() == static_cast<unsigned long long>(code))
            return long(i + 1);
    }
    return KRVNotFound;
}

// The shift to add to each coordinate written. A shape inside a part item gets none: its
// coordinates belong to the item, and the placement of the part carries the shift. Adding it here
// as well would move the figure twice.
KRVSize KRVShape::sxfExportOffset(KRVGeneralManager& general) const
{
    if (partItemParent())
        return {};
    return general.transformSXFFormatAtShape(*this);
}

// The base knows one curve, the outline at -1, drawn with the shape's own stroke. A class with
// holes, such as the polygon, overrides this; false tells the caller that the number has no curve.
bool KRVShape::archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                                     long count) const
{
    if (count != -1)
        return false;
    SXFFillCurveRecord(record, general, strokeColor(), dashItem().get(), lineWidthItem().get(),
                       canDrawStroke());
    return true;
}

// Hands out the elements of one curve, a call at a time. The caller starts elementCount at 0 and
// calls until nothing comes back: a circle gives its halves at 0 and 1, and nothing at 2. The
// index moves on only when an element is returned. The whole list is built again on each call, so
// the shape must not change between calls.
std::optional<sxf::Feature> KRVShape::archiveCompositeCurveElement(long count, SXF_IO_Main& main,
                                                                   int& elementCount)
{
    if (elementCount < 0 || !main.general())
        return std::nullopt;
    std::vector<sxf::Feature> elements = compositeCurveElements(count, *main.general());
    if (std::size_t(elementCount) >= elements.size())
        return std::nullopt;
    return std::move(elements[std::size_t(elementCount++)]);
}

// A class whose curve is a single element overrides this; one with several overrides
// compositeCurveElements instead.
std::optional<sxf::Feature> KRVShape::compositeCurveElement(long, KRVGeneralManager&)
{
    return std::nullopt;
}

// Wraps the single element of a curve in a list, which stays empty when there is none. Circles and
// arcs override it, as their boundary takes more than one element.
std::vector<sxf::Feature> KRVShape::compositeCurveElements(long count, KRVGeneralManager& general)
{
    std::vector<sxf::Feature> elements;
    if (std::optional<sxf::Feature> element = compositeCurveElement(count, general))
        elements.push_back(std::move(*element));
    return elements;
}

void KRVShape::archiveFillAreaStyleHatchingToSXFStruct(Fill_area_style_hatching_StructDF& record,
                                                       KRVGeneralManager& general) const
{
    record.layer = SXFLayerField(layerIndexWithGeneral(general));
    fillAreaReference(record, *this);
    const std::shared_ptr<KRVHatchItem> hatch = hatchItem();
    // Without a hatch item the record holds just its layer and boundary.
    if (!hatch)
        return;
    const KRVSize offset = sxfExportOffset(general);
    const KRVRect& bounds = realBounds();
    // The centre of the bounds with the export offset: origin 10, width 40 and offset 5 give 10 +
    // 20 + 5 = 35. The start points below are worked out from it and so need no offset of their
    // own.
    const double cx = bounds.origin.x + bounds.size.width / 2 + offset.width;
    const double cy = bounds.origin.y + bounds.size.height / 2 + offset.height;
    const auto& parts = hatch->hatchParts();
    // The record holds four families; the rest are left out and counted.
    const std::size_t written = std::min<std::size_t>(parts.size(), 4);
    // Six parts write four and add two to the count. The test also keeps the unsigned subtraction
    // to cases where something is left over.
    if (parts.size() > written)
        general.sxfExportLosses().extraHatchParts += long(parts.size() - written);
    record.line_count = int(written);
    for (std::size_t i = 0; i < written; ++i) {
        const KRVHatchPart* part = parts[i].get();
        if (!part)
            continue;
        record.line_colors[i] = SXFColourCode(general, part->strokeColor());
        record.line_types[i] = SXFDashCode(general, part->dashItem().get());
        record.line_widths[i] = SXFLineWidthCode(general, part->lineWidthItem().get());
        // Each family through a point of its own lines: their offsets across the lines are
        // what tells apart the families of a band.
        const KRVPoint start = part->startPointFromCenter({cx, cy});
        record.start_xs[i] = start.x;
        record.start_ys[i] = start.y;
        record.spacings[i] = part->sxfPitchToWrite();
        record.angles[i] = part->sxfDegreeToWrite();
    }
}

// Only the pattern's origin is a position and takes the export offset; steps, angles and scales go
// as the hatch holds them.
void KRVShape::archiveFillAreaStyleTilesToSXFStruct(Fill_area_style_tiles_Struct& record,
                                                    KRVGeneralManager& general) const
{
    record.layer = SXFLayerField(layerIndexWithGeneral(general));
    fillAreaReference(record, *this);
    const std::shared_ptr<KRVHatchItem> hatch = hatchItem();
    if (!hatch)
        return;
    const KRVSize offset = sxfExportOffset(general);
    // A hatch without a symbol name goes with an empty one.
    SXFCopyText(hatch->symbolName().value_or(QString()), record.name, general.sxfExportLosses());
    record.color = SXFColourCode(general, hatch->patternColor());
    record.origin_x = double(hatch->patternOrigin_x()) + offset.width;
    record.origin_y = double(hatch->patternOrigin_y()) + offset.height;
    record.x_step = hatch->xStep();
    record.x_angle = hatch->xAngle();
    record.y_step = hatch->yStep();
    record.y_angle = hatch->yAngle();
    record.scale_x = hatch->markerXScale();
    record.scale_y = hatch->markerYScale();
    record.symbol_angle = hatch->markerAngle();
}

// The record carries the pattern by name alone, beside its layer and boundary.
void KRVShape::archiveExternallyDefinedHatchToSXFStruct(Externally_Defined_Hatch_StructDF& record,
                                                        KRVGeneralManager& general) const
{
    record.layer = SXFLayerField(layerIndexWithGeneral(general));
    fillAreaReference(record, *this);
    if (const std::shared_ptr<KRVHatchItem> hatch = hatchItem())
        SXFCopyText(hatch->hatchName(), record.name, general.sxfExportLosses());
}

void KRVShape::archiveFillAreaStyleColourToSXFStruct(Fill_area_style_colour_StructDF& record,
                                                     KRVGeneralManager& general) const
{
    record.layer = SXFLayerField(layerIndexWithGeneral(general));
    fillAreaReference(record, *this);
    const KRVFill fill = fillColor();
    if (const auto* color = std::get_if<pf::Color>(&fill)) {
        record.color = SXFColourCode(general, *color);
    } else if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
               gradient && *gradient) {
        // The record has one colour, so a gradient goes as its first. A gradient of a single value
        // loses nothing by that and is not counted.
        record.color = SXFColourCode(general, (*gradient)->firstColor());
        if ((*gradient)->countOfValues() > 1)
            ++general.sxfExportLosses().gradientColours;
    } else {
        // Reached when the fill holds neither a colour nor a gradient object.
        record.color = 1;
    }
}

// Traces the outline and each hole as they would be written and checks the records. It stops at
// the first failure, so a shape adds one loss here however many of its curves are bad, and one bad
// hole makes the whole set unwritable.
bool KRVShape::sxfCompositeCurvesAreWritable(KRVGeneralManager& general, unsigned long holes)
{
    SXFExportLosses& losses = general.sxfExportLosses();
    // With two holes this runs over -1, 0 and 1. The cast matters: compared with an unsigned long,
    // -1 would turn into a huge number and the loop would not run at all.
    for (long count = -1; count < long(holes); ++count) {
        const std::vector<sxf::Feature> elements = compositeCurveElements(count, general);
        if (elements.empty()) {
            // Every class with curves traces each of them, except an outline of fewer than
            // two anchors or points.
            const bool shortOutline =
                typeid(*this) == typeid(KRVSpline) || typeid(*this) == typeid(KRVPolygon);
            ++(shortOutline ? losses.shortSplines : losses.nonFiniteShapes);
            return false;
        }
        for (const sxf::Feature& element : elements) {
            if (!SXFRecordIsWritable(element.record)) {
                ++losses.nonFiniteShapes;
                return false;
            }
        }
    }
    return true;
}
