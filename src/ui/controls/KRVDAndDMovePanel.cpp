#include "ui/controls/KRVDAndDMovePanel.h"

#include "ui/controls/KRVGetResponderValue.h"

KRVDAndDMovePanel::KRVDAndDMovePanel(QWidget* parent) : QDialog(parent) {}

void KRVDAndDMovePanel::center()
{
    KRVPlaceUnderPointer(*this, rect().center());
}
