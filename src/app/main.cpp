#include "app/KRVAppDelegate.h"
#include "platform/Bundle.h"
#include "platform/FontConfiguration.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tralm"));
    QApplication::setOrganizationName(QStringLiteral("Tralm"));
    QApplication::setApplicationVersion(QStringLiteral(TRALM_VERSION));
    pf::quitOnTerminationSignals();
    // Before any font is looked up: drawings name fonts by their Mac and
    // Windows names, which the bundle's configuration maps to installed ones.
    pf::installFontConfiguration(pf::Bundle::directory());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tralm"));
    window.resize(1024, 768);
    window.show();

    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [] { KRVAppDelegate::sharedAppDelegate().applicationWillTerminate(); });
    return QApplication::exec();
}
