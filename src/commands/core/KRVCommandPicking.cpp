/*
 * Finds what lies under a point, along a dragged line or inside a rectangle, and turns shapes into
 * polygons for tools that work on outlines. A pick takes a scope, converts the mouse position to
 * section coordinates where needed, and hands the search to the section, the selection or the
 * edited shape together with the current screen-to-section ratio. Results go into the caller's
 * records, and the returned bool tells whether they are complete. The conversions share one frame:
 * copy the source's properties, append points, then close or leave open the outline and renew the
 * bounds.
 */
#include "commands/core/KRVCommand.h"

#include "commands/modify/KRVMeetingLines.h"

#include "curves/KRVElementRecord.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/Alert.h"
#include "platform/KeyValueCoding.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <cmath>

namespace {

// The scopes that the state arguments of the picks carry. Those arguments are plain longs, so a
// value outside this list can arrive and each pick has to settle what it does with it.
enum KRVCommandPickingScope : long {
    pickingScopeSection = 0,
    pickingScopeSelection = 1,
    pickingScopeEditing = 2
};

// Section millimetres per screen millimetre: the section's scale over the tab's zoom.
double commandPickingReal(const KRVDrawingView& view)
{
    // The tab is reached through the section, so without a section both factors fall back to 1.
    // With a scale of 50 and a reciprocal zoom of 0.5, one screen millimetre stands for 25 in the
    // section.
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    const KRVTabViewItem* tab = section ? section->tabViewItem().get() : nullptr;
    return (section ? section->scaleFactor() : 1.0) * (tab ? tab->recipZoom() : 1.0);
}

// The section or selection search of one point, as the line pick uses it.
bool commandPickingSearch(long state, KRVPoint point, const pf::Event* event, double real,
                          QVariantMap& record, const KRVDrawingView& view)
{
    // Any state other than the selection's falls through to the section, so callers that must
    // refuse unknown states do so beforehand, as selectElementAtState does.
    if (state == pickingScopeSelection) {
        const KRVSelectManager* selection = view.selectManager();
        return selection && selection->selectElementByPoint(point, event, real, record);
    }
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    return section && section->selectElementByPoint(point, real, record);
}

// The outline must have points; crossKRVPointOfShape and divideLine check the count before they
// ask for an end.
KRVPoint commandPickingFirst(const KRVPolygon& line)
{
    return line.outLine()->pointAtIndex(0);
}

KRVPoint commandPickingLast(const KRVPolygon& line)
{
    const std::shared_ptr<KRVVertexes>& outline = line.outLine();
    return outline->pointAtIndex(outline->lastIndex());
}

// The sum of the two axis distances, 7 for (0,0) and (3,4) where the straight distance is 5. It
// serves only to compare sums with each other in divideLine, never as a length.
double commandPickingManhattan(KRVPoint a, KRVPoint b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// Opens a conversion; the points are appended next and commandPickingFinish ends it. Nothing here
// empties the outline, so the polygon should come in without points.
void commandPickingBegin(const KRVShape& source, KRVPolygon& polygon)
{
    polygon.setShapeCondition(1);
    polygon.applyProperties(KRVShape::keysForCopyProperties(), source);
}

// To be called after the last point is appended, so that the bounds are made from the whole
// outline.
void commandPickingFinish(KRVPolygon& polygon, bool closed)
{
    polygon.outLine()->setIsPathClosed(closed);
    polygon.makeRealBounds();
    polygon.setShapeCondition(32);
}

} // namespace

bool KRVCommand::selectElementAtState(long state, KRVPoint point, const pf::Event* event,
                                      QVariantMap& record, KRVDrawingView* view)
{
    if (!view)
        return false;
    const double real = commandPickingReal(*view);
    switch (state) {
    case pickingScopeEditing: {
        // The edited shape is asked directly, without the event; with no shape being edited the
        // answer is false.
        const std::shared_ptr<KRVShape> editing = view->editingShape();
        return editing && editing->isElementUnderPoint(point, real, record);
    }
    case pickingScopeSelection:
    case pickingScopeSection:
        return commandPickingSearch(state, point, event, real, record, *view);
    default:
        return false;
    }
}

bool KRVCommand::selectElementsAtStateLineRubberBand(long state, const pf::Event& event,
                                                     QVariantList& records,
                                                     QVariantList& clickPoints,
                                                     KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!section)
        return false;
    // The event's position goes from window to view coordinates and from there to the section's
    // own, in which the searches and the click points are expressed.
    const NSPoint shown = view->convertPointFromWindow(event.locationInWindow);
    const KRVPoint start = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    const double real = commandPickingReal(*view);
    QVariantMap first;
    // The press must hit an element before the rubber band starts; a miss beeps and no drag
    // begins.
    if (!commandPickingSearch(state, start, &event, real, first, *view)) {
        pf::beep();
        return false;
    }
    // Added before the drag, so after a cancelled drag or a missed end the list already holds this
    // record while clickPoints is untouched. Callers should use the lists only when the answer is
    // true.
    records.append(first);
    // The rubber band gets its own copy, so the start reported in clickPoints stays the pressed
    // point.
    KRVPoint lineStart = start;
    KRVPoint end;
    bool copy = false;
    view->lineRubberBandFromStartPoint(lineStart, end, false, copy);
    // A cancelled drag ends silently, unlike a miss, because end then marks no choice of the user.
    if (trackingCancelled())
        return false;
    QVariantMap second;
    if (!commandPickingSearch(state, end, &event, real, second, *view)) {
        pf::beep();
        return false;
    }
    // Both lists keep the order of the drag: the pressed point and its element first, the released
    // point and its element second.
    clickPoints.append(QVariant::fromValue(start));
    clickPoints.append(QVariant::fromValue(end));
    records.append(second);
    return true;
}

