#include "view/KRVGraphicView.h"

#include "view/KRVScrollView.h"

#include "platform/UserDefaults.h"

// Wheel and pinch zoom steps answer at once from a picture that stands for the sheet, scaled
// to the new zoom; the sheet is drawn anew only once the zoom pause has passed, and a step
// that comes before that drawing has begun goes on with the picture.

namespace {

const QString zoomStepsSpeedyLiveMagnify = QStringLiteral("speedyLiveMagnify");

} // namespace

void KRVGraphicView::magnifyWithEvent(const pf::Event& event)
{
    KRVClipView* clip = clipView();
    if (!clip || !m_tabViewItem)
        return;
    const NSPoint q = convertPointFromWindow(event.locationInWindow);
    const bool speedy =
        pf::UserDefaults::standardUserDefaults().boolForKey(zoomStepsSpeedyLiveMagnify);
    if (speedy)
        freezeForLiveMagnify();
    else
        keepSheetForZoomSteps();
    if (event.magnification > 0)
        zoomKeepingPoint(1.111, q);
    else if (event.magnification < 0)
        zoomKeepingPoint(0.9, q);
    restartZoomPause(speedy);
    if (m_scrollView)
        m_scrollView->updateScrollBars();
    setNeedsDisplay();
}

void KRVGraphicView::freezeForLiveMagnify()
{
    if (m_liveMagnify)
        return;
    refreshBufferImage();
    m_magnifyOrigin = visibleRect().origin;
}

void KRVGraphicView::keepSheetForZoomSteps()
{
    // Kept from the first step until the sheet has been drawn anew; a step that comes while
    // it is drawn goes on with it.
    if (!usesSheetLayer() || !m_scaledSheet.isNull())
        return;
    m_scaledSheet = createBufferImage();
    m_scaledSheetRect = visibleRect();
}

void KRVGraphicView::restartZoomPause(bool speedy)
{
    if (speedy) {
        if (m_liveMagnify) {
            cancelWillEndLiveMagnify();
            willEndLiveMagnifyAfterDelay();
        } else {
            willEndLiveMagnifyAfterDelay();
            m_liveMagnify = true;
        }
    } else if (!m_scaledSheet.isNull()) {
        willEndLiveMagnifyAfterDelay();
    }
}

void KRVGraphicView::willEndLiveMagnifyAfterDelay()
{
    m_liveMagnifyEnd.start();
}

void KRVGraphicView::cancelWillEndLiveMagnify()
{
    m_liveMagnifyEnd.stop();
}

void KRVGraphicView::doEndLiveMagnify()
{
    m_liveMagnify = false;
    m_ignoreDragging = true;
    setNeedsDisplay();
    // The sheet as drawn before the steps stands for it until it has been drawn anew, which
    // comes after the events already waiting: a step among them goes on with it.
    if (!m_scaledSheet.isNull())
        m_settle.start();
}

void KRVGraphicView::renderSettledSheet()
{
    // A step that came meanwhile keeps the picture standing for the sheet until the next
    // pause has passed.
    if (m_scaledSheet.isNull() || m_liveMagnifyEnd.isActive())
        return;
    syncSheet();
    renderSheet(m_sheetDirty);
    m_scaledSheet = QImage();
    update();
}
