#include "ui/controls/KRVRealComboBox.h"

#include "geometry/KRVStringHelpers.h"
#include "ui/controls/KRVFieldActions.h"
#include "ui/controls/KRVRealTextField.h"

#include <QLineEdit>

KRVRealComboBox::KRVRealComboBox(QWidget* parent) : KRVComboBox(parent)
{
    KRVAddNumberFieldActions(*lineEdit(), {});
}

bool KRVRealComboBox::textShouldEndEditing()
{
    const QString typed = currentText();
    if (typed.isEmpty())
        return standardEnding();
    if (!KRVRealTextField::calculationString(typed, lineEdit()))
        return false;
    return standardEnding() && KRVStringIsRealNumber(typed);
}
