/*
 * Replaces selected shapes by splines, with no flatness involved. The selection helper calls
 * convertShape, which picks a converter by class. Straight-sided shapes become corner anchors
 * through cornerCurves, while curved ones have their Bezier path converted to curves. The closed
 * and smooth end flags are then set where the shape calls for it, and the finished spline is
 * appended to the caller's list; letters are left to the operation controller, which fills that
 * list itself.
 */
#include "commands/modify/KRVConvertShapeToSplineCommand.h"

#include "annotations/KRVLetter.h"
#include "boolean/KRVGLOperationController.h"
#include "commands/modify/KRVMeetingLines.h"
#include "commands/modify/KRVShapeConversions.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVPathConversion.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVFill.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"

namespace {

// Corner anchors, one per point, their control points on the point.
std::shared_ptr<KRVCurves> cornerCurves(const std::vector<KRVPoint>& points)
{
    // Three points give three anchors. Whether the last joins the first is not decided here, so
    // callers set the closed and smooth end flags themselves.
    auto curves = std::make_shared<KRVCurves>();
    for (const KRVPoint p : points)
        curves->appendAnchor(KRVAnchor::anchorWithPoint(p));
    return curves;
}

std::shared_ptr<KRVSpline> splineOf(const std::shared_ptr<KRVCurves>& outline)
{
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(outline);
    return spline;
}

// The arc's sector when it is filled, else its curved line: closed and smooth ended for the
// sector, open for the line.
void appendArcPath(const std::optional<pf::BezierPath>& fill, const pf::BezierPath& stroke,
                   KRVConvertShapeToSplineCommand::ShapeArray& splines)
{
    // The presence of a fill path decides everything: which path is converted and the value of
    // both flags. An arc that has a fill but gives no fill path is therefore treated as an open
    // line.
    const bool filled = fill.has_value();
    std::shared_ptr<KRVCurves> outline =
        KRVConversionToCurvesOfCompositeCurvePath(filled ? *fill : stroke);
    outline->setIsPathClosed(filled);
    outline->setIsSmoothEnd(filled);
    KRVAppendWithBounds(splineOf(outline), splines);
}

} // namespace

void KRVConvertShapeToSplineCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    // The conversion needs no figure from the user, so the helper is called straight away, without
    // a palette.
    KRVReplaceSelectionByConversions(*this, view, [this](KRVShape& shape, ShapeArray& results) {
        return convertShape(shape, results);
    });
}

bool KRVConvertShapeToSplineCommand::convertShape(KRVShape& shape, ShapeArray& splines) const
{
    // Exact class tests come first and make the static casts valid; subclasses of these four fall
    // through. Polygons and letters are matched together with their subclasses, and anything left
    // over gives false with nothing appended.
    if (KRVIsExactly<KRVRectangle>(&shape))
        return convertRectangle(static_cast<KRVRectangle&>(shape), splines);
    if (KRVIsExactly<KRVArc>(&shape))
        return convertArc(static_cast<KRVArc&>(shape), splines);
    if (KRVIsExactly<KRVCircle>(&shape))
        return convertCircle(static_cast<KRVCircle&>(shape), splines);
    if (KRVIsExactly<KRVEllipseArc>(&shape))
        return convertEllipseArc(static_cast<KRVEllipseArc&>(shape), splines);
    if (auto* polygon = dynamic_cast<KRVPolygon*>(&shape))
        return convertPolygon(*polygon, splines);
    if (auto* letter = dynamic_cast<KRVLetter*>(&shape))
        return convertLetter(*letter, splines);
    return false;
}

