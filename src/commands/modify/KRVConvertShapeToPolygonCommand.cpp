/*
 * Replaces selected shapes by polygons whose curves are flattened to straight segments. The action
 * first asks for a flatness if a curved shape is selected, then lets the shared selection helper
 * call convertShape, which picks a converter by class. Most converters fetch a Bezier path and
 * flatten it with the flatness scaled to the shape's section; plain rectangles use their corners,
 * and letters go to the operation controller. The flatness has to be set before a curved shape is
 * converted.
 */
#include "commands/modify/KRVConvertShapeToPolygonCommand.h"

#include "annotations/KRVLetter.h"
#include "boolean/KRVGLOperationController.h"
#include "commands/modify/KRVMeetingLines.h"
#include "commands/modify/KRVShapeConversions.h"
#include "curves/KRVCurves.h"
#include "curves/KRVPathConversion.h"
#include "curves/KRVVertexes.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVFill.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "ui/palettes/KRVRequestFlatnessPaletteController.h"
#include "view/KRVSelectManager.h"

namespace {

// A new polygon of the path flattened, its outline taking the stroke attributes of the
// object the path is drawn for.
std::shared_ptr<KRVPolygon> flattenedPolygon(const pf::BezierPath& path, double flatness,
                                             const pf::KeyValueCoding& strokeSource)
{
    auto polygon = std::make_shared<KRVPolygon>();
    std::shared_ptr<KRVVertexes> outline = KRVConversionToVertexesWithFlatness(path, flatness);
    // The conversion is given the path and the flatness alone, so the stroke attributes have to be
    // carried over separately.
    outline->setAttributesFromObject(strokeSource);
    polygon->setOutLine(outline);
    return polygon;
}

} // namespace

void KRVConvertShapeToPolygonCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                           KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    // The tests run left to right, so the palette appears only for a selection with curves.
    // Cancelling it returns before any shape is replaced.
    if (selection && selection->isSelectedShapes() &&
        hasCurveShapes(*selection->selectedShapes()) && !showRequestFlatnessPalette())
        return;
    KRVReplaceSelectionByConversions(*this, view, [this](KRVShape& shape, ShapeArray& results) {
        return convertShape(shape, results);
    });
}

bool KRVConvertShapeToPolygonCommand::showRequestFlatnessPalette()
{
    KRVRequestFlatnessPaletteController& palette =
        KRVRequestFlatnessPaletteController::sharedRequestFlatnessPaletteController();
    // On any other code m_flatness keeps its earlier value.
    if (palette.runModal() != KRVRequestFlatnessPaletteController::okCode)
        return false;
    m_flatness = double(palette.flatness());
    return true;
}

double KRVConvertShapeToPolygonCommand::flatnessFor(const KRVShape& shape) const
{
    const std::shared_ptr<KRVSectionItem> section = shape.sectionItem();
    // A shape without a section counts as scale 1. A setFlatness of 25 is stored as 0.25, which
    // becomes 25 at a scale factor of 100. The initial -1 would be multiplied like any other
    // figure, so it must have been replaced by then.
    return m_flatness * (section ? section->scaleFactor() : 1.0);
}

bool KRVConvertShapeToPolygonCommand::hasCurveShapes(const ShapeArray& shapes)
{
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (dynamic_cast<const KRVCircle*>(shape.get()) ||
            dynamic_cast<const KRVArc*>(shape.get()) ||
            dynamic_cast<const KRVSpline*>(shape.get()) ||
            dynamic_cast<const KRVLetter*>(shape.get()))
            return true;
        // One radius other than zero is enough, which matches the split between corners and path
        // in convertRectangle.
        if (const auto* rectangle = dynamic_cast<const KRVRectangle*>(shape.get()))
            if (rectangle->radiusOfX() != 0 || rectangle->radiusOfY() != 0)
                return true;
    }
    return false;
}

bool KRVConvertShapeToPolygonCommand::convertShape(KRVShape& shape, ShapeArray& polygons) const
{
    // The first four tests ask for the exact class, which makes the static casts valid and leaves
    // subclasses to the later tests. Splines and letters are matched with their subclasses.
    if (KRVIsExactly<KRVRectangle>(&shape))
        return convertRectangle(static_cast<KRVRectangle&>(shape), polygons);
    if (KRVIsExactly<KRVArc>(&shape))
        return convertArc(static_cast<KRVArc&>(shape), polygons);
    if (KRVIsExactly<KRVCircle>(&shape))
        return convertCircle(static_cast<KRVCircle&>(shape), polygons);
    if (KRVIsExactly<KRVEllipseArc>(&shape))
        return convertEllipseArc(static_cast<KRVEllipseArc&>(shape), polygons);
    if (auto* spline = dynamic_cast<KRVSpline*>(&shape))
        return convertSpline(*spline, polygons);
    if (auto* letter = dynamic_cast<KRVLetter*>(&shape))
        return convertLetter(*letter, polygons);
    return false;
}

