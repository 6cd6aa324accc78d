#include "ui/controls/KRVRealTextField.h"

#include "app/KRVCalculationController.h"
#include "geometry/KRVStringHelpers.h"
#include "platform/NumberText.h"
#include "ui/controls/KRVFieldActions.h"

#include <QVariant>

#include <cmath>

KRVRealTextField::KRVRealTextField(QWidget* parent) : KRVTextField(parent)
{
    // A field that takes any text has no number to calculate or negate.
    KRVAddNumberFieldActions(*this, [this] { return !skipsNumberChecks(); });
}

QString KRVRealTextField::numberText(double value, int decimalPlaces)
{
    return pf::formatDecimals(std::isfinite(value) ? value : 0.0, decimalPlaces);
}

QString KRVRealTextField::valueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

void KRVRealTextField::setDoubleValue(double value)
{
    const double shown = std::isfinite(value) ? value : 0.0;
    m_shownValueText = numberText(shown, m_decimalPlaces);
    m_shownValue = shown;
    setText(m_shownValueText);
    keepShownText();
}

double KRVRealTextField::doubleValue() const
{
    return finiteDoubleValue().value_or(0.0);
}

std::optional<double> KRVRealTextField::finiteDoubleValue() const
{
    if (m_shownValue && text() == m_shownValueText)
        return m_shownValue;
    return KRVRealNumberOfString(text());
}

QString KRVRealTextField::acceptedValuesText() const
{
    if (!m_acceptedValuesText.isEmpty() || m_takesAnyText)
        return m_acceptedValuesText;
    // A limit to all its digits and without an exponent: rounded to the field's places, a
    // least of 1e-6 would read 0.
    using pf::formatPlain;
    if (m_minimum && m_maximum)
        return tr("a number from %1 to %2").arg(formatPlain(*m_minimum), formatPlain(*m_maximum));
    if (m_minimum)
        return tr("a number of at least %1").arg(formatPlain(*m_minimum));
    if (m_maximum)
        return tr("a number of at most %1").arg(formatPlain(*m_maximum));
    return tr("a number");
}

bool KRVRealTextField::calculationString(const QString& text)
{
    return calculationString(text, this);
}

bool KRVRealTextField::calculationString(const QString& text, QLineEdit* control)
{
    if (!text.startsWith(u'='))
        return true;
    KRVCalculationController::sharedCalculationController().calcuFromStrings(
        KRVStringByTrimmingCharacters(text.mid(1), QStringLiteral(",")), control);
    return false;
}

bool KRVRealTextField::textShouldEndEditing()
{
    const QString typed = text();
    if (skipsNumberChecks()) {
        if (m_delegate && !m_delegate(*this))
            return refuseText();
        keepShownText();
        return true;
    }
    if (typed.isEmpty())
        return refuseText();
    // A calculation started: the field waits for its answer, nothing is refused.
    if (!calculationString(typed))
        return false;
    const std::optional<double> value = finiteDoubleValue();
    if (!value || (m_minimum && *value < *m_minimum) || (m_maximum && *value > *m_maximum))
        return refuseText();
    if (m_delegate && !m_delegate(*this))
        return refuseText();
    // The delegate may have rewritten the text.
    const double committed = doubleValue();
    keepShownText();
    emit valueCommitted(committed);
    return true;
}
