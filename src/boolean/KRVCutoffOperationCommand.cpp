#include "boolean/KRVCutoffOperationCommand.h"

#include "annotations/KRVDimension.h"
#include "app/KRVDocument.h"
#include "boolean/BooleanRegions.h"
#include "boolean/KRVGLOperationController.h"
#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/bo/BOVector.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

namespace {

// The area a shape is cut as, and how: none for a shape that is neither an area nor a
// polyline or curve.
struct CutoffOperand {
    std::shared_ptr<BOArea> area;
    bool curve = false;
    bool open = false;
};

// Whether a closed shape is cut by its curves: a plain rectangle and a polygon are cut as
// their corners, anything else by its curves.
bool isCutAsCurves(const KRVShape& shape)
{
    if (dynamic_cast<const KRVPolygon*>(&shape))
        return false;
    if (typeid(shape) == typeid(KRVRectangle))
        return static_cast<const KRVRectangle&>(shape).isRoundedRect();
    return true;
}

std::optional<CutoffOperand> cutoffOperandOfShape(const std::shared_ptr<KRVShape>& shape,
                                                  double scale)
{
    const bool isPolygon = dynamic_cast<const KRVPolygon*>(shape.get()) != nullptr;
    const bool isSpline = dynamic_cast<const KRVSpline*>(shape.get()) != nullptr;
    if (isPolygon || isSpline) {
        CutoffOperand operand{BOArea::makeWithShape(shape, scale), isSpline, !shape->isArea()};
        if (operand.open) {
            // An open line is cut as the run of its segments, without the one that closes it.
            if (operand.area->vectors().empty())
                return std::nullopt;
            const auto& run = operand.area->vectors().front();
            auto segments = run->curves();
            segments.pop_back();
            run->setCurves(std::move(segments));
            run->setIsOpend(true);
        }
        return operand;
    }
    if (!shape->isArea())
        return std::nullopt;
    const std::optional<pf::BezierPath> path = KRVGLCommand::bezierPathForGB(*shape);
    if (!path)
        return std::nullopt;
    return CutoffOperand{BOArea::makeWithBezierPath(*path, scale), isCutAsCurves(*shape), false};
}

} // namespace

KRVCutoffOperationCommand::KRVCutoffOperationCommand()
{
    setCommandCursor(KRVCursor::pointedHandCursor());
}

std::optional<pf::AffineTransform> KRVCutoffOperationCommand::lineTransform(KRVPoint a, KRVPoint b)
{
    const KRVPoint s = b.x < a.x ? b : a;
    const KRVPoint e = b.x < a.x ? a : b;
    const double dx = e.x - s.x, dy = e.y - s.y;
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return std::nullopt;
    // Each step goes in front of the ones before: the move to the origin applies first.
    pf::AffineTransform transform;
    transform.rotateByRadians(-std::atan2(dy, dx));
    transform.translateXBy(-s.x, -s.y);
    return transform;
}

