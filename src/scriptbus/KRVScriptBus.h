#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace pf {
class KeyValueCoding;
}

// Script commands over the D-Bus session bus. The object /org/tralm/Tralm offers the
// interface org.tralm.Scripting1:
//     Send(s command, v direct, a{sv} arguments) → v   one script command, its result
//     Dictionary() → s                                  the scripting definition
// under the bus name org.tralm.Tralm, or org.tralm.Tralm.p<pid> when another instance has
// that. Values are coded as KRVScriptBusCoding describes. A script error answers the D-Bus
// error org.tralm.Error.E<n> (E_<n> for a negative n) with the text "<n>: <text>".
//
// Only callers of the user the program runs as are served: the session bus of a shared
// machine can carry other users' clients, and a script reaches every document.
//
// Calls arrive on the main thread, each as one event: whatever a command changes is one undo
// step. Undo groups a caller opens and leaves open are ended when it leaves the bus.
//
// A command that waits for the user (the table panel) is answered when the user is done;
// until then further Send calls wait in arrival order (at most maxQueuedCalls), so that none
// runs half-way through it.
class KRVScriptBus : public QDBusVirtualObject {
    Q_OBJECT
public:
    static QString objectPath() { return QStringLiteral("/org/tralm/Tralm"); }
    static QString interfaceName() { return QStringLiteral("org.tralm.Scripting1"); }
    static QString serviceName() { return QStringLiteral("org.tralm.Tralm"); }
    // The D-Bus error name of a script error number.
    static QString errorName(int number);

    // The user id behind a caller's unique bus name; none when the bus cannot tell.
    using UidLookup = std::function<std::optional<uint>(const QDBusConnection& connection,
                                                        const QString& caller)>;

    explicit KRVScriptBus(pf::KeyValueCoding& application, QObject* parent = nullptr);
    ~KRVScriptBus() override;

    // Registers the object and takes the bus name (the first free of the two). False, with
    // the reason in `error`, when neither can be had.
    bool registerOn(QDBusConnection connection, QString& error);
    // The bus name taken; empty before registerOn.
    const QString& registeredName() const { return m_registeredName; }

    // Replaces the bus's own answer (for tests, which cannot be another user).
    void setUidLookup(UidLookup lookup) { m_uidLookup = std::move(lookup); }

    // Send calls waiting for a command that waits for the user.
    std::size_t queuedCalls() const { return m_queued.size(); }
    // The most calls that wait; one more is refused at once (error -10000) rather than held,
    // so that a client sending without end cannot fill the memory while the user is asked.
    static constexpr std::size_t maxQueuedCalls = 64;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    // The reply; none while the command waits for the user, whose answer is sent later.
    std::optional<QDBusMessage> answerSend(const QDBusMessage& message,
                                           const QDBusConnection& connection);
    QDBusMessage replyOf(const QDBusMessage& message, const KRVScriptDescriptor& result,
                         int errorNumber, const QString& errorString);
    void serveQueued();
    void watchClient(const QString& client);

    struct QueuedCall {
        QDBusMessage message;
        QDBusConnection connection;
    };
    std::deque<QueuedCall> m_queued;
    bool m_waitingForUser = false;

    QDBusServiceWatcher m_clientWatcher;
    pf::KeyValueCoding& m_application;
    UidLookup m_uidLookup;
    QString m_registeredName;
    std::optional<QDBusConnection> m_connection;
};
