#include "commands/modify/KRVConnectSelectedShapesByMouseRectCommand.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVElementRecord.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/IndexSet.h"
#include "platform/KeyValueCoding.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"

#include <algorithm>

namespace {

// Two ends closer than this in both coordinates are one point; single precision on purpose.
constexpr float connectJointTolerance = 0.0001f;

// One of the two shapes the pick names, and which of its ends lies in the rectangle.
template <class Shape> struct ConnectEnd {
    std::shared_ptr<Shape> shape;
    bool atLast = false;
};

std::shared_ptr<KRVVertexes> connectOutline(const KRVPolygon& polygon)
{
    return polygon.outLine();
}

std::shared_ptr<KRVCurves> connectOutline(const KRVSpline& spline)
{
    return spline.outCurve();
}

bool connectIsOpen(const KRVPolygon& polygon)
{
    return !polygon.outLine()->isPathClosed();
}

// A spline whose last anchor curves back to its first is closed too.
bool connectIsOpen(const KRVSpline& spline)
{
    return !spline.outCurve()->isPathClosed() && !spline.outCurve()->isSmoothEnd();
}

// The shape of the record with its chosen end: the one point or anchor of it inside the
// rectangle, which must be its first or its last. None for a shape with holes or a closed
// outline, and for any other choice of points.
template <class Shape> std::optional<ConnectEnd<Shape>> connectEndOf(const QVariant& value)
{
    const QVariantMap record = value.toMap();
    const auto shape = pf::objectFromVariant<Shape>(record.value(KRVElementObjectKey));
    if (!KRVIsExactly<Shape>(shape.get()) || shape->hasInside())
        return std::nullopt;
    const auto list = connectOutline(*shape);
    if (!list || list->count() == 0 || !connectIsOpen(*shape))
        return std::nullopt;
    const pf::IndexSet chosen = record.value(KRVElementSelectedIndexesKey).value<pf::IndexSet>();
    if (chosen.count() != 1)
        return std::nullopt;
    const unsigned long index = chosen.firstIndex();
    if (index != 0 && index != list->lastIndex())
        return std::nullopt;
    return ConnectEnd<Shape>{shape, index == list->lastIndex() && index != 0};
}

// The two shapes the pick names, A from record 0 and B from record 1.
template <class Shape>
std::optional<std::pair<ConnectEnd<Shape>, ConnectEnd<Shape>>>
connectEnds(const QVariantMap& picked)
{
    const QVariantList records = picked.value(QStringLiteral("selectElements")).toList();
    // A rectangle reaching only one of the shapes names no second one.
    if (records.size() < 2)
        return std::nullopt;
    const auto a = connectEndOf<Shape>(records[0]);
    const auto b = a ? connectEndOf<Shape>(records[1]) : std::nullopt;
    if (!b || a->shape == b->shape)
        return std::nullopt;
    return std::pair{*a, *b};
}

// What a connection is made of: the two ends and the new shape, with A's attributes, added
// nowhere yet.
template <class Shape> struct ConnectJob {
    ConnectEnd<Shape> a;
    ConnectEnd<Shape> b;
    std::shared_ptr<Shape> joined;
};

// None, after a beep, when the pick names no two shapes that may be joined.
template <class Shape>
std::optional<ConnectJob<Shape>> connectBegin(KRVCommand& tool, const QVariantMap& picked,
                                              KRVDrawingView* view)
{
    const auto ends = connectEnds<Shape>(picked);
    const auto joined = ends ? std::dynamic_pointer_cast<Shape>(
                                   tool.createShapeFromClassName(Shape::className(), view))
                             : nullptr;
    if (!joined) {
        pf::beep();
        return std::nullopt;
    }
    tool.applyPropertiesToShapes({joined}, *ends->first.shape);
    return ConnectJob<Shape>{ends->first, ends->second, joined};
}

void connectReplace(KRVCommand& tool, const std::shared_ptr<KRVShape>& joined,
                    const std::vector<std::shared_ptr<KRVShape>>& replaced, KRVDrawingView* view)
{
    joined->makeRealBounds();
    joined->setShapeCondition(32);
    KRVCommand::removeShapes(replaced);
    tool.setUpShapes({joined}, view);
}

std::shared_ptr<KRVAnchor> connectCopy(const KRVAnchor& anchor, bool reversed)
{
    std::shared_ptr<KRVAnchor> copy = anchor.copy();
    if (reversed)
        copy->reverse();
    return copy;
}

} // namespace

KRVConnectSelectedShapesByMouseRectCommand::KRVConnectSelectedShapesByMouseRectCommand()
{
    setCommandCursor(KRVCursor::mouseDragCursor());
}