bool KRVCommand::selectElementsAtStateRectRubberBand(long state, const pf::Event& event,
                                                     KRVDrawingView* view, QVariantMap& result)
{
    // Without a view or a finished rectangle the answer is false, and result is left as it was.
    const std::optional<KRVRect> rect =
        view ? KRVSectionRectRubberBand(event, *view) : std::nullopt;
    return rect && selectElementsAtStateInRect(state, *rect, &event, view, result);
}

bool KRVCommand::selectElementsAtStateInRect(long state, KRVRect rect, const pf::Event* event,
                                             KRVDrawingView* view, QVariantMap& result)
{
    if (!view)
        return false;
    // The rectangle is stored before the search, so it is in result even when nothing is found,
    // while "selectElements" is added only on success.
    result.insert(QStringLiteral("selectRect"), QVariant::fromValue(rect));
    QVariantList records;
    bool found = false;
    if (state == pickingScopeSelection) {
        const KRVSelectManager* selection = view->selectManager();
        found = selection && selection->selectElementInRect(rect, event, view, records);
    } else if (const std::shared_ptr<KRVSectionItem> section = view->sectionItem()) {
        // Every state but the selection's searches the section here, the editing scope included.
        // With no section, found stays false and the call ends with the beep.
        found = section->selectElementInRect(rect, records);
    }
    if (!found) {
        pf::beep();
        return false;
    }
    result.insert(QStringLiteral("selectElements"), records);
    return true;
}

void KRVCommand::setHighlightPathToView(KRVDrawingView* view,
                                        const std::optional<QVariantMap>& record)
{
    if (!view)
        return;
    if (!record) {
        view->setHighlightPath(std::nullopt);
        return;
    }
    // A record of another type returns early and leaves the present highlight standing; only a
    // call without a record clears it.
    if (record->value(KRVElementShapeTypeKey).toInt() != KRVElementShapeTypeLine)
        return;
    const std::shared_ptr<KRVSectionItem> section = view->sectionItem();
    if (!section)
        return;
    // The record holds section coordinates while the highlight path is drawn in display
    // coordinates, so both ends are converted.
    const NSPoint start = section->convertPointToDisplayFromInner(
        record->value(KRVElementStartPointKey).value<KRVPoint>());
    const NSPoint end = section->convertPointToDisplayFromInner(
        record->value(KRVElementEndPointKey).value<KRVPoint>());
    pf::BezierPath path;
    path.moveToPoint(QPointF(start.x, start.y));
    path.lineToPoint(QPointF(end.x, end.y));
    view->setHighlightPath(path);
}

