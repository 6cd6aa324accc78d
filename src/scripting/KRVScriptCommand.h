#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class KRVScriptSuspension;
namespace pf {
class KeyValueCoding;
}

// One command sent by a script: its name, the direct parameter, the other arguments by key,
// and the error the handling sets (number and text; 0 and empty while all goes well).
//
// Handlers are found by the command's name. The standard commands (get, set, count, exists,
// make, open, close, quit) are always known; the scripting of a class adds its own with
// registerHandler. While a handler runs, its command is the running one (see RunningScope),
// which is where KRVSetScriptError writes.
class KRVScriptCommand {
public:
    // Script error numbers the command layer itself answers with.
    static constexpr int errorCoercionFailed = -1700;
    static constexpr int errorParameterMissing = -1701;
    static constexpr int errorNotUnderstood = -1708;
    static constexpr int errorInvalidIndex = -1719;
    static constexpr int errorNoSuchObject = -1728;
    static constexpr int errorEventFailed = -10000;
    static constexpr int errorNotModifiable = -10003;
    static constexpr int errorAccessDenied = -10004;
    static constexpr int errorCantHandleClass = -10010;

    // Does the command's work against the application object; the result descriptor.
    using Handler = std::function<KRVScriptDescriptor(KRVScriptCommand&, pf::KeyValueCoding&)>;

    KRVScriptCommand(const QString& name, const KRVScriptDescriptor& directParameter = {},
                     const QMap<QString, KRVScriptDescriptor>& arguments = {});

    const QString& name() const { return m_name; }
    const KRVScriptDescriptor& directParameter() const { return m_directParameter; }
    const QMap<QString, KRVScriptDescriptor>& arguments() const { return m_arguments; }
    // The argument under the key; the null descriptor when it was not given.
    KRVScriptDescriptor argument(const QString& key) const;
    bool hasArgument(const QString& key) const { return m_arguments.contains(key); }

    // Who sent the command: the caller's bus name; empty for a command made in the program.
    const QString& client() const { return m_client; }
    void setClient(const QString& client) { m_client = client; }

    int scriptErrorNumber() const { return m_errorNumber; }
    const QString& scriptErrorString() const { return m_errorString; }
    void setScriptErrorNumber(int number) { m_errorNumber = number; }
    void setScriptErrorString(const QString& text) { m_errorString = text; }
    // Both at once: what handlers do when they refuse.
    void setScriptError(int number, const QString& text);

    // For a handler whose answer waits for the user: the command is suspended, the handler
    // returns at once (its result is not the answer), and the answer comes through the
    // suspension. The sender asks suspension() after execute.
    std::shared_ptr<KRVScriptSuspension> suspendExecution();
    // For a handler whose work needs the user (a modal dialog): the command is suspended and
    // `work` runs once the event loop turns, after the sender has learnt that the answer
    // waits, so that calls sent meanwhile wait behind it instead of being served inside the
    // dialog's event loop. `work` sets its errors on the command it is given (the running
    // one while it runs), as a handler does; its result and errors are the answer. Without
    // an event loop (no application object) it runs at once.
    using UserWork = std::function<KRVScriptDescriptor(KRVScriptCommand&)>;
    void runWithUser(UserWork work);
    // None unless the handler suspended the command.
    const std::shared_ptr<KRVScriptSuspension>& suspension() const { return m_suspension; }

    // Runs the handler of the command's name with this command as the running one. A command
    // whose parameters break the limits of outside input (KRVScriptDescriptor::
    // isWithinLimits) is refused before any handler sees it, and a name without a handler is
    // not understood. A command that lacks a parameter the scripting definition does not mark
    // optional (or its direct parameter) is refused with -1701 naming it and what it takes.
    // Exceptions stop at this call: they become error -10000.
    KRVScriptDescriptor execute(pf::KeyValueCoding& application);

    static void registerHandler(const QString& name, Handler handler);
    static bool hasHandler(const QString& name);

    // The command being executed; none outside a handler.
    static KRVScriptCommand* currentCommand();

    // Makes a command the running one for its lifetime, and puts back the one before.
    class RunningScope {
    public:
        explicit RunningScope(KRVScriptCommand& command);
        ~RunningScope();
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        KRVScriptCommand* m_previous;
    };

private:
    QString m_name;
    KRVScriptDescriptor m_directParameter;
    QMap<QString, KRVScriptDescriptor> m_arguments;
    QString m_client;
    int m_errorNumber = 0;
    QString m_errorString;
    std::shared_ptr<KRVScriptSuspension> m_suspension;
};
