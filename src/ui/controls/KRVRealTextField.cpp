#include "ui/controls/KRVRealTextField.h"

#include "app/KRVCalculationController.h"
#include "geometry/KRVStringHelpers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

#include <cmath>

KRVRealTextField::KRVRealTextField(QWidget* parent) : QLineEdit(parent) {}

void KRVRealTextField::setDoubleValue(double value)
{
    setText(QLocale::c().toString(std::isfinite(value) ? value : 0.0, 'g', 12));
    m_shownText = text();
}

double KRVRealTextField::doubleValue() const
{
    return finiteDoubleValue().value_or(0.0);
}

std::optional<double> KRVRealTextField::finiteDoubleValue() const
{
    QString digits = text();
    digits.remove(u',');
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

bool KRVRealTextField::calculationString(const QString& text)
{
    if (!text.startsWith(u'='))
        return true;
    QString expression = text.mid(1);
    expression.remove(u',');
    KRVCalculationController::sharedCalculationController().calcuFromStrings(expression, this);
    return false;
}

bool KRVRealTextField::textShouldEndEditing()
{
    const QString typed = text();
    if (m_takesAnyText) {
        if (m_delegate && !m_delegate(*this))
            return false;
        m_shownText = typed;
        return true;
    }
    if (typed.isEmpty())
        return false;
    if (!calculationString(typed))
        return false;
    // "-" alone passes the text test but is no value to store.
    if (!KRVStringIsRealNumber(typed) || typed == QLatin1String("-"))
        return false;
    if (m_delegate && !m_delegate(*this))
        return false;
    const double value = doubleValue();
    m_shownText = typed;
    emit valueCommitted(value);
    return true;
}

void KRVRealTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        textShouldEndEditing();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool KRVRealTextField::focusNextPrevChild(bool next)
{
    if (!textShouldEndEditing())
        return true;
    if (next && m_nextKeyView) {
        m_nextKeyView->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

void KRVRealTextField::focusInEvent(QFocusEvent* event)
{
    m_shownText = text();
    QLineEdit::focusInEvent(event);
}

void KRVRealTextField::focusOutEvent(QFocusEvent* event)
{
    if (text() != m_shownText && !textShouldEndEditing())
        setText(m_shownText);
    QLineEdit::focusOutEvent(event);
}
