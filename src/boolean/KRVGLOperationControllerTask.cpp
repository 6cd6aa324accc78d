// The external boolean tool: its run as a child process and the reading of its answer.

#include "boolean/AnalyzeString.h"
#include "boolean/KRVGLCommand.h"
#include "boolean/KRVGLOperationController.h"
#include "platform/BezierPath.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace {

const QString externalToolKey = QStringLiteral("externalBooleanTool");
// The answer's part starts: the first after the flag, one after each "/".
constexpr qsizetype maxAnswerParts = 5;

QString toolMessage(const char* text)
{
    return pf::StringTable::localizedString(QString::fromUtf8(text),
                                            QStringLiteral("LocalizableAlertMessage"));
}

} // namespace

// The state of one run. A non-null m_task means a run is under way: it is set before the start and
// moved out in taskTerminated, and the process is freed there or in the destructor.
struct KRVGLOperationController::Task {
    // Made on the heap and let go with deleteLater: the process ends inside its own signal.
    QProcess* process = nullptr;
    // Raw bytes, decoded only once the run has ended: a UTF-8 character cut in two by a read would
    // be spoiled if each chunk were decoded alone.
    QByteArray gotStrings;
    std::weak_ptr<KRVGLCommand> replayer;
    // Set when the run was stopped from here; its end reports this.
    QString failure;
};

// Defined here because the unique_ptr in m_task needs Task to be a complete type.
KRVGLOperationController::KRVGLOperationController() = default;

KRVGLOperationController::~KRVGLOperationController()
{
    if (m_task && m_task->process) {
        // The handlers use this, and waitForFinished can emit finished, so the connections go
        // first. Otherwise taskTerminated would run in the middle of the destruction and report to
        // the command.
        QObject::disconnect(m_task->process, nullptr, nullptr, nullptr);
        m_task->process->kill();
        m_task->process->waitForFinished(1000);
        delete m_task->process;
    }
}

QStringList KRVGLOperationController::externalTool()
{
    const QVariant value = pf::UserDefaults::standardUserDefaults().objectForKey(externalToolKey);
    QStringList tool;
    // A single string is taken whole as the program; fixed arguments need the list form.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        tool = QStringList{value.toString()};
    else if (value.canConvert<QStringList>())
        tool = value.toStringList();
    if (tool.isEmpty() || tool.front().trimmed().isEmpty())
        return {};
    return tool;
}

void KRVGLOperationController::glOperationArguments(const QStringList& args,
                                                    const std::shared_ptr<KRVGLCommand>& replayer)
{
    if (m_task) {
        // The running tool's answer was asked for the operands of its own request: it is
        // dropped rather than handed to this one.
        const std::shared_ptr<KRVGLCommand> earlier = m_task->replayer.lock();
        m_task->replayer.reset();
        if (earlier && earlier != replayer)
            earlier->releaseOperands();
        // processId is 0 while no process runs, and kill with pid 0 would signal the application's
        // own process group. The time limit still ends a tool that ignores SIGINT. m_task stays
        // set until the end is reported, so further requests are refused until then.
        const qint64 pid = m_task->process->processId();
        if (pid > 0)
            ::kill(pid_t(pid), SIGINT);
        else
            m_task->process->kill();
        if (replayer)
            replayer->glOperationFailed(
                toolMessage("The external boolean tool was still running and has been stopped."));
        return;
    }
    const QStringList tool = externalTool();
    if (tool.isEmpty()) {
        if (replayer)
            replayer->glOperationFailed(toolMessage("No external boolean tool is set."));
        return;
    }
    QString program = tool.front();
    if (!QFileInfo(program).isAbsolute()) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            program = found;
    }

    m_task = std::make_unique<Task>();
    m_task->replayer = replayer;
    auto* process = new QProcess;
    m_task->process = process;
    process->setProgram(program);
    // With the tool set as {"p", "-a"} and args {"b"}, p is run with "-a" and "b".
    process->setArguments(tool.mid(1) + args);
    process->setWorkingDirectory(QFileInfo(program).absolutePath());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this] { gotData(); });
    QObject::connect(process, &QProcess::finished, process, [this] { taskTerminated(); });
    // QProcess emits no finished when the program cannot be started, so this path must end the run
    // itself; other errors are left to finished or the time limit.
    QObject::connect(
        process, &QProcess::errorOccurred, process, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart || !m_task)
                return;
            m_task->failure = toolMessage("The external boolean tool could not be started.");
            taskTerminated();
        });
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, process, [this] {
        stopTask(toolMessage("The external boolean tool took too long and was stopped."));
    });
    limit->start(m_runLimit);
    process->start(QIODevice::ReadOnly);
}

