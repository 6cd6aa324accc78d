#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentController.h"
#include "platform/Bundle.h"
#include "platform/FontConfiguration.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[])
{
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
    // Before any font is looked up: drawings name fonts by their Mac and
    // Windows names, which the bundle's configuration maps to installed ones.
    pf::installFontConfiguration(pf::Bundle::directory());

    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    delegate.applicationWillFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&delegate] { delegate.applicationWillTerminate(); });

    // Files named that all fail to open leave nothing to work in: the program ends once it
    // has told why (and records no settings: it showed no panels).
    if (!KRVDocumentController::sharedDocumentController().openDocumentsAtLaunch(
            QApplication::arguments().mid(1)))
        return EXIT_FAILURE;

    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
