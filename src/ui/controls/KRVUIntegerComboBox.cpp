/*
 * Lets editing end only when standardEnding agrees and the digits test passes.
 */
#include "ui/controls/KRVUIntegerComboBox.h"

#include "geometry/KRVStringHelpers.h"

KRVUIntegerComboBox::KRVUIntegerComboBox(QWidget* parent) : KRVComboBox(parent) {}

bool KRVUIntegerComboBox::textShouldEndEditing()
{
    return standardEnding() && KRVStringIsUnsignedInteger(currentText());
}
