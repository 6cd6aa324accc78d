#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>

namespace {

// The program comes up on the offscreen platform, keeps running, and leaves
// with exit code 0 when the session asks it to quit, having recorded the shown
// panels, the short-cut keys and the gradients in its preferences (kept here in
// a directory of the test's own).
TEST(ApplicationStart, ComesUpOffscreenAndQuitsCleanlyOnTerminate)
{
    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TRALM_EXECUTABLE), {});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();

    // Still running after start-up: it did not crash or exit on its own.
    EXPECT_FALSE(process.waitForFinished(1500))
        << "exited early: " << process.readAllStandardError().toStdString();
    ASSERT_EQ(process.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QSettings preferences(config.filePath(QStringLiteral("Tralm/Tralm.conf")),
                                QSettings::IniFormat);
    for (const char* key : {"showingPanels", "shortCutKeys", "gradients"})
        EXPECT_TRUE(preferences.contains(QString::fromLatin1(key))) << key;
}

} // namespace
