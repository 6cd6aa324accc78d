#include "boolean/KRVCutoffOperationCommand.h"

#include "annotations/KRVDimension.h"
#include "app/KRVDocument.h"
#include "boolean/KRVBooleanOperands.h"
#include "boolean/KRVBooleanRegions.h"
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
    const std::optional<pf::BezierPath> path = KRVBezierPathForGB(*shape);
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
    const PiecesOfCut cutShape = [&](const std::shared_ptr<KRVShape>& shape) {
        const std::optional<CutoffOperand> operand = cutoffOperandOfShape(shape, areaScale);
        return operand ? cut(*operand) : std::nullopt;
    };
    const KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    for (const auto& shape : shapes) {
        if (!shape)
            continue;
        if (dynamic_cast<const KRVGroup*>(shape.get())) {
            cutGroup(shape, areaScale, cutShape, newShapes, oldShapes);
            continue;
        }
        const std::optional<ShapeArray> pieces = cutShape(shape);
        if (!pieces)
            continue;
        applyPropertiesToShapes(*pieces, *shape);
        newShapes.insert(newShapes.end(), pieces->begin(), pieces->end());
        oldShapes.push_back(shape);
    }
    return 0;
}

void KRVCutoffOperationCommand::cutGroup(const std::shared_ptr<KRVShape>& group, double scale,
                                         const PiecesOfCut& cut, ShapeArray& newShapes,
                                         ShapeArray& oldShapes)
{
    const ShapeArray members = KRVClosedShapesOfOperand(group);
    const std::vector<KRVUnitedPiece> outline = outlineOfGroup(group, scale);
    std::vector<std::optional<ShapeArray>> parts;
    parts.reserve(outline.size());
    for (const KRVUnitedPiece& piece : outline)
        parts.push_back(cut(piece.shape));
    // The members of the pieces the line crosses go. A member the engine made into pieces
    // apart goes with all of them, so a piece the line misses that holds it takes its place
    // as it is, and with it the other members of that piece.
    std::vector<bool> goes(members.size(), false), taken(outline.size(), false);
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const auto& sources = outline[i].sources;
            const bool holdsOneThatGoes =
                std::any_of(sources.begin(), sources.end(), [&](std::size_t s) { return goes[s]; });
            if (taken[i] || !(parts[i] || holdsOneThatGoes))
                continue;
            taken[i] = more = true;
            for (std::size_t s : sources)
                goes[s] = true;
        }
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (!taken[i])
            continue;
        const ShapeArray pieces = parts[i] ? *parts[i] : ShapeArray{outline[i].shape};
        // The pieces look like the member (the first of those that overlap) they came from.
        const auto& sources = outline[i].sources;
        applyPropertiesToShapes(pieces, sources.empty() ? *KRVLookOfOperand(group)
                                                        : *members[sources.front()]);
        newShapes.insert(newShapes.end(), pieces.begin(), pieces.end());
    }
    for (std::size_t s = 0; s < members.size(); ++s)
        if (goes[s])
            oldShapes.push_back(members[s]);
}

std::vector<KRVUnitedPiece>
KRVCutoffOperationCommand::outlineOfGroup(const std::shared_ptr<KRVShape>& group, double scale)
{
    const ShapeArray members = KRVClosedShapesOfOperand(group);
    const bool curve = std::any_of(members.begin(), members.end(),
                                   [](const auto& member) { return isCutAsCurves(*member); });
    // The members are united on a copy turned a little, as the boolean commands unite on the
    // other engine, and the union is turned back.
    const KRVRect bounds = group->realBounds();
    setOCenter(
        {bounds.origin.x + bounds.size.width * 0.5, bounds.origin.y + bounds.size.height * 0.5, 0});
    KRVBooleanRegions<BOArea> regions(scale, curve, scale * BOPointTolerancePerScale);
    const std::shared_ptr<KRVShape> turned = turnedCopy(*group, transformFromCenter(oCenter()));
    std::vector<KRVUnitedPiece> outline = regions.unionOf(KRVClosedShapesOfOperand(turned));
    for (const KRVUnitedPiece& piece : outline)
        invertTransformateToShapes({piece.shape});
    return outline;
}

void KRVCutoffOperationCommand::replaceNewShapes(const ShapeArray& newShapes,
                                                 const ShapeArray& oldShapes)
{
    if (!oldShapes.empty())
        KRVRemoveReplacedShapes(oldShapes);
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