long KRVCutoffOperationCommand::boCutoffOperationWithEvent(const pf::Event*, ShapeArray& newShapes,
                                                           ShapeArray& oldShapes,
                                                           KRVDrawingView* view)
{
    const auto section = view ? view->sectionItem() : nullptr;
    const double scale = section ? section->scaleFactor() : 1.0;
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return -1;
    }
    const KRVSnapMark* mark = view->snapMark();
    const KRVSnappedShape picked = mark ? mark->snappedStack().snappedShape1() : KRVSnappedShape{};
    const KRVShape* object = picked.object;
    if (!object ||
        (!dynamic_cast<const KRVPolygon*>(object) && !dynamic_cast<const KRVRectangle*>(object) &&
         !dynamic_cast<const KRVSpline*>(object) && !dynamic_cast<const KRVDimension*>(object))) {
        reportInStatusLine(view, KRVNoStraightEdgeUnderPointer);
        return -1;
    }
    const std::optional<pf::AffineTransform> toLine = lineTransform(picked.p[0], picked.p[1]);
    pf::AffineTransform back = toLine ? *toLine : pf::AffineTransform();
    if (!toLine || !back.invert()) {
        pf::beep();
        return -1;
    }
    setView(view);
    // The grid follows this section, not whatever drawing the engine served last.
    BOSegment::setGridValue(scale);
    // The areas take the section's scale as it is stored, in single precision.
    const double areaScale = static_cast<float>(scale);
    KRVGLOperationController& builder = KRVGLOperationController::sharedGLOperationController();
    // The pieces of one operand; none when the line misses it.
    const auto cut = [&](const CutoffOperand& operand) -> std::optional<ShapeArray> {
        const auto line = BOArea::makeForCutoff(0);
        operand.area->transformWithTransform(*toLine);
        if (operand.area->cutoffBooleanOperation(*line, operand.curve, operand.open) <= 0)
            return std::nullopt;
        operand.area->transformWithTransform(back);
        ShapeArray pieces;
        if (operand.open) {
            if (operand.curve) {
                for (const auto& run : operand.area->krvCurvesArray()) {
                    auto spline = std::make_shared<KRVSpline>();
                    spline->setOutCurve(run);
                    pieces.push_back(spline);
                }
            } else {
                for (const auto& run : operand.area->krvVertexesArray()) {
                    auto polyline = std::make_shared<KRVPolygon>();
                    polyline->setOutLine(run);
                    pieces.push_back(polyline);
                }
            }
        } else {
            const double tolerance = areaScale * BOPointTolerancePerScale;
            if (operand.curve)
                builder.createSplines(pieces, operand.area->krvCurvesArray(), tolerance);
            else
                builder.createPolygons(pieces, operand.area->krvVertexesArray(), tolerance);
        }
        return pieces;
    };
    const KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    for (const auto& shape : shapes) {
        if (!shape)
            continue;
        ShapeArray pieces;
        if (dynamic_cast<const KRVGroup*>(shape.get())) {
            // A group is cut as its outline: each piece of it that the line crosses falls
            // into its parts, and the rest stand as they are.
            bool crossed = false;
            for (const auto& piece : outlineOfGroup(shape, areaScale)) {
                const std::optional<CutoffOperand> operand = cutoffOperandOfShape(piece, areaScale);
                const std::optional<ShapeArray> parts = operand ? cut(*operand) : std::nullopt;
                crossed = crossed || parts;
                if (parts)
                    pieces.insert(pieces.end(), parts->begin(), parts->end());
                else
                    pieces.push_back(piece);
            }
            if (!crossed)
                continue;
        } else {
            const std::optional<CutoffOperand> operand = cutoffOperandOfShape(shape, areaScale);
            const std::optional<ShapeArray> parts = operand ? cut(*operand) : std::nullopt;
            if (!parts)
                continue;
            pieces = *parts;
        }
        applyPropertiesToShapes(pieces, *lookOfOperand(shape));
        newShapes.insert(newShapes.end(), pieces.begin(), pieces.end());
        oldShapes.push_back(shape);
    }
    return 0;
}

KRVCutoffOperationCommand::ShapeArray
KRVCutoffOperationCommand::outlineOfGroup(const std::shared_ptr<KRVShape>& group, double scale)
{
    const ShapeArray members = closedShapesOfOperand(group);
    const bool curve = std::any_of(members.begin(), members.end(),
                                   [](const auto& member) { return isCutAsCurves(*member); });
    // The members are united on a copy turned a little, as the boolean commands unite on the
    // other engine, and the union is turned back.
    const KRVRect bounds = group->realBounds();
    setOCenter(
        {bounds.origin.x + bounds.size.width * 0.5, bounds.origin.y + bounds.size.height * 0.5, 0});
    BooleanRegions<BOArea> regions(scale, curve, scale * BOPointTolerancePerScale);
    const std::shared_ptr<KRVShape> turned = turnedCopy(*group, transformFromCenter(oCenter()));
    const ShapeArray outline = regions.unionOf(closedShapesOfOperand(turned));
    invertTransformateToShapes(outline);
    return outline;
}

void KRVCutoffOperationCommand::replaceNewShapes(const ShapeArray& newShapes,
                                                 const ShapeArray& oldShapes)
{
    if (!oldShapes.empty())
        removeShapes(oldShapes);
    if (!newShapes.empty()) {
        setUpShapes(newShapes, view());
        // The pieces end up selected whatever the preference says.
        if (!pf::UserDefaults::standardUserDefaults().boolForKey(
                QStringLiteral("isSelectedOnCreateShape"))) {
            if (KRVSelectManager* selection = view() ? view()->selectManager() : nullptr)
                selection->replaceSelectedShapes(newShapes);
        }
    }
    setView(nullptr);
}

void KRVCutoffOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                     KRVDrawingView* view)
{
    ShapeArray newShapes, oldShapes;
    long status = -1;
    try {
        status = boCutoffOperationWithEvent(event, newShapes, oldShapes, view);
    } catch (const std::exception&) {
        // Nothing has been placed: the shapes cut before the failure stay as they were.
        showFailureAlert(QStringLiteral("fail to excute cutoff command"));
        return;
    }
    if (status < 0)
        return;
    const std::shared_ptr<KRVDocument> owner = document();
    const pf::UndoGroup step(owner ? owner->undoManager() : nullptr);
    replaceNewShapes(newShapes, oldShapes);
}
