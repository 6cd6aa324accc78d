/*
 * Turns the SXF area records into shapes with a fill or a hatch. Each entry point copies the
 * record's curve numbers into AreaCurves, and areaFromCurves has the composite curve manager build
 * the geometry: a circle when the outline traces a whole round and there are no holes, else a
 * spline or a polygon. The shape comes back with the bounds of its outline, from which a line
 * hatch takes its centre. The curves must be in the manager before any of this runs, since the
 * numbers are looked up at once and not kept. A shape is returned in every case, if need be
 * without a hatch.
 */
#include "exchange/sxf/KRVSxfAreaReaders.h"

#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVCompositeCurveManager.h"
#include "exchange/sxf/KRVSxfImportCodes.h"
#include "exchange/sxf/KRVSxfReadHatches.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/IndexSet.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <algorithm>

namespace {

// The number of a curve as the manager's position: the file's number as it is.
struct AreaCurves {
    int outline = 0;
    std::vector<int> inner;
};

// A template, so that each record struct serves by its field names alone.
template <class Record> AreaCurves curvesOf(const Record& record)
{
    AreaCurves curves;
    curves.outline = record.outline_curve;
    // The smaller of the stated count and the list's length is taken, so the copy stays inside the
    // list: a count of 5 with 3 numbers gives 3. A negative count is raised to 0 before the cast,
    // which would otherwise turn it into a huge size.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(record.inner_count, 0)),
                                       record.inner_curves.size());
    curves.inner.assign(record.inner_curves.begin(),
                        record.inner_curves.begin() + static_cast<std::ptrdiff_t>(count));
    return curves;
}

// The lists the manager makes of the numbers it holds, in record order.
template <class List, class Make>
std::vector<std::shared_ptr<List>> innerListsOf(const AreaCurves& c, Make make)
{
    std::vector<std::shared_ptr<List>> lists;
    for (const int number : c.inner) {
        // The manager answers null for a position without a curve or a path, so the result can be
        // shorter than c.inner and its indexes need not match the record's.
        if (std::shared_ptr<List> list = make(number))
            lists.push_back(std::move(list));
    }
    return lists;
}

// The area's shape and the bounds of its outline alone.
struct AreaRead {
    std::shared_ptr<KRVShape> shape;
    KRVRect outlineBounds;
};

// An area bounded by a curve that traces a circle or an ellipse with the file's own arcs, and
// by no hole, is that circle or ellipse, drawn with the curve's stroke; none for any other.
AreaRead roundArea(const AreaCurves& c, const KRVCompositeCurveManager& manager,
                   const KRVGeneralManager& general)
{
    // One hole is enough to rule the circle out, since the KRVCircle made here is given no inner
    // outlines.
    const std::optional<sxf::FeatureRecord> round =
        c.inner.empty() ? manager.roundAtIndex(c.outline) : std::nullopt;
    if (!round)
        return {};
    auto circle = std::make_shared<KRVCircle>();
    KRVRect rectangle;
    if (const auto* r = std::get_if<Circle_StructDF>(&*round)) {
        // The rectangle is a corner and a full size: centre (50, 30) with radius 10 gives corner
        // (40, 20) and size 20 by 20.
        rectangle = {{r->center_x - r->radius, r->center_y - r->radius, 0},
                     {2 * r->radius, 2 * r->radius}};
    } else if (const auto* e = std::get_if<Ellipse_StructDF>(&*round)) {
        // This is the ellipse's box before turning, as the angle is set apart. Its middle is the
        // ellipse's centre at any angle, so it still serves to centre a hatch.
        rectangle = {{e->center_x - e->radius_x, e->center_y - e->radius_y, 0},
                     {2 * e->radius_x, 2 * e->radius_y}};
        circle->setRotationAngle(e->rotation_angle);
    }
    circle->setRectangle(rectangle);
    const long n = c.outline;
    circle->setStrokeColor(manager.canStrokeAtIndex(n)
                               ? KRVSxfColorFromCode(general, manager.strokeColorCodeAtIndex(n))
                               : std::nullopt);
    circle->setDashItem(KRVSxfDashFromCode(general, manager.dashCodeAtIndex(n)));
    circle->setLineWidthItem(KRVSxfLineWidthFromCode(general, manager.lineWidthCodeAtIndex(n)));
    return {circle, rectangle};
}