// Only the first and last points count, so an outline with more points is treated as the line
// between its ends. An empty outline on either side gives KRVNoPoint.
KRVPoint KRVCommand::crossKRVPointOfShape(const KRVPolygon& first, const KRVPolygon& second)
{
    if (first.outLine()->count() == 0 || second.outLine()->count() == 0)
        return KRVNoPoint;
    return KRVCrossPointOfLines(commandPickingFirst(first), commandPickingLast(first),
                                commandPickingFirst(second), commandPickingLast(second));
}

int KRVCommand::checkLine(KRVPolygon& line, KRVRect rect)
{
    bool firstInside = false;
    const int answer = KRVClassifyLine(line, rect, firstInside);
    // The line itself may be changed here, so a caller that read its ends earlier must read them
    // again. The answer is the one found before the turn.
    if (answer == 1 && firstInside)
        KRVTurnLine(line);
    return answer;
}

// Cuts a line at a and b: line keeps the part from its first point to the nearer cut, newLine gets
// the part from the farther cut to the old last point, and the stretch between is dropped. With a
// equal to b, the two parts meet there.
bool KRVCommand::divideLine(KRVPolygon& line, KRVPolygon& newLine, KRVPoint a, KRVPoint b)
{
    const std::shared_ptr<KRVVertexes>& outline = line.outLine();
    const std::shared_ptr<KRVVertexes>& newOutline = newLine.outLine();
    // Refused before anything is changed. newLine must bring at least two points, because its
    // first and last are overwritten rather than appended.
    if (outline->count() != 2 || newOutline->count() < 2)
        return false;
    newLine.applyProperties(KRVShape::keysForCopyProperties(), line);
    const KRVPoint first = commandPickingFirst(line);
    // Both ends are read before the outline is cut: replacing point 1 below would lose the old
    // last point, which newLine still needs.
    const KRVPoint last = commandPickingLast(line);
    KRVPoint nearCut = a;
    KRVPoint farCut = a;
    if (!KRVEqualPoints(a, b)) {
        // The cuts may come in either order, so the pairing with the smaller sum of distances
        // wins. For a line from (0,0) to (10,0) with a at (7,0) and b at (3,0), straight is 14 and
        // crossed is 6, so b becomes the near cut: line ends at 3 and newLine starts at 7.
        const double straight =
            commandPickingManhattan(first, a) + commandPickingManhattan(last, b);
        const double crossed = commandPickingManhattan(first, b) + commandPickingManhattan(last, a);
        if (crossed > straight) {
            farCut = b;
        } else {
            nearCut = b;
        }
    }
    outline->replacePointAtIndex(1, nearCut);
    newOutline->replacePointAtIndex(0, farCut);
    newOutline->replacePointAtIndex(newOutline->lastIndex(), last);
    return true;
}

bool KRVCommand::convertRectangle(const KRVRectangle& rectangle, KRVPolygon& polygon)
{
    commandPickingBegin(rectangle, polygon);
    const std::shared_ptr<KRVVertexes>& outline = polygon.outLine();
    // Both branches append the corners in the same order around the rectangle, so the outline runs
    // the same way with or without a turn.
    if (rectangle.rotationAngle() == 0) {
        const KRVRect r = rectangle.realBounds();
        const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
        for (const KRVPoint corner : {KRVMakePoint(x, y), KRVMakePoint(x, y + h),
                                      KRVMakePoint(x + w, y + h), KRVMakePoint(x + w, y)})
            outline->appendPoint(corner);
    } else {
        // A turned rectangle keeps its own corners: its upright box would be another shape.
        const KRVRect r = rectangle.rectangle();
        const KRVPoint centre =
            KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        const double w = r.size.width / 2, h = r.size.height / 2;
        const double turn = KRVRadiansFromDegrees(rectangle.rotationAngle());
        const double c = std::cos(turn), s = std::sin(turn);
        // Each corner is taken relative to the centre, turned, and moved back. For a 4 by 2
        // rectangle centred on (10,5) and turned by 90 degrees, the corner (-2,-1) lands on
        // (11,3).
        for (const auto& [lx, ly] :
             {std::pair{-w, -h}, std::pair{-w, h}, std::pair{w, h}, std::pair{w, -h}})
            outline->appendPoint(
                KRVMakePoint(centre.x + lx * c - ly * s, centre.y + lx * s + ly * c));
    }
    commandPickingFinish(polygon, true);
    return true;
}

