#include "ui/controls/KRVFieldMessage.h"

#include "ui/controls/KRVRectInVisibleFrame.h"

#include <QPalette>
#include <QScreen>

KRVFieldMessage::KRVFieldMessage(QWidget& field)
    : QLabel(&field, Qt::ToolTip | Qt::FramelessWindowHint), m_field(field)
{
    setObjectName(QStringLiteral("fieldMessage"));
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(3);
    // A note, not a window to work in: the keyboard stays in the field.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void KRVFieldMessage::showUnderField(const QString& text)
{
    if (!m_field.isVisible())
        return;
    setText(text);
    adjustSize();
    move(placeOnScreen(m_field.screen()));
    show();
    raise();
}

QPoint KRVFieldMessage::placeOnScreen(const QScreen* screen) const
{
    constexpr int gap = 2;
    const QRect field(m_field.mapToGlobal(QPoint(0, 0)), m_field.size());
    QRect note(QPoint(field.left(), field.bottom() + 1 + gap), size());
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    // Where there is no room below the field, the note goes above it rather than over it.
    if (screen && note.bottom() > visible.bottom())
        note.moveBottom(field.top() - 1 - gap);
    return KRVRectInVisibleFrame(screen, note).topLeft();
}