AreaRead areaFromCurves(const AreaCurves& c, const KRVGeneralManager& general)
{
    const std::shared_ptr<KRVCompositeCurveManager> manager = general.compositeCurveManager();
    if (manager) {
        // The round form has to be tried first: arcs mark their curve as holding curves, so the
        // test further down would make such an outline a spline.
        if (AreaRead round = roundArea(c, *manager, general); round.shape)
            return round;
    }
    pf::IndexSet numbers;
    // Negative numbers stay out of the set because the cast to unsigned long would make huge
    // positions of them. 0 may go in, as the manager answers its default there.
    for (const int number : c.inner)
        if (number >= 0)
            numbers.addIndex(static_cast<unsigned long>(number));
    if (c.outline >= 0)
        numbers.addIndex(static_cast<unsigned long>(c.outline));
    AreaRead area;
    // The choice holds for the area as a whole: one arc in a hole makes a straight outline a curve
    // list too, as the spline takes KRVCurves and the polygon KRVVertexes.
    if (manager && manager->hasCurveAtIndexSet(numbers)) {
        auto spline = std::make_shared<KRVSpline>();
        area.shape = spline;
        if (std::shared_ptr<KRVCurves> outline = manager->createCurvesAtIndex(c.outline)) {
            // Read before the move below, which leaves outline empty. Without an outline the
            // bounds keep their initial value.
            area.outlineBounds = outline->KRVBounds();
            spline->setOutCurve(std::move(outline));
        }
        KRVCurvesArray inner = innerListsOf<KRVCurves>(
            c, [&](int number) { return manager->createCurvesAtIndex(number); });
        if (!inner.empty())
            spline->setInsideCurves(std::move(inner));
        return area;
    }
    auto polygon = std::make_shared<KRVPolygon>();
    area.shape = polygon;
    if (!manager)
        return area;
    if (std::shared_ptr<KRVVertexes> outline = manager->createVertexesAtIndex(c.outline)) {
        area.outlineBounds = outline->KRVBounds();
        polygon->setOutLine(outline);
    }
    KRVVertexesArray inner = innerListsOf<KRVVertexes>(
        c, [&](int number) { return manager->createVertexesAtIndex(number); });
    if (!inner.empty())
        polygon->setInsideLinesWithProcedure(std::move(inner));
    return area;
}

} // namespace

std::shared_ptr<KRVShape>
KRVCreateExternallyDefinedHatchFromSXFStruct(const Externally_Defined_Hatch_StructDF& record,
                                             KRVGeneralManager& general)
{
    const AreaRead area = areaFromCurves(curvesOf(record), general);
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    if (!hatches)
        return area.shape;
    const QString name = KRVSxfTextOfField(record.name);
    std::shared_ptr<KRVHatchItem> item = hatches->hatchItemFromName(name);
    if (!item) {
        // A hatch defined outside the file that this document lacks: kept by name, so that
        // the next write names it again, drawing nothing meanwhile.
        item = KRVHatchItem::make();
        item->setHatchName(name);
        item->setHatchKind(2);
        item->setSymbolName(std::nullopt);
        hatches->addHatchItem(item);
    }
    area.shape->setHatchItem(item);
    return area.shape;
}

std::shared_ptr<KRVShape>
KRVCreateFillAreaStyleColourFromSXFStruct(const Fill_area_style_colour_StructDF& record,
                                          KRVGeneralManager& general)
{
    const AreaRead area = areaFromCurves(curvesOf(record), general);
    // An unknown code sets an empty fill outright, so the result does not depend on the fill a new
    // shape starts with.
    if (const std::optional<pf::Color> color = KRVSxfColorFromCode(general, record.color))
        area.shape->setFillColor(*color);
    else
        area.shape->setFillColor(KRVFill());
    return area.shape;
}

