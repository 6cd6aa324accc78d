/*
 * Puts a window's stored frame back when the window is given a name, and from then on writes the
 * frame to the preferences as it changes. The stored text is parsed, moved one step if a shown
 * window already keeps that name, fitted to a screen and applied; after that a keeper object is
 * attached to the window. The keeper filters the window's events and is also the record of its
 * name, so asking for the name means looking for the keeper among the window's children.
 */
#include "platform/WindowFrameAutosave.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace pf {

namespace {

// How far a second window of one name opens from the first, right and down.
constexpr int cascadeStep = 22;

QString frameText(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

// The frame a text holds: four integers, a width and height above 0.
std::optional<QRect> frameOfText(const QString& text)
{
    // Runs of spaces count as one separator, and an empty text gives no parts and so no frame. "10
    // 20 300 200" gives a frame at (10, 20), 300 wide and 200 high.
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

// The frame moved onto the screen it overlaps most (the primary one when it overlaps none) and
// no larger than that screen's free area.
QRect frameOnScreen(QRect frame)
{
    const QScreen* best = QGuiApplication::primaryScreen();
    // Starting from 0 with a strict comparison leaves the primary screen chosen when nothing
    // overlaps, and the earlier screen on a tie.
    long bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(frame);
        const long area = shared.isEmpty() ? 0 : long(shared.width()) * shared.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (!best)
        return frame;
    const QRect area = best->availableGeometry();
    // The size shrinks first so that the clamps below never get a lower bound above the upper one.
    // QRect::right() is left + width - 1, hence the + 1: on an area from 0 to 1919, a frame 800
    // wide may start at 1120 at most.
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    return frame;
}

// Watches one window and keeps its frame; lives as the window's child.
class FrameKeeper : public QObject {
public:
    FrameKeeper(QWidget& window, QString name, UserDefaults& defaults)
        : QObject(&window), m_window(&window), m_name(std::move(name)), m_defaults(defaults)
    {
        setObjectName(QStringLiteral("pf::FrameKeeper"));
        window.installEventFilter(this);
    }

    const QString& name() const { return m_name; }
    bool keepsFrame() const { return m_keeps; }
    void setKeepsFrame(bool keeps) { m_keeps = keeps; }

    void keep()
    {
        if (!m_keeps || !m_window)
            return;
        // The frame of a full-screen or maximised window is the screen's; what comes back is
        // the frame it had before.
        const QRect frame =
            m_window->isMaximized() || m_window->isFullScreen() || m_window->isMinimized()
                ? m_window->normalGeometry()
                : QRect(m_window->pos(), m_window->size());
        if (!frame.isValid())
            return;
        const QString text = frameText(frame);
        const QString key = frameAutosaveKey(m_name);
        if (m_defaults.stringForKey(key) != text)
            m_defaults.setObject(text, key);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                if (m_window->isVisible())
                    keep();
                break;
            case QEvent::Hide:
            case QEvent::Close:
                keep();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_window;
    QString m_name;
    // Held by reference, so the preferences must outlive the window.
    UserDefaults& m_defaults;
    // False for a window opened while another keeps the name: it still reports the name, but
    // writes nothing and does not make the name count as taken.
    bool m_keeps = true;
};

FrameKeeper* keeperOf(const QWidget& window)
{
    // FrameKeeper has no Q_OBJECT of its own, so the object name set in its constructor is what
    // picks it out; the two strings must stay equal.
    return window.findChild<FrameKeeper*>(QStringLiteral("pf::FrameKeeper"),
                                          Qt::FindDirectChildrenOnly);
}

// Whether a shown window other than this one keeps its frame under the name.
bool nameIsTaken(const QWidget& window, const QString& name)
{
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible())
            continue;
        if (const FrameKeeper* keeper = keeperOf(*other);
            keeper && keeper->keepsFrame() && keeper->name() == name)
            return true;
    }
    return false;
}

} // namespace

QString frameAutosaveKey(const QString& name)
{
    return QStringLiteral("NSWindow Frame ") + name;
}

void setFrameAutosaveName(QWidget& window, const QString& name, KeptFrame kept)
{
    setFrameAutosaveName(window, name, kept, UserDefaults::standardUserDefaults());
}

void setFrameAutosaveName(QWidget& window, const QString& name, KeptFrame kept,
                          UserDefaults& defaults)
{
    if (name.isEmpty() || frameAutosaveName(window) == name)
        return;
    // The old keeper goes first, or the resize and move below could be stored under the window's
    // former name. The new one is attached last, so they are not stored under the new name either.
    delete keeperOf(window);
    const bool taken = nameIsTaken(window, name);
    if (std::optional<QRect> frame = frameOfText(defaults.stringForKey(frameAutosaveKey(name)))) {
        // The step comes before the fit to the screen, so it cannot push the window over the edge.
        // A kept place of (100, 200) opens at (122, 222) where there is room.
        if (taken)
            frame->translate(cascadeStep, cascadeStep);
        const QRect shown = frameOnScreen(*frame);
        window.resize(shown.size());
        if (kept == KeptFrame::PlaceAndSize)
            window.move(shown.topLeft());
    }
    auto* keeper = new FrameKeeper(window, name, defaults);
    keeper->setKeepsFrame(!taken);
}

QString frameAutosaveName(const QWidget& window)
{
    const FrameKeeper* keeper = keeperOf(window);
    return keeper ? keeper->name() : QString();
}

} // namespace pf
