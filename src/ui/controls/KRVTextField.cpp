#include "ui/controls/KRVTextField.h"

#include "ui/controls/KRVFieldMessage.h"

#include <QFocusEvent>
#include <QKeyEvent>

KRVTextField::KRVTextField(QWidget* parent) : QLineEdit(parent)
{
    // The user corrects the text: the note has been read.
    connect(this, &QLineEdit::textEdited, this, [this] { hideMessage(); });
}

KRVTextField::~KRVTextField() = default;

QString KRVTextField::refusalMessage() const
{
    const QString takes = acceptedValuesText();
    return takes.isEmpty() ? tr("This field does not take “%1”.").arg(text())
                           : tr("Type %1.").arg(takes);
}

void KRVTextField::keepShownText()
{
    m_shownText = text();
    m_refusedText.reset();
    hideMessage();
}

bool KRVTextField::refuseText()
{
    m_refusedText = text();
    if (!m_message)
        m_message = new KRVFieldMessage(*this);
    m_message->showUnderField(refusalMessage());
    return false;
}

void KRVTextField::tellRefusal()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
    refuseText();
}

void KRVTextField::dropRefusedText()
{
    if (holdsRefusedText())
        setText(m_shownText);
    m_refusedText.reset();
    hideMessage();
}

KRVFieldMessage* KRVTextField::shownMessage() const
{
    return m_message && m_message->isVisible() ? m_message : nullptr;
}

void KRVTextField::hideMessage()
{
    if (m_message)
        m_message->hide();
}

void KRVTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A taken text lets the key go on to the window, whose default button then acts; a
        // refused one keeps it here.
        if (textShouldEndEditing())
            event->ignore();
        else
            event->accept();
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
    // Coming back to a refused text goes on with the editing that text belongs to.
    if (!holdsRefusedText()) {
        m_shownText = text();
        textDidBeginEditing();
    }
    QLineEdit::focusInEvent(event);
}

void KRVTextField::focusOutEvent(QFocusEvent* event)
{
    // Leaving cannot be refused, but a refused text stays, to be put right before the window
    // or the tool goes on with it.
    if (text() != m_shownText && !holdsRefusedText())
        textShouldEndEditing();
    QLineEdit::focusOutEvent(event);
}

void KRVTextField::hideEvent(QHideEvent* event)
{
    hideMessage();
    QLineEdit::hideEvent(event);
}