bool KRVConnectSelectedShapesByMouseRectCommand::connectPolygonsWithDictionary(
    const QVariantMap& picked, KRVDrawingView* view)
{
    const auto job = connectBegin<KRVPolygon>(*this, picked, view);
    if (!job)
        return false;
    const auto& [a, b, joined] = *job;
    {
        // Built before it belongs to the drawing: only its insertion is an undo step.
        const pf::UndoRegistrationPause pause(joined->undoManager());
        const std::vector<KRVPoint>& pointsA = a.shape->outLine()->vertexes();
        std::vector<KRVPoint> points(pointsA.begin(), pointsA.end());
        // The new line ends at A's chosen end.
        if (!a.atLast)
            std::reverse(points.begin(), points.end());
        std::vector<KRVPoint> pointsB = b.shape->outLine()->vertexes();
        // B runs away from its chosen end.
        if (b.atLast)
            std::reverse(pointsB.begin(), pointsB.end());
        const bool meeting =
            KRVEqualPointsWithTolerance(connectJointTolerance, points.back(), pointsB.front());
        points.insert(points.end(), pointsB.begin() + (meeting ? 1 : 0), pointsB.end());
        joined->outLine()->setIsPathClosed(false);
        for (const KRVPoint& point : points)
            joined->outLine()->appendPoint(point);
    }
    connectReplace(*this, joined, {a.shape, b.shape}, view);
    return true;
}

bool KRVConnectSelectedShapesByMouseRectCommand::connectSplineWithDictionary(
    const QVariantMap& picked, KRVDrawingView* view)
{
    const auto job = connectBegin<KRVSpline>(*this, picked, view);
    if (!job)
        return false;
    const auto& [a, b, joined] = *job;
    {
        const pf::UndoRegistrationPause pause(joined->undoManager());
        // Copies, so that the curve runs the other way with the same shape when reversed.
        KRVAnchorArray anchors;
        for (const std::shared_ptr<KRVAnchor>& anchor : a.shape->outCurve()->curves())
            anchors.push_back(connectCopy(*anchor, !a.atLast));
        if (!a.atLast)
            std::reverse(anchors.begin(), anchors.end());
        KRVAnchorArray anchorsB;
        for (const std::shared_ptr<KRVAnchor>& anchor : b.shape->outCurve()->curves())
            anchorsB.push_back(connectCopy(*anchor, b.atLast));
        if (b.atLast)
            std::reverse(anchorsB.begin(), anchorsB.end());
        // J, the end of A the curve reaches, becomes a corner.
        KRVAnchor& joint = *anchors.back();
        KRVAnchor& first = *anchorsB.front();
        joint.setIsBreak(true);
        if (KRVEqualPointsWithTolerance(connectJointTolerance, joint.curveToPoint(),
                                        first.curveToPoint())) {
            // One anchor with A's incoming handle and B's outgoing one.
            joint.setControl2Point(first.control2Point());
            anchorsB.erase(anchorsB.begin());
        } else {
            // A straight bridge: both of its handles lie on their anchors.
            joint.setControl2Point(joint.curveToPoint());
            first.setControl1Point(first.curveToPoint());
            first.setIsBreak(true);
        }
        anchors.insert(anchors.end(), anchorsB.begin(), anchorsB.end());
        for (const std::shared_ptr<KRVAnchor>& anchor : anchors)
            joined->outCurve()->appendAnchor(anchor);
    }
    connectReplace(*this, joined, {a.shape, b.shape}, view);
    return true;
}

void KRVConnectSelectedShapesByMouseRectCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!event || !selection)
        return;
    const std::shared_ptr<KRVShape> first = selection->selectedFirstShape();
    const std::shared_ptr<KRVShape> second = selection->selectedSecondShape();
    const bool polygons =
        KRVIsExactly<KRVPolygon>(first.get()) && KRVIsExactly<KRVPolygon>(second.get());
    const bool splines =
        KRVIsExactly<KRVSpline>(first.get()) && KRVIsExactly<KRVSpline>(second.get());
    if (selection->countOfSelectedShapes() != 2 || (!polygons && !splines)) {
        pf::beep();
        return;
    }
    QVariantMap picked;
    // A pick that found nothing has beeped already.
    if (selectElementsAtStateRectRubberBand(1, *event, view, picked)) {
        if (polygons)
            connectPolygonsWithDictionary(picked, view);
        else
            connectSplineWithDictionary(picked, view);
    }
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(QStringLiteral("select"));
}
