#include "scripting/KRVScriptCommand.h"

#include "platform/ModalLoop.h"
#include "scripting/KRVScriptErrorTexts.h"
#include "scripting/KRVScriptSuspension.h"
#include "scripting/KRVStandardScriptCommands.h"

#include <QHash>
#include <QLoggingCategory>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcScript, "tralm.scripting")

KRVScriptCommand* runningCommand = nullptr;

QHash<QString, KRVScriptCommand::Handler>& handlers()
{
    static QHash<QString, KRVScriptCommand::Handler> table = [] {
        QHash<QString, KRVScriptCommand::Handler> standard;
        KRVStandardScriptCommands::addHandlers(standard);
        return standard;
    }();
    return table;
}

bool isWithinLimits(const KRVScriptCommand& command)
{
    if (!command.directParameter().isWithinLimits())
        return false;
    for (const KRVScriptDescriptor& argument : command.arguments())
        if (!argument.isWithinLimits())
            return false;
    return true;
}

} // namespace

KRVScriptCommand::KRVScriptCommand(const QString& name, const KRVScriptDescriptor& directParameter,
                                   const QMap<QString, KRVScriptDescriptor>& arguments)
    : m_name(name), m_directParameter(directParameter), m_arguments(arguments)
{
}

KRVScriptDescriptor KRVScriptCommand::argument(const QString& key) const
{
    return m_arguments.value(key);
}

void KRVScriptCommand::setScriptError(int number, const QString& text)
{
    m_errorNumber = number;
    m_errorString = text;
}

std::shared_ptr<KRVScriptSuspension> KRVScriptCommand::suspendExecution()
{
    if (!m_suspension)
        m_suspension = std::make_shared<KRVScriptSuspension>();
    return m_suspension;
}

void KRVScriptCommand::runWithUser(UserWork work)
{
    const std::shared_ptr<KRVScriptSuspension> suspension = suspendExecution();
    // The work outlives this command, which its sender drops once the handler returns.
    auto deferred = std::make_shared<KRVScriptCommand>(m_name, m_directParameter, m_arguments);
    deferred->setClient(m_client);
    auto run = [deferred, suspension, work = std::move(work)] {
        KRVScriptSuspension::Answer answer;
        {
            RunningScope running(*deferred);
            try {
                answer.result = work(*deferred);
            } catch (const std::exception& e) {
                qCWarning(lcScript)
                    << "script command" << deferred->name() << "failed:" << e.what();
                deferred->setScriptError(errorEventFailed, QString::fromUtf8(e.what()));
            }
        }
        answer.errorNumber = deferred->scriptErrorNumber();
        answer.errorString = deferred->scriptErrorString();
        suspension->resume(answer);
    };
    // Never on top of a dialog's loop: what the work shows or closes would stack on it.
    pf::whenNoModalLoopRuns(std::move(run));
}

KRVScriptDescriptor KRVScriptCommand::execute(pf::KeyValueCoding& application)
{
    RunningScope running(*this);
    if (!isWithinLimits(*this)) {
        setScriptError(errorCoercionFailed,
                       QStringLiteral("A value is not a finite number, is nested too deeply or "
                                      "is too large."));
        return {};
    }
    const auto handler = handlers().constFind(m_name);
    if (handler == handlers().constEnd()) {
        setScriptError(errorNotUnderstood,
                       QStringLiteral("The command \"%1\" is not understood.").arg(m_name));
        return {};
    }
    // As the definition tells script authors: a command without what it needs does nothing.
    if (const std::optional<QString> missing = KRVScriptMissingParameterText(*this)) {
        setScriptError(errorParameterMissing, *missing);
        return {};
    }
    try {
        return (*handler)(*this, application);
    } catch (const std::exception& e) {
        qCWarning(lcScript) << "script command" << m_name << "failed:" << e.what();
        setScriptError(errorEventFailed, QString::fromUtf8(e.what()));
    }
    return {};
}

void KRVScriptCommand::registerHandler(const QString& name, Handler handler)
{
    handlers().insert(name, std::move(handler));
}

bool KRVScriptCommand::hasHandler(const QString& name)
{
    return handlers().contains(name);
}

KRVScriptCommand* KRVScriptCommand::currentCommand()
{
    return runningCommand;
}

KRVScriptCommand::RunningScope::RunningScope(KRVScriptCommand& command) : m_previous(runningCommand)
{
    runningCommand = &command;
}

KRVScriptCommand::RunningScope::~RunningScope()
{
    runningCommand = m_previous;
}
