#include "ui/controls/KRVSubTextField.h"

KRVSubTextField::KRVSubTextField(QWidget* parent) : KRVTextField(parent) {}

bool KRVSubTextField::textShouldEndEditing()
{
    if (m_delegate)
        m_delegate(*this);
    keepShownText();
    return true;
}

void KRVSubTextField::focusOutEvent(QFocusEvent* event)
{
    // Leaving ends editing even when the text is unchanged, and is never refused.
    textShouldEndEditing();
    QLineEdit::focusOutEvent(event);
}
