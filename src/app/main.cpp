#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "platform/Bundle.h"
#include "platform/FontConfiguration.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The user defaults are named after the application: set before the delegate reads any.
    QApplication::setApplicationName(QStringLiteral("Tralm"));
    QApplication::setOrganizationName(QStringLiteral("Tralm"));
    QApplication::setApplicationVersion(QStringLiteral(TRALM_VERSION));
    pf::quitOnTerminationSignals();
    // Before any font is looked up: drawings name fonts by their Mac and
    // Windows names, which the bundle's configuration maps to installed ones.
    pf::installFontConfiguration(pf::Bundle::directory());

    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    delegate.applicationWillFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&delegate] { delegate.applicationWillTerminate(); });

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tralm"));
    window.resize(1024, 768);
    if (const QMenuBar* mainMenu = delegate.mainMenuManager().mainMenu())
        window.menuBar()->addActions(mainMenu->actions());
    window.show();

    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
