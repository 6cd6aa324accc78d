#include "support/PrivateDBusDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The program comes up on the offscreen platform, keeps running, and leaves
// with exit code 0 when the session asks it to quit, having recorded the shown
// panels, the short-cut keys and the gradients in its preferences (kept here in
// a directory of the test's own).
//
// It is up once it holds its scripting name on the session bus (a bus of the test's own):
// its signal handling, its first document, its panels and its menus come before that. A
// fixed wait once sent the signal before a slow start (under the sanitizers) had set its
// handling, and the signal killed it.
TEST(ApplicationStart, ComesUpOffscreenAndQuitsCleanlyOnTerminate)
{
    const PrivateDBusDaemon bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    const QString watcherName = QStringLiteral("application-start");
    QDBusConnection watcher = QDBusConnection::connectToBus(bus.address(), watcherName);
    ASSERT_TRUE(watcher.isConnected()) << watcher.lastError().message().toStdString();

    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TRALM_EXECUTABLE), {});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();

    const QString name = QStringLiteral("org.tralm.Tralm");
    const QDeadlineTimer deadline(120000);
    while (!watcher.interface()->isServiceRegistered(name).value() && !deadline.hasExpired() &&
           !process.waitForFinished(50)) {
    }
    // Still running once up: it did not crash or exit on its own.
    ASSERT_EQ(process.state(), QProcess::Running)
        << "exited early: " << process.readAllStandardError().toStdString();
    ASSERT_TRUE(watcher.interface()->isServiceRegistered(name).value())
        << "not up within two minutes";

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QDBusConnection::disconnectFromBus(watcherName);

    const QSettings preferences(config.filePath(QStringLiteral("Tralm/Tralm.conf")),
                                QSettings::IniFormat);
    for (const char* key : {"showingPanels", "shortCutKeys", "gradients"})
        EXPECT_TRUE(preferences.contains(QString::fromLatin1(key))) << key;
}

} // namespace
