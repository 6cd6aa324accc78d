#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Bundle.h"
#include "platform/DialogCancel.h"
#include "platform/FontConfiguration.h"
#include "platform/PopupAndModalLoops.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

// Every test executable gets one application object, on Qt's offscreen platform
// unless the caller chose another, so widget, font and image code runs headless.
int main(int argc, char* argv[])
{
    // Settings a test stores must not reach the next run or a test running beside it: each
    // process keeps its preferences in a folder of its own, removed when it ends.
    const QTemporaryDir settingsHome;
    if (settingsHome.isValid())
        qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TralmTests"));
    QApplication::setOrganizationName(QStringLiteral("TralmTests"));
    pf::Bundle::setDirectory(QStringLiteral(TRALM_SOURCE_DIR "/bundle"));
    pf::installFontConfiguration(pf::Bundle::directory());
    // Escape in a dialog as the program takes it.
    pf::installEscapePressesCancel();
    // Qt's own menus and dialogs count as loops, as in the program.
    pf::installPopupAndModalLoops();
    return RUN_ALL_TESTS();
}
