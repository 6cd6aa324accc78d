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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tralm"));
    window.resize(1024, 768);
    window.show();

    return QApplication::exec();
}
