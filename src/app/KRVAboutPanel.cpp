/*
 * Shows the application's single about dialog and supplies its texts. orderFrontStandardAboutPanel
 * makes the panel when none is open and otherwise reuses the open one; closing deletes it, which
 * empties the guarded pointer, so the next request builds a fresh panel. The constructor stacks
 * the rows from top to bottom, taking its words from the static text functions, and leaves out the
 * icon or the version when the application has none.
 */
#include "app/KRVAboutPanel.h"

#include "app/KRVAppDelegate.h"
#include "platform/ApplicationOwned.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel* aboutLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

KRVAboutPanel* KRVAboutPanel::orderFrontStandardAboutPanel()
{
    // The panel outlives no application object: it goes with it when never closed.
    static QPointer<KRVAboutPanel> shown;
    if (!shown) {
        shown = new KRVAboutPanel;
        shown->setAttribute(Qt::WA_DeleteOnClose);
        pf::deleteWithApplication(shown);
    }
    // For a panel already open show() changes nothing; raise() and activateWindow() are what bring
    // it back to the front.
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

QString KRVAboutPanel::applicationName()
{
    return QStringLiteral("Tralm");
}

QString KRVAboutPanel::versionText()
{
    const QString version = KRVAppDelegate::applicationVersion();
    return version.isEmpty() ? QString() : tr("Version %1").arg(version);
}

QString KRVAboutPanel::copyright()
{
    return QStringLiteral("Copyright \u00a9 2026 The Tralm Authors.\nAll rights reserved.");
}

QString KRVAboutPanel::credits()
{
    return QStringLiteral("Written by The Tralm Authors.");
}

KRVAboutPanel::KRVAboutPanel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KRVAboutPanel"));
    setWindowTitle(tr("About %1").arg(applicationName()));
    auto* layout = new QVBoxLayout(this);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        auto* picture = new QLabel(this);
        picture->setPixmap(icon.pixmap(64, 64));
        picture->setAlignment(Qt::AlignHCenter);
        layout->addWidget(picture);
    }
    QLabel* name = aboutLabel(QStringLiteral("aboutName"), applicationName(), this);
    // The font is copied, changed and set back, since altering the copy alone would not reach the
    // label; 10 points become 14.
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    layout->addWidget(name);
    if (const QString version = versionText(); !version.isEmpty())
        layout->addWidget(aboutLabel(QStringLiteral("aboutVersion"), version, this));
    layout->addWidget(aboutLabel(QStringLiteral("aboutCredits"), credits(), this));
    layout->addWidget(aboutLabel(QStringLiteral("aboutCopyright"), copyright(), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so the box reports it as rejected; close() then sets
    // off WA_DeleteOnClose.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}
