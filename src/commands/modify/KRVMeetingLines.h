#pragma once

#include "geometry/KRVPoint.h"
#include "platform/EventPump.h"
#include "shapes/KRVShape.h"

#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

class KRVDrawingView;
class KRVPolygon;
class KRVSectionItem;

// What the tools that make lines meet (trimming, joining, junctions) share. A line is a shape
// of exactly the polygon class whose outline holds two points; a subclass or a longer
// polyline is none.

// mm: a crossing of two lines farther out than this is taken for no crossing. Nearly parallel
// lines meet far away but finitely, and such a point written into a drawing is never meant.
inline constexpr double KRVLineCrossingLimit = 1e6;
// rad: two lines whose directions differ by less than this are parallel.
inline constexpr double KRVParallelAngleTolerance = 1e-6;

// Whether the shape is of exactly that class, a subclass not counting.
template <class T> bool KRVIsExactly(const KRVShape* shape)
{
    return shape && typeid(*shape) == typeid(T);
}

// The shape as a line; none for any other shape, and for a line of no length or with points
// that are not finite.
std::shared_ptr<KRVPolygon> KRVLineOf(const std::shared_ptr<KRVShape>& shape);

// The crossing of the infinite lines a1 a2 and b1 b2; none for parallel lines, a line of no
// length, coordinates that are not finite, and a crossing beyond KRVLineCrossingLimit.
std::optional<KRVPoint> KRVLineCrossing(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2);
// The same for the two lines' first and last points.
std::optional<KRVPoint> KRVLineCrossing(const KRVPolygon& a, const KRVPolygon& b);
// The crossing of the bounded segments, by the same rules; none when they do not meet.
std::optional<KRVPoint> KRVSegmentCrossing(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2);

// Whether the lines run in the same or the opposite direction, within
// KRVParallelAngleTolerance; a line of no length or with points that are not finite is
// parallel to nothing.
bool KRVLinesAreParallel(const KRVPolygon& a, const KRVPolygon& b);

// The rect dragged from the press in the view's rubber band, in section coordinates; none
// without a section.
std::optional<KRVRect> KRVSectionRectRubberBand(const pf::Event& event, KRVDrawingView& view);

// A rect dragged from the press and the shapes meeting it (KRVShapesMeetingRect).
struct KRVRectPick {
    KRVRect rect;
    std::vector<std::shared_ptr<KRVShape>> shapes;
};
// None without a press or a section.
std::optional<KRVRectPick> KRVPickShapesMeetingDraggedRect(const pf::Event* event,
                                                           KRVDrawingView* view);

// Which ends of the line lie in the rect (edges count), with nothing changed: −1 both, 0
// neither, 1 one, firstInside telling whether it is the first. A line without points has
// none inside. (KRVCommand::checkLine answers the same and turns the line.)
int KRVClassifyLine(const KRVPolygon& line, KRVRect rect, bool& firstInside);
// Swaps the first and the last point, undoably: the drawn line stays the same.
void KRVTurnLine(KRVPolygon& line);

// The shapes of the section on visible and editable layers that have an element inside the
// rect or cross its border, in drawing order. A line running through the rect counts, though
// neither of its ends lies in it.
std::vector<std::shared_ptr<KRVShape>> KRVShapesMeetingRect(const KRVSectionItem& section,
                                                            KRVRect rect);

// The point at the index moved, undoably, and the line's bounds remade and announced.
void KRVMoveLinePoint(KRVPolygon& line, unsigned long index, KRVPoint point);
// The end of the line nearer to the point moves onto it (the first end on a tie), as by
// KRVMoveLinePoint.
void KRVMoveNearerEndOfLine(KRVPolygon& line, KRVPoint point);
