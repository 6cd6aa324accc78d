/*
 * Holds the geometry and picking steps shared by the tools that make lines meet. Crossing
 * functions first reject unusable input, then pass the computed point through one common check, so
 * callers get either a usable point or none. Changes to a single end go through KRVMoveLinePoint,
 * which keeps the bounds in step with the outline. The dragged-rect functions turn a rubber band
 * into section coordinates and then collect the shapes it meets.
 */
#include "commands/modify/KRVMeetingLines.h"

#include "commands/core/KRVCommand.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTolerances.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

bool meetingFinite(KRVPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Turns a result that is not finite or lies too far out into none. The limit applies to x and y
// separately, not to the distance from the origin.
std::optional<KRVPoint> meetingCheckedCrossing(KRVPoint crossing)
{
    if (!meetingFinite(crossing) || std::abs(crossing.x) > KRVLineCrossingLimit ||
        std::abs(crossing.y) > KRVLineCrossingLimit)
        return std::nullopt;
    return crossing;
}

// Each pair must be finite and have two different points, since a line through one point has no
// direction.
bool meetingUsable(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2)
{
    return meetingFinite(a1) && meetingFinite(a2) && meetingFinite(b1) && meetingFinite(b2) &&
           !KRVEqualPoints(a1, a2) && !KRVEqualPoints(b1, b2);
}

// The outline must hold at least one point here and in meetingLast; the callers make sure of it
// first.
KRVPoint meetingFirst(const KRVPolygon& line)
{
    return line.outLine()->pointAtIndex(0);
}

KRVPoint meetingLast(const KRVPolygon& line)
{
    return line.outLine()->pointAtIndex(line.outLine()->lastIndex());
}

} // namespace

std::shared_ptr<KRVPolygon> KRVLineOf(const std::shared_ptr<KRVShape>& shape)
{
    if (!KRVIsExactly<KRVPolygon>(shape.get()))
        return nullptr;
    // The exact type test above is what makes this unchecked cast valid.
    auto line = std::static_pointer_cast<KRVPolygon>(shape);
    if (!line->isLine())
        return nullptr;
    const KRVPoint first = meetingFirst(*line), last = meetingLast(*line);
    // Such a line has no direction to cross or trim along.
    if (!meetingFinite(first) || !meetingFinite(last) || KRVEqualPoints(first, last))
        return nullptr;
    return line;
}

std::optional<KRVPoint> KRVLineCrossing(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2)
{
    if (!meetingUsable(a1, a2, b1, b2))
        return std::nullopt;
    return meetingCheckedCrossing(KRVCrossPointOfLines(a1, a2, b1, b2));
}

std::optional<KRVPoint> KRVLineCrossing(const KRVPolygon& a, const KRVPolygon& b)
{
    if (a.outLine()->count() == 0 || b.outLine()->count() == 0)
        return std::nullopt;
    return KRVLineCrossing(meetingFirst(a), meetingLast(a), meetingFirst(b), meetingLast(b));
}

std::optional<KRVPoint> KRVSegmentCrossing(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2)
{
    if (!meetingUsable(a1, a2, b1, b2))
        return std::nullopt;
    return meetingCheckedCrossing(KRVCrossPointOfSegments(a1, a2, b1, b2));
}

bool KRVLinesAreParallel(const KRVPolygon& a, const KRVPolygon& b)
{
    if (a.outLine()->count() == 0 || b.outLine()->count() == 0)
        return false;
    const KRVPoint a1 = meetingFirst(a), a2 = meetingLast(a);
    const KRVPoint b1 = meetingFirst(b), b2 = meetingLast(b);
    if (!meetingUsable(a1, a2, b1, b2))
        return false;
    // Each atan2 lies between minus and plus pi, so the difference can come near a full turn in
    // either direction.
    const double turn = std::atan2(a2.y - a1.y, a2.x - a1.x) - std::atan2(b2.y - b1.y, b2.x - b1.x);
    // Opposite directions are parallel too: the turn is taken modulo a half turn.
    const double half = std::fmod(std::abs(turn), KRVPi);
    // An angle just under a half turn is as parallel as one just above zero. Directions 0 and pi -
    // 1e-7 leave half at pi - 1e-7, and the smaller value, 1e-7, is within the tolerance.
    return std::min(half, KRVPi - half) < KRVParallelAngleTolerance;
}

