#pragma once

#include "geometry/KRVPoint.h"

#include <QCursor>

#include <optional>

class KRVCommand;
class KRVDrawingView;
class KRVSelectManager;
class KRVTransformByNumberPaletteController;
namespace pf {
class AffineTransform;
struct Event;
} // namespace pf

// What the rotating, scaling and mirroring tools share.

// The event's point in the view's section (millimetres, y up), through the snap mark when
// asked and the view has one; (0, 0) for a view without a section.
KRVPoint KRVSectionPointOfEvent(const pf::Event& event, KRVDrawingView& view, bool snapped);

// The middle of the selected shapes' bounds as they turn with them (transformBounds): four
// quarter turns about it, or a quarter turn and its opposite, give the selection back.
KRVPoint KRVCenterOfSelectedShapes(const KRVSelectManager& selection);

// Maps each selected shape, in selection order, by the transform in the mode (undoably, by the
// shapes' own registration) and announces the moved selection; in copy mode the shapes stay and
// their mapped copies are added in one step instead.
void KRVTransformSelectedShapes(KRVCommand& command, KRVDrawingView& view,
                                const pf::AffineTransform& transform, unsigned long mode,
                                bool copy);

// The point the user clicks next in the view, snapped, the snap mark following the pointer
// until then and the view scrolling as the pointer leaves it; the cursor shows meanwhile. The
// wheel and the other buttons keep working. None when input ends before a click (the
// application quitting, or scripted events running out).
std::optional<KRVPoint> KRVPickPointInView(KRVCommand& command, KRVDrawingView& view,
                                           const QCursor& cursor);

// The point a palette's transform works about: the middle of the selection, or, when the
// palette asks for a clicked point, the next click in the view (picked as above); none when
// input ends before that click.
std::optional<KRVPoint> KRVOriginOfPalette(const KRVTransformByNumberPaletteController& palette,
                                           KRVCommand& command, KRVDrawingView& view,
                                           const QCursor& cursor);
