#include "ui/palettes/KRVSXFFileInfomationPaletteController.h"

#include "app/KRVDocumentValueKeys.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "scripting/KRVScriptCommand.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KRVSXFFileInfomationPaletteController&
KRVSXFFileInfomationPaletteController::sharedSXFFileInfomationPaletteController()
{
    static KRVSXFFileInfomationPaletteController controller;
    return controller;
}

KRVSXFFileInfomationPaletteController::KRVSXFFileInfomationPaletteController()
    : KRVModalPaletteController(QStringLiteral("KRVSXFFileInfomationPalette"))
{
}

void KRVSXFFileInfomationPaletteController::awakeFromNib(QDialog& window)
{
    auto* column = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    column->addLayout(form);
    m_fileAuthor = new QLineEdit(&window);
    m_fileAuthor->setObjectName(QStringLiteral("author"));
    m_organization = new QLineEdit(&window);
    m_organization->setObjectName(QStringLiteral("organization"));
    form->addRow(paletteText(QStringLiteral("Author")), m_fileAuthor);
    form->addRow(paletteText(QStringLiteral("Organization")), m_organization);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    m_defaultButton = new QPushButton(paletteText(QStringLiteral("Default")), &window);
    m_defaultButton->setObjectName(QStringLiteral("default"));
    buttons->addWidget(m_defaultButton);
    buttons->addStretch();
    m_cancelButton = new QPushButton(paletteText(QStringLiteral("Cancel")), &window);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_OKButton = new QPushButton(paletteText(QStringLiteral("OK")), &window);
    m_OKButton->setObjectName(QStringLiteral("ok"));
    m_OKButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_OKButton);
    connect(m_OKButton, &QPushButton::clicked, this, [this] { buttonAction(m_OKButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonAction(m_cancelButton); });
    connect(m_defaultButton, &QPushButton::clicked, this, [this] { defaultsButtonAction(); });
    pressDefaultOnReturnIn(m_fileAuthor);
    pressDefaultOnReturnIn(m_organization);
    // Only the first load reads the defaults: later saves start from what was typed.
    defaultsButtonAction();
}

QString KRVSXFFileInfomationPaletteController::author()
{
    return authorField().text();
}

QString KRVSXFFileInfomationPaletteController::organization()
{
    return organizationField().text();
}

QLineEdit& KRVSXFFileInfomationPaletteController::authorField()
{
    window();
    return *m_fileAuthor;
}

QLineEdit& KRVSXFFileInfomationPaletteController::organizationField()
{
    window();
    return *m_organization;
}

QPushButton& KRVSXFFileInfomationPaletteController::okButton()
{
    window();
    return *m_OKButton;
}

QPushButton& KRVSXFFileInfomationPaletteController::cancelButton()
{
    window();
    return *m_cancelButton;
}

QPushButton& KRVSXFFileInfomationPaletteController::defaultButton()
{
    window();
    return *m_defaultButton;
}

void KRVSXFFileInfomationPaletteController::buttonAction(QPushButton* sender)
{
    window();
    if (isRunning())
        endRun(sender == m_OKButton ? okCode : cancelCode);
}

void KRVSXFFileInfomationPaletteController::defaultsButtonAction()
{
    window();
    const pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    m_fileAuthor->setText(defaults.stringForKey(KRVAuthorNameForSXFDefaultKey));
    m_organization->setText(defaults.stringForKey(KRVOrganizationForSXFDefaultKey));
}

std::optional<QString> KRVSXFFileInfomationPaletteController::headerTextProblem(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return QStringLiteral("only ASCII characters can be written");
    }
    if (std::size_t(text.size()) > maxHeaderBytes)
        return QStringLiteral("at most %1 characters can be written").arg(maxHeaderBytes);
    return std::nullopt;
}

std::optional<KRVSXFFileInfomationPaletteController::FileInformation>
KRVSXFFileInfomationPaletteController::askFileInformation()
{
    // A script runs with nobody to answer: the values the palette holds go out, checked.
    if (KRVScriptCommand::currentCommand()) {
        window();
        const QString who = author(), where = organization();
        if (headerTextProblem(who) || headerTextProblem(where))
            return std::nullopt;
        return FileInformation{who.toStdString(), where.toStdString()};
    }
    for (;;) {
        // Each run starts in the author field, whatever had the focus when it last closed.
        authorField().setFocus();
        authorField().selectAll();
        if (runModal() != okCode)
            return std::nullopt;
        const QString who = author(), where = organization();
        std::optional<QString> problem = headerTextProblem(who);
        if (!problem)
            problem = headerTextProblem(where);
        if (!problem)
            return FileInformation{who.toStdString(), where.toStdString()};
        pf::Alert alert;
        alert.messageText = QStringLiteral("Alert");
        alert.informativeText = QStringLiteral("values are wrong: %1").arg(*problem);
        alert.buttons = {QStringLiteral("OK")};
        alert.runModal();
    }
}