std::vector<std::shared_ptr<KRVShape>> KRVShapesMeetingRect(const KRVSectionItem& section,
                                                            KRVRect rect)
{
    constexpr quint32 visibleAndEditable = KRVLayerItem::visibleFlag | KRVLayerItem::editableFlag;
    std::vector<std::shared_ptr<KRVShape>> found;
    const KRVShapeManager* shapes = section.shapeManager().get();
    if (!shapes)
        return found;
    // The manager's search supplies the candidates by rect and layer flags; the element tests
    // below decide which of them count.
    for (const std::shared_ptr<KRVShape>& shape :
         shapes->selectShapesCrossOverRect(rect, visibleAndEditable)) {
        QVariantMap record;
        // The record is filled only because the call asks for one; nothing reads it.
        if (shape->isElementInRect(rect, record) || shape->isElementOverRect(rect))
            found.push_back(shape);
    }
    return found;
}

void KRVMoveLinePoint(KRVPolygon& line, unsigned long index, KRVPoint point)
{
    // The point is replaced first, because the bounds are remade from the outline and announced
    // only after that.
    line.outLine()->replacePointAtIndex(index, point);
    line.makeRealBounds();
    line.didChangeBounds();
}

void KRVMoveNearerEndOfLine(KRVPolygon& line, KRVPoint point)
{
    // The comparison is strict, so equal distances pick the first end. Both distances are taken
    // before the line is changed.
    const bool lastNearer = KRVDistanceBetweenPoints(point, meetingFirst(line)) >
                            KRVDistanceBetweenPoints(point, meetingLast(line));
    KRVMoveLinePoint(line, lastNearer ? line.outLine()->lastIndex() : 0, point);
}

std::optional<KRVRect> KRVSectionRectRubberBand(const pf::Event& event, KRVDrawingView& view)
{
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    if (!section)
        return std::nullopt;
    bool fullContain = false;
    const NSRect dragged = view.rectRubberBandWithEvent(event, fullContain);
    // A cancelled drag gives none, so a caller need not test for it again.
    if (KRVCommand::trackingCancelled())
        return std::nullopt;
    return section->convertRectToInnerFromDisplay(
        {{dragged.origin.x, dragged.origin.y, 0}, {dragged.size.width, dragged.size.height}});
}

int KRVClassifyLine(const KRVPolygon& line, KRVRect rect, bool& firstInside)
{
    firstInside = false;
    if (line.outLine()->count() == 0)
        return 0;
    // Set before the return values are chosen, so it is true for -1 as well; it tells the ends
    // apart only when the result is 1.
    firstInside = KRVPointInRect(meetingFirst(line), rect);
    const bool lastInside = KRVPointInRect(meetingLast(line), rect);
    if (firstInside && lastInside)
        return -1;
    return firstInside || lastInside ? 1 : 0;
}

void KRVTurnLine(KRVPolygon& line)
{
    const std::shared_ptr<KRVVertexes>& outline = line.outLine();
    if (outline->count() < 2)
        return;
    // Both ends are read before either is written, or the first write would lose a point. The
    // outline keeps the same set of points, so no bounds are remade.
    const KRVPoint first = meetingFirst(line);
    const KRVPoint last = meetingLast(line);
    outline->replacePointAtIndex(0, last);
    outline->replacePointAtIndex(outline->lastIndex(), first);
}

std::optional<KRVRectPick> KRVPickShapesMeetingDraggedRect(const pf::Event* event,
                                                           KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    const std::optional<KRVRect> rect =
        event && section ? KRVSectionRectRubberBand(*event, *view) : std::nullopt;
    if (!rect)
        return std::nullopt;
    // A rect that meets no shape still gives a pick, with an empty list, which keeps it apart from
    // a cancelled drag.
    return KRVRectPick{*rect, KRVShapesMeetingRect(*section, *rect)};
}
