#include "ui/palettes/KRVMovePaletteController.h"

#include "commands/modify/KRVSelectionMoves.h"
#include "platform/Bundle.h"
#include "ui/controls/KRVValuesTextField.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>

KRVMovePaletteController& KRVMovePaletteController::sharedMovePaletteController()
{
    static KRVMovePaletteController controller;
    return controller;
}

KRVMovePaletteController::KRVMovePaletteController()
    : KRVNumericPaletteController(QStringLiteral("KRVMovePalette"), QStringLiteral("X"),
                                  QStringLiteral("Y"))
{
}

void KRVMovePaletteController::awakeFromNib()
{
    setUpFields(moveValuesType, QStringLiteral("0"));
    QDialog& dialog = window();
    auto* form = new QFormLayout;
    extraLayout().addLayout(form);
    m_copyComboBox = new KRVValuesTextField(&dialog);
    m_copyComboBox->setObjectName(QStringLiteral("copy"));
    m_copyComboBox->setText(QStringLiteral("0"));
    QString error;
    const QVariantMap lists = pf::Bundle::propertyList(QStringLiteral("valuesList"), error).toMap();
    m_copyComboBox->setStringList(lists.value(QStringLiteral("numberOfCopyList")).toStringList());
    m_copyComboBox->setDelegate(
        [](KRVRealTextField& field) { return KRVFieldHoldsCopyCount(field); });
    // Return in the count is OK, as in the distances; Tab goes round all three.
    m_copyComboBox->installEventFilter(this);
    heightCombo().setNextKeyView(m_copyComboBox);
    m_copyComboBox->setNextKeyView(&widthCombo());
    form->addRow(paletteText(QStringLiteral("Copies")), m_copyComboBox);
}

KRVValuesTextField& KRVMovePaletteController::copyComboBox()
{
    window();
    return *m_copyComboBox;
}

bool KRVMovePaletteController::checkValues()
{
    return KRVFieldHoldsFiniteNumber(widthCombo()) && KRVFieldHoldsFiniteNumber(heightCombo()) &&
           KRVFieldHoldsCopyCount(*m_copyComboBox);
}

void KRVMovePaletteController::getDistance(KRVSize& distance, int& copies) const
{
    getWidth(distance.width, distance.height);
    copies = m_copyComboBox ? int(m_copyComboBox->doubleValue()) : 0;
}
