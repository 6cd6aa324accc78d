#include "ui/controls/KRVValuesTextField.h"

KRVValuesTextField::KRVValuesTextField(QWidget* parent) : KRVRealTextField(parent) {}

bool KRVValuesTextField::chooseString(const QString& string)
{
    if (!m_stringList.contains(string))
        return false;
    setText(string);
    return true;
}