bool KRVConvertShapeToSplineCommand::convertRectangle(KRVRectangle& rectangle,
                                                      ShapeArray& splines) const
{
    std::shared_ptr<KRVCurves> outline;
    // Only when both radii are zero do the four corners describe the whole outline. With either
    // one set, the path is converted instead, so that the rounded corners are kept as curves.
    if (rectangle.radiusOfX() == 0 && rectangle.radiusOfY() == 0) {
        outline =
            cornerCurves({rectangle.pAt0(), rectangle.pAt1(), rectangle.pAt2(), rectangle.pAt3()});
    } else {
        const std::optional<pf::BezierPath> path = rectangle.bezierPathWithRatio(1.0f);
        outline = KRVConversionToCurvesOfCompositeCurvePath(path ? *path : pf::BezierPath());
    }
    // Set after both branches. For the plain rectangle the closed flag supplies the side from pAt3
    // to pAt0, as there are four anchors and no fifth at the start.
    outline->setIsPathClosed(true);
    outline->setIsSmoothEnd(true);
    KRVAppendWithBounds(splineOf(outline), splines);
    return true;
}

bool KRVConvertShapeToSplineCommand::convertArc(KRVArc& arc, ShapeArray& splines) const
{
    // A nil fill passes no fill path, which makes appendArcPath take the stroke path and leave the
    // curve open.
    const bool filled = !KRVFillIsNil(arc.fillColor());
    appendArcPath(filled ? std::optional<pf::BezierPath>(arc.fillPath()) : std::nullopt,
                  arc.strokePath(), splines);
    return true;
}

bool KRVConvertShapeToSplineCommand::convertCircle(KRVCircle& circle, ShapeArray& splines) const
{
    // As the path is fetched next, the cache has to be cleared here for the path to reflect the
    // circle as it is now. Unlike the other converters, this one leaves the closed and smooth end
    // flags as the conversion sets them.
    circle.clearCacheValue();
    const std::optional<pf::BezierPath> path = circle.bezierPathWithRatio(1.0f);
    KRVAppendWithBounds(
        splineOf(KRVConversionToCurvesOfCompositeCurvePath(path ? *path : pf::BezierPath())),
        splines);
    return true;
}

bool KRVConvertShapeToSplineCommand::convertEllipseArc(KRVEllipseArc& arc,
                                                       ShapeArray& splines) const
{
    // Cleared before the arguments below are evaluated, since both the fill path and the stroke
    // path are fetched there.
    arc.clearCacheValue();
    appendArcPath(KRVFillIsNil(arc.fillColor()) ? std::nullopt : arc.fillPath(), arc.strokePath(),
                  splines);
    return true;
}

bool KRVConvertShapeToSplineCommand::convertPolygon(KRVPolygon& polygon, ShapeArray& splines) const
{
    const std::shared_ptr<KRVVertexes>& line = polygon.outLine();
    // Each vertex becomes one anchor and both flags follow the outline. An open polyline of three
    // points gives three anchors and two segments; a closed one has the same three anchors and
    // gets its third segment from the flag.
    std::shared_ptr<KRVCurves> outline = cornerCurves(line->vertexes());
    outline->setIsPathClosed(line->isPathClosed());
    outline->setIsSmoothEnd(line->isPathClosed());
    std::shared_ptr<KRVSpline> spline = splineOf(outline);
    if (polygon.hasInside()) {
        for (const std::shared_ptr<KRVVertexes>& hole : *polygon.insideLines()) {
            if (!hole)
                continue;
            std::shared_ptr<KRVCurves> curve = cornerCurves(hole->vertexes());
            // The smooth end follows the hole's own flag, even though the ring itself is closed
            // whatever that flag says.
            curve->setIsSmoothEnd(hole->isPathClosed());
            // A hole is always a closed ring.
            curve->setIsPathClosed(true);
            spline->addInsideCurve(curve);
        }
    }
    // Handed on only when the outline and the holes are all in place.
    KRVAppendWithBounds(spline, splines);
    return true;
}

bool KRVConvertShapeToSplineCommand::convertLetter(KRVLetter& letter, ShapeArray& splines) const
{
    // One letter may add several splines to the list. If it has no path, none is added and the
    // result is still true, as the class does have a converter.
    const std::optional<pf::BezierPath> path = letter.bezierPathWithRatio(1.0f);
    if (path)
        KRVGLOperationController::sharedGLOperationController().createSplinesFromGlyphPath(splines,
                                                                                           *path);
    return true;
}