bool KRVCommand::convertCircle(const KRVCircle& circle, KRVPolygon& polygon)
{
    // An ellipse has no single radius to walk with, so it is refused before the polygon is
    // touched.
    if (circle.isEllipse())
        return false;
    commandPickingBegin(circle, polygon);
    const KRVRect r = circle.realBounds();
    const KRVPoint centre =
        KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    const double radius = r.size.width / 2;
    const std::shared_ptr<KRVVertexes>& outline = polygon.outLine();
    // Points at 0, 10, up to 350 degrees; the closed outline supplies the last side, so 360 is not
    // repeated. The corners lie on the circle and the sides inside it, by at most about 0.4
    // percent of the radius.
    for (int step = 0; step < 36; ++step)
        outline->appendPoint(KRVPointAtDistanceAndAngle(radius, step * 10.0, centre));
    commandPickingFinish(polygon, true);
    return true;
}

bool KRVCommand::convertArc(const KRVArc& arc, KRVPolygon& polygon)
{
    const double radius = arc.radius();
    const KRVPoint centre = arc.centerOPoint();
    const double between = arc.betweenAngle();
    const double start = arc.startAngle();
    const double end = arc.endAngle();
    // The arc is cut into ten equal steps of its own span, so a wide arc gets longer sides than a
    // narrow one.
    const double step = between / 10;
    commandPickingBegin(arc, polygon);
    const std::shared_ptr<KRVVertexes>& outline = polygon.outLine();
    // An arc that runs through 0° cannot be walked from its lower angle to its higher one:
    // that walk covers the rest of the circle. It is walked from its start in its own
    // direction instead.
    const bool throughZero = arc.clockwise() ? start < end : start > end;
    if (throughZero) {
        // Counted steps: summing the step could reach the far end one point early or late.
        const double sense = arc.clockwise() ? -1 : 1;
        // A counterclockwise arc from 350 to 20 degrees spans 30, so the points lie at 350, 353
        // and on to 377, past 360 without wrapping. The end point is then taken from the arc
        // itself, which keeps it exact.
        for (int k = 0; k < 10; ++k)
            outline->appendPoint(
                KRVPointAtDistanceAndAngle(radius, start + sense * k * step, centre));
        outline->appendPoint(arc.endOPoint());
    } else if (start < end) {
        for (double angle = start; angle < end; angle += step)
            outline->appendPoint(KRVPointAtDistanceAndAngle(radius, angle, centre));
        outline->appendPoint(arc.endOPoint());
    } else if (start > end) {
        // A clockwise arc that does not pass zero is walked from its end up to its start, so the
        // polygon's first point is the arc's end. Code that relies on the direction must allow for
        // this.
        for (double angle = end; angle < start; angle += step)
            outline->appendPoint(KRVPointAtDistanceAndAngle(radius, angle, centre));
        outline->appendPoint(arc.startOPoint());
    } else {
        outline->appendPoint(arc.startOPoint());
    }
    commandPickingFinish(polygon, false);
    return true;
}

// Refuses every shape and leaves the polygon untouched, so callers must check the answer as they
// do for an ellipse in convertCircle.
bool KRVCommand::convertBezier(const KRVShape&, KRVPolygon&)
{
    return false;
}
