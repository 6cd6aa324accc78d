#include "platform/PopupAndModalLoops.h"

#include "platform/ApplicationFilter.h"
#include "platform/ModalLoop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>
#include <vector>

namespace pf {

namespace {

int eventLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

class PopupAndModalLoops : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            windowShown(*static_cast<QWidget*>(watched));
        return false;
    }

private:
    struct Shown {
        QPointer<QWidget> window;
        // The widget a popup belongs to.
        QPointer<QWidget> owner;
        bool popup = false;
        // The level of nested event loops the window showed at.
        int level = 0;
        // Made once a loop deeper than that turns: the loop run on top of the window.
        std::unique_ptr<ModalLoopScope> loop;
    };

    void windowShown(QWidget& window)
    {
        const bool popup = window.windowType() == Qt::Popup;
        if (!window.isWindow() || !(popup || window.isModal()) ||
            ModalLoopScope::isRunningLoopOf(window))
            return;
        for (const Shown& shown : m_shown)
            if (shown.window == &window)
                return;
        followEventLoop();
        // A popup shows over the window the user works in, which stays the active one.
        QWidget* owner =
            window.parentWidget() ? window.parentWidget() : QApplication::activeWindow();
        m_shown.push_back({&window, owner, popup, eventLoopLevel(), nullptr});
    }

    // Every loop calls this as it starts to look for events, before it hands any out. The
    // first turn after a window showed tells whether a loop runs on top of it: one deeper
    // than the window showed at. A turn no deeper than that ends the window's count: the loop
    // on top of it, if any, has returned to its caller, and that caller to this loop.
    void eventLoopTurned()
    {
        if (m_shown.empty())
            return;
        const int level = eventLoopLevel();
        std::erase_if(m_shown, [level](const Shown& shown) { return level <= shown.level; });
        for (Shown& shown : m_shown)
            if (!shown.loop)
                shown.loop = loopOf(shown);
    }

    static std::unique_ptr<ModalLoopScope> loopOf(const Shown& shown)
    {
        if (!shown.popup)
            return std::make_unique<ModalLoopScope>();
        return std::make_unique<ModalLoopScope>(shown.owner, [popup = shown.window] {
            if (popup)
                popup->close();
        });
    }

    void followEventLoop()
    {
        if (m_following)
            return;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher)
            return;
        // Each loop tells one of the two as it starts to look for events.
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &PopupAndModalLoops::eventLoopTurned);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this,
                &PopupAndModalLoops::eventLoopTurned);
        m_following = true;
    }

    std::vector<Shown> m_shown;
    bool m_following = false;
};

} // namespace

void installPopupAndModalLoops()
{
    installApplicationFilterOnce<PopupAndModalLoops>();
}

} // namespace pf
