#include "platform/ToolWindows.h"

#include "platform/ApplicationOwned.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

namespace {

// The X server's connection; none on another window system (the offscreen one of the tests).
xcb_connection_t* toolWindowsConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The native window of a shown window; 0 while it has none.
xcb_window_t toolWindowsNativeWindow(const QWidget& widget)
{
    const QWindow* window = widget.windowHandle();
    return window && window->handle() ? xcb_window_t(window->winId()) : 0;
}

class ToolWindowKeeper : public QObject {
public:
    static ToolWindowKeeper& shared()
    {
        static pf::ApplicationOwned<ToolWindowKeeper> keeper;
        if (!keeper)
            keeper.reset(new ToolWindowKeeper);
        return *keeper;
    }

    void add(QWidget& tool)
    {
        if (std::find(m_tools.begin(), m_tools.end(), &tool) != m_tools.end())
            return;
        m_tools.erase(std::remove(m_tools.begin(), m_tools.end(), nullptr), m_tools.end());
        m_tools.emplace_back(&tool);
        tool.installEventFilter(this);
    }

    QWidget* owner() const { return m_owner; }

    void setOwner(QWidget* owner)
    {
        m_owner = owner;
        for (const QPointer<QWidget>& tool : m_tools)
            if (tool && tool->isVisible())
                tellOwner(*tool);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt marks a tool window as transient for the application as a whole each time it
        // shows it: the owner is told once that is done.
        if (event->type() == QEvent::Show)
            if (auto* tool = qobject_cast<QWidget*>(watched); tool && tool->isWindow())
                QMetaObject::invokeMethod(
                    this,
                    [this, shown = QPointer<QWidget>(tool)] {
                        if (shown && shown->isVisible())
                            tellOwner(*shown);
                    },
                    Qt::QueuedConnection);
        return false;
    }

private:
    // WM_TRANSIENT_FOR (ICCCM 4.1.2.6), which window managers read again when it changes.
    void tellOwner(const QWidget& tool) const
    {
        xcb_connection_t* connection = toolWindowsConnection();
        const xcb_window_t window = toolWindowsNativeWindow(tool);
        const xcb_window_t owner = m_owner ? toolWindowsNativeWindow(*m_owner) : 0;
        if (!connection || !window || !owner || owner == window)
            return;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &owner);
        xcb_flush(connection);
    }

    QPointer<QWidget> m_owner;
    std::vector<QPointer<QWidget>> m_tools;
};

} // namespace

namespace pf {

void keepAboveOwnerWindow(QWidget& tool)
{
    ToolWindowKeeper::shared().add(tool);
}

void setToolWindowOwner(QWidget* owner)
{
    ToolWindowKeeper::shared().setOwner(owner ? owner->window() : nullptr);
}

QWidget* toolWindowOwner()
{
    return ToolWindowKeeper::shared().owner();
}

} // namespace pf
