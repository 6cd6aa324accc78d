#include "ui/controls/KRVTextField.h"

#include <QFocusEvent>
#include <QKeyEvent>

KRVTextField::KRVTextField(QWidget* parent) : QLineEdit(parent) {}

void KRVTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        textShouldEndEditing();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool KRVTextField::focusNextPrevChild(bool next)
{
    if (!textShouldEndEditing())
        return true;
    if (next && m_nextKeyView) {
        m_nextKeyView->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

void KRVTextField::focusInEvent(QFocusEvent* event)
{
    m_shownText = text();
    textDidBeginEditing();
    QLineEdit::focusInEvent(event);
}

void KRVTextField::focusOutEvent(QFocusEvent* event)
{
    if (text() != m_shownText && !textShouldEndEditing())
        setText(m_shownText);
    QLineEdit::focusOutEvent(event);
}
