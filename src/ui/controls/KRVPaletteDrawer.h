#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// The drawer of a palette: a side panel on the window's right edge with further settings.
// It closes when the window stops being active and keeps the state it had in memory; when
// it was open, it opens again 0.16 s after the window is active again, only while the
// window is shown.
class KRVPaletteDrawer : public QObject {
    Q_OBJECT
public:
    // The drawer's states, as remembered.
    enum DrawerState { DrawerClosed = 0, DrawerOpening = 1, DrawerOpen = 2, DrawerClosing = 3 };
    static constexpr int reopenDelayMs = 160;

    KRVPaletteDrawer();

    // The window and its side panel; the panel starts hidden. `willOpen` runs before each
    // opening (a palette fills the panel there).
    void setPanel(QWidget& window, QWidget& panel, std::function<void()> willOpen = {});

    bool isOpen() const;
    void toggle();
    void open();
    long state() const { return m_state; }
    void setState(long state) { m_state = state; }
    // The window lost or gained active status.
    void windowDidResignKey();
    void windowDidBecomeKey();
    bool isReopenPending() const { return m_reopenTimer.isActive(); }

private:
    void close();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_panel;
    std::function<void()> m_willOpen;
    QTimer m_reopenTimer;
    long m_state = DrawerClosed;
};
