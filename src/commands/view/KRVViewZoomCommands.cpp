/*
 * Changes what part of the drawing a graphic view shows. The commands cast the view they are given
 * to a graphic view and do nothing when it is of another kind. Those that fit a rect work it out
 * first, from a drag or from the selected shapes, and leave the scaling to the view. Zooming out
 * needs the most work here, as the dragged rect has to be turned into a larger one.
 */
#include "commands/view/KRVViewZoomCommands.h"

#include "resources/KRVGeneralManager.h"
#include "shapes/KRVShape.h"
#include "view/KRVClipView.h"
#include "view/KRVCursor.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QPixmap>

#include <cmath>

namespace {

// A rect must be more than this many view points wide and high to be zoomed to.
constexpr double zoomCommandsSmallestSide = 10;
// How many times the gap between the dragged and the visible rect is added on each side when
// zooming out.
constexpr double zoomCommandsOutFactor = 3;

// Both sides must pass, and the limit itself fails: 10 by 50 is refused, 11 by 50 is accepted.
bool zoomCommandsLargeEnough(NSRect rect)
{
    return rect.size.width > zoomCommandsSmallestSide &&
           rect.size.height > zoomCommandsSmallestSide;
}

} // namespace

KRVViewZoomUpCommand::KRVViewZoomUpCommand()
{
    setCommandCursor(KRVCursor::zoomInCursor());
}

void KRVViewZoomUpCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                KRVDrawingView* view)
{
    auto* graphic = dynamic_cast<KRVGraphicView*>(view);
    // The view handles the whole gesture itself, so no rect is worked out or checked here.
    if (graphic && event)
        graphic->zoomUpViewWithEvent(*event);
}

KRVViewZoomDownCommand::KRVViewZoomDownCommand()
{
    setCommandCursor(KRVCursor::zoomOutCursor());
}

// Pushes each edge of the dragged rect r outwards by three times its distance from the same edge
// of the visible rect v. With v from 0 to 100 and r from 40 to 60, the result runs from 40 - 120 =
// -80 to 60 + 120 = 180, so 260 units are shown instead of 100. A smaller drag leaves wider gaps
// and so zooms out further.
NSRect KRVViewZoomDownCommand::zoomDownRect(NSRect r, NSRect v)
{
    const double rMaxX = r.origin.x + r.size.width;
    const double rMaxY = r.origin.y + r.size.height;
    const double vMaxX = v.origin.x + v.size.width;
    const double vMaxY = v.origin.y + v.size.height;
    const double k = zoomCommandsOutFactor;
    // The absolute value keeps the growth outward even when the drag left the visible rect: with r
    // starting at -10 and v at 0, the edge goes to -40, not to 20.
    const double minX = r.origin.x - k * std::fabs(v.origin.x - r.origin.x);
    const double minY = r.origin.y - k * std::fabs(v.origin.y - r.origin.y);
    const double maxX = rMaxX + k * std::fabs(vMaxX - rMaxX);
    const double maxY = rMaxY + k * std::fabs(vMaxY - rMaxY);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

void KRVViewZoomDownCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                  KRVDrawingView* view)
{
    auto* graphic = dynamic_cast<KRVGraphicView*>(view);
    if (!graphic || !event)
        return;
    bool fullContain = false;
    // The call needs fullContain as an argument, but its value has no bearing on the zoom.
    const NSRect dragged = graphic->rectRubberBandWithEvent(*event, fullContain);
    if (trackingCancelled())
        return;
    const NSRect fitted = zoomDownRect(dragged, graphic->visibleRect());
    // The grown rect is tested, not the dragged one: an empty rect at 50 in a view from 0 to 100
    // grows to -100 to 200 and passes.
    if (zoomCommandsLargeEnough(fitted))
        graphic->vsibleRectFitToRect(fitted);
}

void KRVViewFitToPaperRectCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                        KRVDrawingView* view)
{
    auto* graphic = dynamic_cast<KRVGraphicView*>(view);
    if (KRVTabViewItem* tab = graphic ? graphic->tabViewItem() : nullptr)
        tab->fitViewToPaper();
}

void KRVViewFitToSelectShapesCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                           KRVDrawingView* view)
{
    auto* graphic = dynamic_cast<KRVGraphicView*>(view);
    if (!graphic)
        return;
    const std::optional<KRVSelectManager::ShapeList>& selected =
        graphic->selectManager()->selectedShapes();
    const NSRect bounds =
        selected ? KRVGeneralManager::drawingBoundsForShapes(*selected) : NSRect();
    // The zero rect means there is nothing to fit, as when no shapes are selected, and the view
    // then stays as it is.
    if (!(bounds == NSRect()))
        graphic->vsibleRectFitToRect(bounds);
}

void KRVEqualisedZoomFactorCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                         KRVDrawingView* view)
{
    auto* graphic = dynamic_cast<KRVGraphicView*>(view);
    KRVClipView* clip = graphic ? graphic->clipView() : nullptr;
    KRVTabViewItem* tab = graphic ? graphic->tabViewItem() : nullptr;
    if (!clip || !tab)
        return;
    const NSRect b = clip->documentVisibleRect();
    // The centre of the visible part is the fixed point: with an origin of 20 and a width of 100,
    // x = 70 stays in place while the zoom changes.
    graphic->zoomKeepingPoint(tab->recipZoom(),
                              {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
    if (KRVScrollView* scroll = graphic->scrollView())
        scroll->updateScrollBars();
    graphic->setNeedsDisplay();
}

void KRVTestViewImageCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                   KRVDrawingView* view)
{
    if (auto* graphic = dynamic_cast<KRVGraphicView*>(view)) {
        // The picture is dropped at once, so what remains of the call is that the view is painted
        // one time into a pixmap.
        [[maybe_unused]] const QPixmap unused = graphic->grab();
    }
}
