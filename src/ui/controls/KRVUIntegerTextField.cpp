/*
 * Decides what happens to a count's text when editing ends: an emptied field is refilled from the
 * text saved at the start, and other text must pass the digits test before its value is emitted.
 */
#include "ui/controls/KRVUIntegerTextField.h"

#include "geometry/KRVStringHelpers.h"

#include <limits>

KRVUIntegerTextField::KRVUIntegerTextField(QWidget* parent) : KRVTextField(parent) {}

void KRVUIntegerTextField::textDidBeginEditing()
{
    m_oldString = text();
}

QString KRVUIntegerTextField::acceptedValuesText() const
{
    return tr("a whole number, digits only");
}

bool KRVUIntegerTextField::textShouldEndEditing()
{
    if (text().isEmpty()) {
        if (m_oldString)
            setText(*m_oldString);
        // Restoring the old text emits no valueCommitted.
        keepShownText();
        return true;
    }
    if (!KRVStringIsUnsignedInteger(text()))
        return refuseText();
    keepShownText();
    bool fits = false;
    const qulonglong value = text().toULongLong(&fits);
    emit valueCommitted(fits ? value : std::numeric_limits<qulonglong>::max());
    return true;
}
