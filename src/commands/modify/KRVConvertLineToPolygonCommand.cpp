/*
 * Turns a click on an open polyline into one joined polygon. The command resolves the click to a
 * shape, gathers the section's other plain polygons as candidates, and works on a copy of the
 * clicked one. addPointsToNewShape extends that copy from its last point; when no ring results,
 * the copy is reversed and extended once more. The drawing is touched only after this, when the
 * clicked and linked polygons give way to the new shape, which becomes the selection.
 */
#include "commands/modify/KRVConvertLineToPolygonCommand.h"

#include "app/KRVDocument.h"
#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVElementRecord.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"

#include <algorithm>

namespace {

// An outline without points does not count as open, so once a polygon has passed this test,
// front() and back() of its points may be taken.
bool isOpenPolygon(const KRVPolygon& polygon)
{
    return !polygon.outLine()->isPathClosed() && polygon.outLine()->count() > 0;
}

} // namespace

KRVConvertLineToPolygonCommand::KRVConvertLineToPolygonCommand()
{
    setCommandCursor(KRVCursor::pointedHandCursor());
}

void KRVConvertLineToPolygonCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                          KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!event || !section)
        return;
    const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
    const KRVPoint point = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    QVariantMap record;
    const QString noLine = QStringLiteral("No open polyline under the pointer.");
    if (!selectElementAtState(0, point, event, record, view) ||
        record.value(KRVElementShapeTypeKey).toInt() != KRVElementShapeTypeLine) {
        reportInStatusLine(view, noLine);
        return;
    }
    const auto clicked = pf::objectFromVariant<KRVShape>(record.value(KRVElementObjectKey));
    if (!KRVIsExactly<KRVPolygon>(clicked.get()) ||
        !isOpenPolygon(static_cast<const KRVPolygon&>(*clicked))) {
        reportInStatusLine(view, noLine);
        return;
    }
    std::vector<std::shared_ptr<KRVPolygon>> candidates;
    // Walked backwards, so where several polylines meet the same end, the one latest in the
    // section's list is joined.
    const std::vector<std::shared_ptr<KRVShape>> shapes = section->shapes();
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
        if (*it != clicked && KRVIsExactly<KRVPolygon>(it->get()))
            candidates.push_back(std::static_pointer_cast<KRVPolygon>(*it));

    const std::shared_ptr<KRVDocument> owner = document();
    std::shared_ptr<KRVPolygon> newShape;
    std::vector<std::shared_ptr<KRVPolygon>> linked;
    {
        // The new shape is no part of the drawing until it is set up.
        const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
        newShape = std::static_pointer_cast<KRVPolygon>(clicked->copy());
        newShape->setShapeCondition(KRVShapeConditionCreating);
        bool closed = false;
        addPointsToNewShape(*newShape, candidates, closed, linked);
        // Points are only ever appended at the end, so the other side is reached by reversing.
        // With A-B clicked and B-C and D-A as candidates, the first pass gives A B C, the reversal
        // C B A, and the second pass C B A D. The same linked list serves both passes, which keeps
        // a polyline from being used twice.
        if (!closed) {
            newShape->outLine()->invertPoints();
            addPointsToNewShape(*newShape, candidates, closed, linked);
        }
        newShape->setShapeCondition(KRVShapeConditionNormal);
        newShape->makeRealBounds();
    }
    // Replacing a polyline by its own reversal would look like a change and be none.
    if (linked.empty()) {
        pf::beep();
        return;
    }
    std::vector<std::shared_ptr<KRVShape>> removed{clicked};
    removed.insert(removed.end(), linked.begin(), linked.end());
    // The pause ended with its block, so the removal and the setup are registered for undo.
    removeShapes(removed);
    setUpShapes({newShape}, view);
    if (KRVSelectManager* selection = view->selectManager())
        selection->replaceSelectedShapes({newShape});
}

void KRVConvertLineToPolygonCommand::addPointsToNewShape(
    KRVPolygon& newShape, const std::vector<std::shared_ptr<KRVPolygon>>& candidates, bool& closed,
    std::vector<std::shared_ptr<KRVPolygon>>& linked)
{
    KRVVertexes& outline = *newShape.outLine();
    for (;;) {
        if (outline.count() == 0)
            return;
        const KRVPoint end = outline.vertexes().back();
        bool found = false;
        for (const std::shared_ptr<KRVPolygon>& candidate : candidates) {
            if (!candidate || !isOpenPolygon(*candidate) ||
                std::find(linked.begin(), linked.end(), candidate) != linked.end())
                continue;
            // A copy, because it may be reversed below while the candidate stays as drawn. With
            // the end at (5,0), a candidate (9,0), (5,0) becomes (5,0), (9,0), and only (9,0) is
            // appended.
            std::vector<KRVPoint> points = candidate->outLine()->vertexes();
            if (KRVEqualPoints(points.back(), end) && !KRVEqualPoints(points.front(), end))
                std::reverse(points.begin(), points.end());
            else if (!KRVEqualPoints(points.front(), end))
                continue;
            // The junction is the shape's last point already.
            for (std::size_t i = 1; i < points.size(); ++i)
                outline.appendPoint(points[i]);
            linked.push_back(candidate);
            found = true;
            // The end has moved, so the search restarts with the first candidate. Each round links
            // one more candidate, which bounds the number of rounds.
            break;
        }
        if (!found)
            return;
        // Reached only after a candidate was appended. A B C A loses its last A and becomes a
        // closed ring of three points.
        if (outline.count() > 2 &&
            KRVEqualPoints(outline.vertexes().front(), outline.vertexes().back())) {
            outline.removePointAtIndex(outline.count() - 1);
            outline.setIsPathClosed(true);
            closed = true;
            return;
        }
    }
}