bool KRVConvertShapeToPolygonCommand::convertRectangle(KRVRectangle& rectangle,
                                                       ShapeArray& polygons) const
{
    std::shared_ptr<KRVPolygon> polygon;
    // The corners are taken exactly and no flatness is read, so a plain rectangle converts without
    // one being set.
    if (rectangle.radiusOfX() == 0 && rectangle.radiusOfY() == 0) {
        polygon = std::make_shared<KRVPolygon>();
        for (const KRVPoint corner :
             {rectangle.pAt0(), rectangle.pAt1(), rectangle.pAt2(), rectangle.pAt3()})
            polygon->outLine()->appendPoint(corner);
    } else {
        const std::optional<pf::BezierPath> path = rectangle.bezierPathWithRatio(1.0f);
        polygon =
            flattenedPolygon(path ? *path : pf::BezierPath(), flatnessFor(rectangle), rectangle);
    }
    // Needed for both branches: the corner list holds four points without repeating the first, so
    // the flag supplies the fourth side.
    polygon->outLine()->setIsPathClosed(true);
    KRVAppendWithBounds(polygon, polygons);
    return true;
}

bool KRVConvertShapeToPolygonCommand::convertArc(KRVArc& arc, ShapeArray& polygons) const
{
    // A filled arc is converted from its fill path and an unfilled one from its stroke path. The
    // closed flag is left as the conversion gives it.
    const pf::BezierPath& path = KRVFillIsNil(arc.fillColor()) ? arc.strokePath() : arc.fillPath();
    KRVAppendWithBounds(flattenedPolygon(path, flatnessFor(arc), arc), polygons);
    return true;
}

bool KRVConvertShapeToPolygonCommand::convertCircle(KRVCircle& circle, ShapeArray& polygons) const
{
    // Cleared before the path is fetched, so that the path does not come from values cached
    // earlier.
    circle.clearCacheValue();
    const std::optional<pf::BezierPath> path = circle.bezierPathWithRatio(1.0f);
    KRVAppendWithBounds(
        flattenedPolygon(path ? *path : pf::BezierPath(), flatnessFor(circle), circle), polygons);
    return true;
}

bool KRVConvertShapeToPolygonCommand::convertEllipseArc(KRVEllipseArc& arc,
                                                        ShapeArray& polygons) const
{
    arc.clearCacheValue();
    // The fill path is optional here. The stroke path steps in both when there is no fill and when
    // a filled arc gives no fill path, so the path always holds a value when it is dereferenced
    // below.
    std::optional<pf::BezierPath> path;
    if (!KRVFillIsNil(arc.fillColor()))
        path = arc.fillPath();
    if (!path)
        path = arc.strokePath();
    KRVAppendWithBounds(flattenedPolygon(*path, flatnessFor(arc), arc), polygons);
    return true;
}

bool KRVConvertShapeToPolygonCommand::convertSpline(KRVSpline& spline, ShapeArray& polygons) const
{
    const double flatness = flatnessFor(spline);
    // Attributes come from the curve being flattened, not from the spline, so each hole keeps its
    // own. The flatness is worked out once and shared by the outline and the holes.
    const auto flattened = [flatness](const KRVCurves& curve) {
        const std::optional<pf::BezierPath> path = curve.bezierPath();
        std::shared_ptr<KRVVertexes> line =
            KRVConversionToVertexesWithFlatness(path ? *path : pf::BezierPath(), flatness);
        line->setAttributesFromObject(curve);
        return line;
    };
    const std::shared_ptr<KRVCurves> outline = spline.outCurve();
    outline->clearCacheValue();
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(flattened(*outline));
    if (spline.hasInside()) {
        KRVVertexesArray holes;
        for (const std::shared_ptr<KRVCurves>& hole : spline.insideCurves()) {
            if (!hole)
                continue;
            hole->clearCacheValue();
            holes.push_back(flattened(*hole));
        }
        polygon->setInsideLinesWithProcedure(std::move(holes));
    }
    KRVAppendWithBounds(polygon, polygons);
    return true;
}

bool KRVConvertShapeToPolygonCommand::convertLetter(KRVLetter& letter, ShapeArray& polygons) const
{
    // Without a path nothing is appended, yet the result is still true, because it tells that the
    // class has a converter and not that polygons were made.
    const std::optional<pf::BezierPath> path = letter.bezierPathWithRatio(1.0f);
    if (path)
        KRVGLOperationController::sharedGLOperationController().createPolygonsFromGlyphPath(
            polygons, *path, flatnessFor(letter));
    return true;
}
