#include "app/KRVAppDelegate.h"
#include "app/KRVApplication.h"
#include "app/KRVApplicationEnvironment.h"
#include "app/KRVDocumentController.h"
#include "platform/Bundle.h"
#include "platform/DialogCancel.h"
#include "platform/FileReplacement.h"
#include "platform/FontConfiguration.h"
#include "platform/HeapReuse.h"
#include "platform/MenuBarEscape.h"
#include "platform/PopupAndModalLoops.h"
#include "platform/TerminationSignals.h"
#include "scriptbus/KRVScriptBus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>

int main(int argc, char* argv[])
{
    pf::keepFreedMemoryForReuse();
    // A write past the file-size limit (ulimit -f) fails with "File too large", which a save
    // reports as it does a full disk, the old file kept: by default the signal the limit
    // raises would end the program and lose the unsaved drawing.
    std::signal(SIGXFSZ, SIG_IGN);
    // From the start: a session that ends while the program comes up still ends it cleanly.
    pf::catchTerminationSignals();
    QApplication app(argc, argv);
    // The user defaults are named after the application: set before the delegate reads any.
    QApplication::setApplicationName(QStringLiteral("Tralm"));
    QApplication::setOrganizationName(QStringLiteral("Tralm"));
    QApplication::setApplicationVersion(QStringLiteral(TRALM_VERSION));
    // The desktop finds the launcher, and with it the icon, by this name.
    QApplication::setDesktopFileName(QStringLiteral("tralm"));
    pf::quitOnTerminationSignals();
    // A save killed before its new file took the old one's place leaves the new file beside
    // the drawing; the journal notes where, so that the next start removes it.
    if (const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        !data.isEmpty()) {
        pf::setReplacementJournal(data + QStringLiteral("/unfinished saves"));
        pf::removeLeftoverReplacements();
    }
    // Before any font is looked up: drawings name fonts by their Mac and
    // Windows names, which the bundle's configuration maps to installed ones.
    pf::installFontConfiguration(pf::Bundle::directory());
    pf::installEscapePressesCancel();
    // A digit typed after a menu was closed with Escape goes to the sheet, not to a short-cut.
    pf::installEscapeClosesMenuBarMenus();
    // Before any window shows: a menu or dialog that Qt runs on its own is a loop too, which a
    // window closed from a script waits for.
    pf::installPopupAndModalLoops();

    // Before any document or shape is made: the model reaches the application through it.
    KRVApplicationEnvironment::install();
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    delegate.applicationWillFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&delegate] { delegate.applicationWillTerminate(); });

    QStringList files = QApplication::arguments().mid(1);
    const bool scripting = !files.removeAll(QStringLiteral("--no-scripting"));

    // Files named that all fail to open leave nothing to work in: the program ends once it
    // has told why (and records no settings: it showed no panels).
    if (!KRVDocumentController::sharedDocumentController().openDocumentsAtLaunch(files))
        return EXIT_FAILURE;

    // Scripts reach the program over the session bus once its first documents are open. A
    // program without a session bus runs on, only not scriptable.
    KRVApplication application;
    KRVScriptBus bus(application);
    if (scripting) {
        QString error;
        if (!bus.registerOn(QDBusConnection::sessionBus(), error))
            qWarning().noquote() << "Scripting is off:" << error;
    }

    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