void KRVGLOperationController::stopTask(const QString& reason)
{
    if (!m_task)
        return;
    // Only the first reason is kept. The run does not end here: the kill leads to finished, and
    // taskTerminated then reports the reason.
    if (m_task->failure.isEmpty())
        m_task->failure = reason;
    m_task->gotStrings.clear();
    m_task->process->kill();
}

void KRVGLOperationController::gotData()
{
    if (!m_task)
        return;
    const QByteArray chunk = m_task->process->readAllStandardOutput();
    // The read above comes first so that the output of a run already stopped is taken off the
    // process and dropped.
    if (!m_task->failure.isEmpty())
        return;
    // An answer of exactly answerLimitBytes still passes; the check comes before the append, so
    // the buffer never grows beyond that.
    if (m_task->gotStrings.size() + chunk.size() > answerLimitBytes) {
        stopTask(toolMessage("The external boolean tool's answer is too large."));
        return;
    }
    m_task->gotStrings.append(chunk);
}

void KRVGLOperationController::taskTerminated()
{
    if (!m_task)
        return;
    // Fetches output still waiting at the exit. It needs m_task and may yet set failure when the
    // limit is passed, so it comes before the move and before failure is looked at.
    gotData();
    // The controller is free before anyone hears of the end, so that a receiver may start
    // the next run at once.
    const std::unique_ptr<Task> task = std::move(m_task);
    QProcess* process = task->process;
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    process->deleteLater();

    const std::shared_ptr<KRVGLCommand> replayer = task->replayer.lock();
    if (!replayer)
        return;
    // A reason set during the run goes before the exit state, since a killed process also ends
    // abnormally; the exit code counts only after a normal exit.
    QString failure = task->failure;
    if (failure.isEmpty() && process->exitStatus() != QProcess::NormalExit)
        failure = toolMessage("The external boolean tool stopped abnormally.");
    if (failure.isEmpty() && process->exitCode() != 0)
        failure = toolMessage("The external boolean tool failed (exit code %1).")
                      .arg(process->exitCode());
    if (failure.isEmpty() && task->gotStrings.trimmed().isEmpty())
        failure = toolMessage("The external boolean tool gave no answer.");
    if (!failure.isEmpty()) {
        replayer->glOperationFailed(failure);
        return;
    }
    replayer->glOperationResponce(QString::fromUtf8(task->gotStrings), *this);
}

// Returns 0, or -1 with error set and result untouched. A first character of 'Y' gives polygons,
// any other gives splines; the rest is split at "/".
long KRVGLOperationController::createShapesToArray(ShapeArray& result, const QString& answer,
                                                   QString& error)
{
    error.clear();
    if (answer.isEmpty()) {
        error = QStringLiteral("an empty answer");
        return -1;
    }
    const bool polygons = answer.front() == u'Y';
    const QStringView body = QStringView(answer).mid(1);
    std::vector<QStringView> parts;
    for (qsizetype start = 0;;) {
        const qsizetype slash = body.indexOf(u'/', start);
        // For "Yab/cd" the body is "ab/cd": the first pass takes 2 characters from 0, the second
        // starts at 3, finds no slash and takes "cd". A slash at the very end leaves an empty last
        // part.
        parts.push_back(body.mid(start, slash < 0 ? body.size() - start : slash - start));
        if (qsizetype(parts.size()) > maxAnswerParts) {
            error = QStringLiteral("more than five parts");
            return -1;
        }
        if (slash < 0)
            break;
        start = slash + 1;
    }
    // Every part is read before anything is built: an answer is taken whole or not at all.
    std::vector<AnalyzeString> analyzed;
    analyzed.reserve(parts.size());
    for (const QStringView part : parts) {
        analyzed.emplace_back(part, 0);
        if (!analyzed.back().newAnalyzed()) {
            error = analyzed.back().errorString();
            return -1;
        }
    }
    // Built from the last part to the first: for "Ya/b" the part b is turned into shapes before a.
    for (auto it = analyzed.rbegin(); it != analyzed.rend(); ++it) {
        if (polygons)
            createPolygons(result, *it);
        else
            createSplines(result, *it);
    }
    return 0;
}

long KRVGLOperationController::createPolygons(ShapeArray& result, const AnalyzeString& analyzed)
{
    const pf::BezierPath path = analyzed.createBezierPath();
    return createPolygonsFromBezierPath(result, &path);
}

long KRVGLOperationController::createSplines(ShapeArray& result, const AnalyzeString& analyzed)
{
    // Line elements give corner anchors as the path builder makes them, rather than being
    // lost: a curved answer may well hold straight stretches.
    const pf::BezierPath path = analyzed.createBezierPath();
    return createSplinesFromSVGBezierPath(result, &path);
}
