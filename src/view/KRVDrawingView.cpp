/*
 * Supplies the fallback answers for a drawing view. The window is found by walking from the
 * section the view shows, redraw requests go back through that same section, and points to be
 * snapped are handed to the view's snap mark. Where the section, snap mark or selection manager is
 * missing, a call does nothing or gives the point back unchanged.
 */
#include "shapes/KRVDrawingView.h"

#include "platform/EventPump.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

KRVDrawWindowController* KRVDrawingView::windowController() const
{
    // The local shared pointers keep each owner alive while the next is read; one null link ends
    // the walk in nullptr.
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVSectionManager> manager = section ? section->manager() : nullptr;
    const std::shared_ptr<KRVGeneralManager> general = manager ? manager->general() : nullptr;
    return general ? general->drawWindowController() : nullptr;
}

KRVPoint KRVDrawingView::snappedPointAtPoint(KRVPoint point)
{
    KRVSnapMark* mark = snapMark();
    return mark ? mark->snappedPointAtPoint(point, *this) : point;
}

KRVPoint KRVDrawingView::snapOnAngle(KRVPoint start, KRVPoint end) const
{
    const KRVSnapMark* mark = snapMark();
    return mark ? mark->snapOnAngle(start, end) : end;
}

KRVPoint KRVDrawingView::snapOnRect(KRVRect rect, KRVPoint start, KRVPoint end) const
{
    const KRVSnapMark* mark = snapMark();
    return mark ? mark->snapOnRect(rect, start, end) : end;
}

void KRVDrawingView::eraseSnapMarkIfNeeded()
{
    if (KRVSnapMark* mark = snapMark())
        mark->eraseSnapMarkIfNeeded();
}

NSPoint KRVDrawingView::convertPointFromWindow(QPointF windowPoint) const
{
    // The y value is not turned over here, so a view whose window y runs the other way needs its
    // own conversion, as KRVGraphicView has.
    return NSPoint{windowPoint.x(), windowPoint.y()};
}

void KRVDrawingView::setNeedsDisplayInRect(NSRect rect)
{
    if (const std::shared_ptr<KRVSectionItem> section = sectionItem())
        section->refreshGraphicViewWithRect(rect);
}

void KRVDrawingView::clearSelectedShapes() const
{
    if (KRVSelectManager* selection = selectManager())
        selection->clearSelectedShapes();
}

std::optional<pf::Event> KRVDrawingView::autoscrollEvent()
{
    return std::nullopt;
}

void KRVDrawingView::receiveSelectedShapesDidChange(const KRVSelectManager& manager)
{
    setNeedsDisplayInRect(manager.refreshBounds());
    didChangeCursorRects();
}
