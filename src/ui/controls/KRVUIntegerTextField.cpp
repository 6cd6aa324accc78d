#include "ui/controls/KRVUIntegerTextField.h"

#include "geometry/KRVStringHelpers.h"

KRVUIntegerTextField::KRVUIntegerTextField(QWidget* parent) : KRVTextField(parent) {}

void KRVUIntegerTextField::textDidBeginEditing()
{
    m_oldString = text();
}

bool KRVUIntegerTextField::textShouldEndEditing()
{
    if (text().isEmpty()) {
        if (m_oldString)
            setText(*m_oldString);
    } else if (!KRVStringIsUnsignedInteger(text())) {
        return false;
    }
    keepShownText();
    return true;
}
