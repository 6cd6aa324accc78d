/*
 * Opens and closes a palette's side panel and fits the window to it each time. Losing active
 * status records whether the panel was open and closes it; gaining it starts a single-shot timer
 * that opens it again.
 */
#include "ui/controls/KRVPaletteDrawer.h"

#include <QWidget>

#include <utility>

KRVPaletteDrawer::KRVPaletteDrawer()
{
    m_reopenTimer.setSingleShot(true);
    m_reopenTimer.setInterval(reopenDelayMs);
    connect(&m_reopenTimer, &QTimer::timeout, this, [this] {
        if (m_window && m_window->isVisible())
            open();
    });
}

void KRVPaletteDrawer::setPanel(QWidget& window, QWidget& panel, std::function<void()> willOpen)
{
    m_window = &window;
    m_panel = &panel;
    m_willOpen = std::move(willOpen);
    panel.hide();
}

bool KRVPaletteDrawer::isOpen() const
{
    // isHidden tells whether the panel itself was hidden, so an open panel in a hidden window
    // still counts as open.
    return m_panel && !m_panel->isHidden();
}

void KRVPaletteDrawer::toggle()
{
    if (isOpen())
        close();
    else
        open();
}

void KRVPaletteDrawer::open()
{
    if (!m_panel)
        return;
    // Runs before the panel shows, so adjustSize measures it already filled.
    if (m_willOpen)
        m_willOpen();
    m_panel->show();
    m_window->adjustSize();
}

void KRVPaletteDrawer::close()
{
    // Needs a panel: the callers check isOpen first, which is false without one.
    m_panel->hide();
    m_window->adjustSize();
}

void KRVPaletteDrawer::windowDidResignKey()
{
    m_reopenTimer.stop();
    m_state = isOpen() ? DrawerOpen : DrawerClosed;
    if (isOpen())
        close();
}

void KRVPaletteDrawer::windowDidBecomeKey()
{
    if (m_state == DrawerOpen && !isOpen())
        m_reopenTimer.start();
}
