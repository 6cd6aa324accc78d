#include "ui/controls/KRVFieldMessage.h"

#include <QPalette>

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
    move(m_field.mapToGlobal(QPoint(0, m_field.height() + 2)));
    show();
    raise();
}
