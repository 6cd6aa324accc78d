#include "support/TestSupport.h"

#include <QProcess>

namespace tralm::test {

std::optional<ProcessResult> runPython(const QString& script, const QByteArray& input,
                                       const QStringList& args)
{
#ifdef TRALM_PYTHON3
    const QString python = QStringLiteral(TRALM_PYTHON3);
#else
    const QString python = QStringLiteral("python3");
#endif
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), script} + args);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    ProcessResult result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(TRALM_SOURCE_DIR "/") + relative;
}

} // namespace tralm::test
