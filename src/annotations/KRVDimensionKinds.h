#pragma once

#include "annotations/KRVDimension.h"
#include "geometry/KRVPoint.h"
#include "platform/EventPump.h"

#include <QList>

#include <functional>
#include <initializer_list>

class KRVDimensionStyle;
class KRVDrawingView;
class KRVSnapReceiver;

// What the measuring kinds (straight, angle, radius, diameter) share in their handles,
// tracking loops and snapping.

// The highlight bit under which a dimension offers the nearest point of its lines.
inline constexpr quint64 KRVDimensionHighlightsLines = 0x2;

// Whether the shape's undo manager is undoing or redoing.
bool KRVDimensionIsReplaying(const KRVShape& shape);

// Fills a square of the side around each point in the current colour.
void KRVFillDimensionHandles(std::initializer_list<KRVPoint> points, double side);

// The squares of the side around the points, converted to display coordinates by the
// section (zero rects outside one).
QList<NSRect> KRVDimensionCursorRects(const KRVShape& shape, std::initializer_list<KRVPoint> points,
                                      double side);

// The first of the points that lies in the rect, reported to the mark as an end point.
bool KRVSnapDimensionPoints(std::initializer_list<KRVPoint> points, KRVRect rect,
                            KRVSnapReceiver& mark);

// The segment's nearest point in the rect recorded with the mark for highlighting (a line
// record whose fourth point is that nearest point); false when the segment misses the rect.
bool KRVSnapDimensionSegment(KRVShape& shape, KRVPoint a, KRVPoint b, KRVRect rect,
                             KRVSnapReceiver& mark);

// The tracking loop of a handle: every left-drag and the left-up of the event pump, turned
// into a snapped section point, goes to step(point, event) until the button is released;
// then the snap mark is erased.
void KRVTrackDimensionHandle(KRVShape& shape, KRVDrawingView& view,
                             const std::function<void(KRVPoint, const pf::Event&)>& step);

// A double of a dimension's archive; a value that is no finite number fails the reading and
// reads as 0.
double KRVDecodeDimensionDouble(pf::KeyedUnarchiver& coder, const QString& key);

// The style scaled by a kind's size ratio, new over old: its spaces, corners and extras are
// full-size lengths and grow with the shape. A ratio that is no finite number (a shape of
// size 0) leaves the style as it is.
void KRVScaleDimensionStyle(KRVDimensionStyle* style, double newSize, double oldSize,
                            unsigned long mode);
