#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

namespace {

// The program comes up on the offscreen platform, keeps running, and leaves
// with exit code 0 when the session asks it to quit.
TEST(ApplicationStart, ComesUpOffscreenAndQuitsCleanlyOnTerminate)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
}

} // namespace
