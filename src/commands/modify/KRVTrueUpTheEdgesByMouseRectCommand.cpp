/*
 * Sorts the lines meeting a dragged rectangle into one foundation and the lines to trim, then
 * moves the trimmed ends. Lines are only collected while the picks are being checked, so a refusal
 * partway through leaves them unchanged. The trimming step works on last points, which is why
 * lines whose first point is inside are turned before it.
 */
#include "commands/modify/KRVTrueUpTheEdgesByMouseRectCommand.h"

#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"

KRVTrueUpTheEdgesByMouseRectCommand::KRVTrueUpTheEdgesByMouseRectCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVTrueUpTheEdgesByMouseRectCommand::cutOffLinesAtFoundation(
    const KRVPolygon& foundation, const std::vector<std::shared_ptr<KRVPolygon>>& lines)
{
    for (const std::shared_ptr<KRVPolygon>& line : lines) {
        if (const std::optional<KRVPoint> crossing = KRVLineCrossing(foundation, *line))
            KRVMoveLinePoint(*line, line->outLine()->lastIndex(), *crossing);
    }
}

void KRVTrueUpTheEdgesByMouseRectCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    const std::optional<KRVRectPick> pick = KRVPickShapesMeetingDraggedRect(event, view);
    if (!pick)
        return;
    const KRVRect rect = pick->rect;
    const std::vector<std::shared_ptr<KRVShape>>& picked = pick->shapes;
    std::vector<std::shared_ptr<KRVPolygon>> toTrim;
    // Runs parallel to toTrim: each entry tells whether that line's first point is the one inside
    // the rectangle.
    std::vector<bool> firstInside;
    std::vector<std::shared_ptr<KRVPolygon>> foundations;
    for (const std::shared_ptr<KRVShape>& shape : picked) {
        const std::shared_ptr<KRVPolygon> line = KRVLineOf(shape);
        if (!line) {
            pf::beep();
            return;
        }
        bool first = false;
        switch (KRVClassifyLine(*line, rect, first)) {
        case -1:
            pf::beep();
            return;
        case 1:
            toTrim.push_back(line);
            firstInside.push_back(first);
            break;
        default:
            foundations.push_back(line);
            break;
        }
    }
    // Nothing picked is refused too: no foundation.
    if (foundations.size() != 1) {
        pf::beep();
        return;
    }
    // Only now that the trim goes ahead does the end inside become the last point; a line
    // parallel to the foundation keeps even its direction.
    const KRVPolygon& foundation = *foundations.front();
    // Take a line from (5, 5), inside, to (5, 20), with a foundation along y = 8. Turning it makes
    // (5, 5) the last point, and the trim then moves that point to (5, 8).
    for (std::size_t i = 0; i < toTrim.size(); ++i) {
        if (firstInside[i] && KRVLineCrossing(foundation, *toTrim[i]))
            KRVTurnLine(*toTrim[i]);
    }
    cutOffLinesAtFoundation(foundation, toTrim);
}