std::shared_ptr<KRVShape>
KRVCreateFillAreaStyleHatchingFromStruct(const Fill_area_style_hatching_StructDF& record,
                                         KRVGeneralManager& general)
{
    const AreaRead area = areaFromCurves(curvesOf(record), general);
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    // At most four families are read, which also bounds the index into the record's arrays. A
    // negative count becomes 0, and the area then goes without a hatch.
    const int families = std::clamp(record.line_count, 0, 4);
    if (!hatches || families == 0)
        return area.shape;
    const std::shared_ptr<KRVHatchItem> item = KRVHatchItem::make();
    // The part a new item starts with is taken out, since the families below make up the whole
    // list.
    item->removeHatchPartAtIndex(0);
    item->setDashItem(KRVSxfDashFromCode(general, 1));
    item->setLineWidthItem(KRVSxfLineWidthFromCode(general, 1));
    item->setHatchKind(0);
    // The centre the area draws its hatch about and the write measures from, the middle of the
    // outline's bounds: rounded to single precision it would move every family's lines by up
    // to a rounding step of the coordinates.
    const KRVRect& b = area.outlineBounds;
    // Bounds with corner (10, 20) and size 100 by 50 give the centre (60, 45).
    const NSPoint centre{b.origin.x + b.size.width * 0.5, b.origin.y + b.size.height * 0.5};
    std::vector<std::shared_ptr<KRVHatchPart>> parts;
    for (int i = 0; i < families; ++i) {
        auto part = std::make_shared<KRVHatchPart>();
        part->setHatch(item);
        if (const std::optional<pf::Color> color =
                KRVSxfColorFromCode(general, record.line_colors[i]))
            part->setStrokeColor(*color);
        part->setDashItem(KRVSxfDashFromCode(general, record.line_types[i]));
        part->setLineWidthItem(KRVSxfLineWidthFromCode(general, record.line_widths[i]));
        part->setHatchPitch(KRVRoundedToFloat(record.spacings[i]));
        part->setHatchDegree(KRVRoundedToFloat(record.angles[i]));
        // The pitch and angle above are rounded to single precision; this call is handed the
        // unrounded pair as the file gave it.
        part->keepSxfLines(record.angles[i], record.spacings[i]);
        part->setOffsetFromCenter(centre, NSPoint{record.start_xs[i], record.start_ys[i]});
        parts.push_back(std::move(part));
    }
    item->setHatchParts(std::move(parts));
    // The call answers the hatch to use, which may be one the document already has, so its result
    // and not item goes on the shape.
    area.shape->setHatchItem(KRVSxfAdoptLineHatch(item, *hatches));
    return area.shape;
}

std::shared_ptr<KRVShape>
KRVCreateFillAreaStyleTilesFromStruct(const Fill_area_style_tiles_Struct& record,
                                      KRVGeneralManager& general)
{
    const AreaRead area = areaFromCurves(curvesOf(record), general);
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    if (!hatches)
        return area.shape;
    const std::shared_ptr<KRVHatchItem> item = KRVHatchItem::make();
    // The name is chosen while the item is still outside the manager, so that it is compared with
    // the other hatches only.
    item->setHatchName(KRVSxfNewHatchName(QStringLiteral("Pattern"), *hatches));
    item->setHatchKind(1);
    if (const std::optional<pf::Color> color = KRVSxfColorFromCode(general, record.color))
        item->setPatternColor(*color);
    item->setSymbolName(KRVSxfTextOfField(record.name));
    const std::shared_ptr<KRVDashItem> dash = KRVSxfDashFromCode(general, 1);
    const std::shared_ptr<KRVLineWidthItem> width = KRVSxfLineWidthFromCode(general, 1);
    item->setDashItem(dash);
    item->setLineWidthItem(width);
    if (const std::shared_ptr<KRVHatchPart> first = item->hatchPartAtIndex(0)) {
        first->setDashItem(dash);
        first->setLineWidthItem(width);
    }
    const auto single = KRVRoundedToFloat;
    item->setPatternOrigin(NSPoint{single(record.origin_x), single(record.origin_y)});
    item->setXStep(single(record.x_step));
    item->setXAngle(single(record.x_angle));
    item->setYStep(single(record.y_step));
    item->setYAngle(single(record.y_angle));
    item->setMarkerXScale(single(record.scale_x));
    item->setMarkerYScale(single(record.scale_y));
    item->setMarkerAngle(single(record.symbol_angle));
    hatches->addHatchItem(item);
    area.shape->setHatchItem(item);
    return area.shape;
}
