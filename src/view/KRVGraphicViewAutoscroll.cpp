/*
 * Keeps the view scrolling while a point handed to it lies outside the visible area. Such a point
 * starts the pump's periodic events once and stores the latest event for doAutoscrollEvent to
 * replay; a point inside stops the events and drops the stored one.
 */
#include "view/KRVGraphicView.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/EventPump.h"
#include "view/KRVClipView.h"
#include "view/KRVScrollView.h"

void KRVGraphicView::occurPeriodicEventsIfNeeded(const pf::Event& event, NSPoint point)
{
    if (KRVNSPointInNSRect(point, visibleRect())) {
        stopPeriodicEvents();
        return;
    }
    if (!m_isPeriodic) {
        pf::EventPump::shared().startPeriodicEvents(autoscrollDelaySeconds,
                                                    autoscrollPeriodSeconds);
        m_isPeriodic = true;
    }
    m_autoscrollEvent = event;
}

void KRVGraphicView::doAutoscrollEvent()
{
    if (!m_autoscrollEvent)
        return;
    autoscrollWithEvent(*m_autoscrollEvent);
    // Makes the next paint draw the sheet at its scrolled place and retake the buffer image.
    setIgnoreDragging(true);
}

void KRVGraphicView::stopPeriodicEvents()
{
    if (!m_isPeriodic)
        return;
    pf::EventPump::shared().stopPeriodicEvents();
    m_isPeriodic = false;
    m_autoscrollEvent.reset();
}

void KRVGraphicView::autoscrollWithEvent(const pf::Event& event)
{
    KRVClipView* clip = clipView();
    if (!clip || !clip->autoscroll(convertPointFromWindow(event.locationInWindow)))
        return;
    if (m_scrollView)
        m_scrollView->updateScrollBars();
    setNeedsDisplay();
}
