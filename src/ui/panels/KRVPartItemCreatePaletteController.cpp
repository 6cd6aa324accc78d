#include "ui/panels/KRVPartItemCreatePaletteController.h"

#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "resources/KRVPartItemManager.h"
#include "ui/controls/KRVGetResponderValue.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

KRVPartItemCreatePaletteController&
KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController()
{
    static KRVPartItemCreatePaletteController controller;
    return controller;
}

KRVPartItemCreatePaletteController::KRVPartItemCreatePaletteController()
    : KRVModalPaletteController(QStringLiteral("KRVPartItemCreatePalette"))
{
}

void KRVPartItemCreatePaletteController::awakeFromNib(QDialog& window)
{
    auto* column = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    column->addLayout(form);
    m_titleField = new QLineEdit(&window);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setText(m_title);
    connect(m_titleField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_title = text; });
    form->addRow(paletteText(QStringLiteral("Name")), m_titleField);

    m_modeButtons = new QButtonGroup(&window);
    const char* modes[] = {"Remove the shapes", "Keep the shapes", "Replace the shapes by a part"};
    for (int mode = 0; mode < 3; ++mode) {
        auto* choice = new QRadioButton(paletteText(QString::fromLatin1(modes[mode])), &window);
        choice->setObjectName(QStringLiteral("mode%1").arg(mode));
        m_modeButtons->addButton(choice, mode);
        column->addWidget(choice);
    }
    setModificationType(m_modificationType);
    connect(m_modeButtons, &QButtonGroup::idClicked, this,
            [this](int mode) { m_modificationType = static_cast<unsigned long>(mode); });

    m_cancelButton = new QPushButton(paletteText(QStringLiteral("Cancel")), &window);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_cancelButton->setAutoDefault(false);
    m_OKButton = new QPushButton(paletteText(QStringLiteral("OK")), &window);
    m_OKButton->setObjectName(QStringLiteral("ok"));
    m_OKButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonAction(false); });
    connect(m_OKButton, &QPushButton::clicked, this, [this] { buttonAction(true); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_OKButton);
    column->addLayout(buttons);
    pressDefaultOnReturnIn(m_titleField);
    m_titleField->setFocus();
    m_titleField->selectAll();
}

void KRVPartItemCreatePaletteController::setManager(std::shared_ptr<KRVPartItemManager> manager)
{
    m_partItemManager = std::move(manager);
    // The name field has the keyboard whenever the panel comes up, the last name selected in
    // it: what is typed replaces it, and an arrow key keeps it for editing.
    if (m_titleField) {
        m_titleField->setFocus();
        m_titleField->selectAll();
    }
}

void KRVPartItemCreatePaletteController::setTitle(const QString& title)
{
    m_title = title;
    if (m_titleField)
        m_titleField->setText(title);
}

void KRVPartItemCreatePaletteController::setModificationType(unsigned long type)
{
    m_modificationType = type;
    if (!m_modeButtons)
        return;
    // Every value past 1 acts as 2.
    if (QAbstractButton* shown = m_modeButtons->button(type > 1 ? 2 : int(type)))
        shown->setChecked(true);
}

bool KRVPartItemCreatePaletteController::checkTheTitle(const QString& title) const
{
    return m_partItemManager && !m_partItemManager->partItemFromName(title);
}

void KRVPartItemCreatePaletteController::buttonAction(bool ok)
{
    QDialog& panel = window();
    if (!isRunning() || !KRVEndEditingInWindow(panel))
        return;
    if (!ok) {
        endRun(cancelCode);
        return;
    }
    // What is typed counts, also when the field never reported it.
    m_title = m_titleField->text();
    if (checkTheTitle(m_title)) {
        endRun(okCode);
        return;
    }
    pf::Alert alert;
    const QString table = QStringLiteral("LocalizableAlertMessage");
    alert.messageText = pf::StringTable::localizedString(QStringLiteral("Alert"), table);
    alert.informativeText =
        pf::StringTable::localizedString(QStringLiteral("this name is already used"), table);
    alert.buttons = {paletteText(QStringLiteral("OK"))};
    alert.runModal();
}

QLineEdit& KRVPartItemCreatePaletteController::titleField()
{
    window();
    return *m_titleField;
}

QButtonGroup& KRVPartItemCreatePaletteController::modeButtons()
{
    window();
    return *m_modeButtons;
}

QPushButton& KRVPartItemCreatePaletteController::okButton()
{
    window();
    return *m_OKButton;
}

QPushButton& KRVPartItemCreatePaletteController::cancelButton()
{
    window();
    return *m_cancelButton;
}
