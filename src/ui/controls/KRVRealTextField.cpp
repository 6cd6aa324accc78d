#include "ui/controls/KRVRealTextField.h"

#include "app/KRVCalculationController.h"
#include "geometry/KRVStringHelpers.h"

#include <QLocale>

#include <cmath>

KRVRealTextField::KRVRealTextField(QWidget* parent) : KRVTextField(parent) {}

void KRVRealTextField::setDoubleValue(double value)
{
    setText(QLocale::c().toString(std::isfinite(value) ? value : 0.0, 'g', 12));
    keepShownText();
}

double KRVRealTextField::doubleValue() const
{
    return finiteDoubleValue().value_or(0.0);
}

std::optional<double> KRVRealTextField::finiteDoubleValue() const
{
    bool ok = false;
    const double value =
        QLocale::c().toDouble(KRVStringByTrimmingCharacters(text(), QStringLiteral(",")), &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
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
            return false;
        keepShownText();
        return true;
    }
    if (typed.isEmpty())
        return false;
    if (!calculationString(typed))
        return false;
    // "-" alone passes the text test but is no value to store.
    if (!KRVStringIsRealNumber(typed) || typed == QLatin1String("-"))
        return false;
    const std::optional<double> value = finiteDoubleValue();
    if (!value || (m_minimum && *value < *m_minimum) || (m_maximum && *value > *m_maximum))
        return false;
    if (m_delegate && !m_delegate(*this))
        return false;
    // The delegate may have rewritten the text.
    const double committed = doubleValue();
    keepShownText();
    emit valueCommitted(committed);
    return true;
}
