#include "ui/palettes/KRVRequestTimesPaletteController.h"

#include "commands/modify/KRVSelectionMoves.h"
#include "ui/controls/KRVValuesTextField.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

KRVRequestTimesPaletteController&
KRVRequestTimesPaletteController::sharedRequestTimesPaletteController()
{
    static KRVRequestTimesPaletteController controller;
    return controller;
}

KRVRequestTimesPaletteController::KRVRequestTimesPaletteController()
    : KRVModalPaletteController(QStringLiteral("KRVRequestTimesPalette"))
{
}

void KRVRequestTimesPaletteController::awakeFromNib(QDialog& window)
{
    auto* column = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    column->addLayout(form);
    m_timesField = new KRVValuesTextField(&window);
    m_timesField->setObjectName(QStringLiteral("times"));
    m_timesField->setStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    m_timesField->setText(QStringLiteral("1"));
    // A count out of range is refused as the field ends its editing, as well as on OK.
    m_timesField->setDelegate(
        [](KRVRealTextField& field) { return KRVFieldHoldsCopyCount(field); });
    form->addRow(paletteText(QStringLiteral("Times")), m_timesField);
    m_OKButton = new QPushButton(paletteText(QStringLiteral("OK")), &window);
    m_OKButton->setDefault(true);
    m_OKButton->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_OKButton, 0, Qt::AlignRight);
    connect(m_OKButton, &QPushButton::clicked, this, [this] { buttonAction(); });
    // Return in the field is OK.
    pressDefaultOnReturnIn(m_timesField);
}

KRVValuesTextField& KRVRequestTimesPaletteController::timesField()
{
    window();
    return *m_timesField;
}

QPushButton& KRVRequestTimesPaletteController::okButton()
{
    window();
    return *m_OKButton;
}

void KRVRequestTimesPaletteController::buttonAction()
{
    window();
    if (!isRunning() || !KRVFieldHoldsCopyCount(*m_timesField))
        return;
    endRun(long(m_timesField->doubleValue()));
}
