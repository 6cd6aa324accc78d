/*
 * Receives script commands as D-Bus calls, runs them against the application and sends back a
 * value or a numbered error. handleMessage checks the caller, then answers the call, refuses it or
 * queues it; answerSend decodes the arguments, executes the command and builds the reply. A
 * command that suspends leaves m_waitingForUser set until its receiver has sent the answer, and
 * serveQueued then takes the held calls one per event. registerOn must have succeeded before calls
 * can arrive, and the connection it stores is what the destructor, the quit handler and
 * watchClient work on.
 */
#include "scriptbus/KRVScriptBus.h"

#include "scriptbus/KRVScriptBusCoding.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptDefinition.h"
#include "scripting/KRVScriptSuspension.h"
#include "scripting/KRVScriptUndoGroups.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcBus, "tralm.scripting.bus")

std::optional<uint> busUid(const QDBusConnection& connection, const QString& caller)
{
    // A connection that is not open has no bus interface. Both failures here give no uid, which
    // handleMessage treats like a foreign one and refuses.
    QDBusConnectionInterface* bus = connection.interface();
    if (!bus)
        return std::nullopt;
    const QDBusReply<uint> reply = bus->serviceUid(caller);
    if (!reply.isValid())
        return std::nullopt;
    return reply.value();
}

} // namespace

// The number 5 gives "org.tralm.Error.E5" and -10000 gives "org.tralm.Error.E_10000". The number
// is widened to 64 bits before its sign is turned, because the smallest int has no positive
// counterpart in 32 bits.
QString KRVScriptBus::errorName(int number)
{
    // D-Bus names allow no minus sign.
    return QStringLiteral("org.tralm.Error.E") +
           (number < 0 ? QStringLiteral("_%1").arg(-qint64(number)) : QString::number(number));
}

KRVScriptBus::KRVScriptBus(pf::KeyValueCoding& application, QObject* parent)
    : QDBusVirtualObject(parent), m_application(application), m_uidLookup(busUid)
{
    m_clientWatcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_clientWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& client) {
                // The bus does not hand out a unique name a second time, so a watch on a departed
                // client would just stay in the list.
                m_clientWatcher.removeWatchedService(client);
                KRVScriptUndoGroups::shared().clientDidLeave(client);
            });
    // Replies are written by the connection's own thread: a blocking call to the bus before
    // the program ends makes sure the reply to a quit has gone out.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_connection && m_connection->interface())
                m_connection->interface()->isServiceRegistered(m_registeredName);
        });
}

KRVScriptBus::~KRVScriptBus()
{
    // Nothing is undone unless registerOn succeeded: it resets m_connection when no name could be
    // taken.
    if (m_connection && m_connection->isConnected()) {
        m_connection->unregisterObject(objectPath());
        if (!m_registeredName.isEmpty())
            m_connection->unregisterService(m_registeredName);
    }
}

bool KRVScriptBus::registerOn(QDBusConnection connection, QString& error)
{
    if (!connection.isConnected()) {
        error = QStringLiteral("no session bus: %1").arg(connection.lastError().message());
        return false;
    }
    // The object goes up before the name is taken, so a client that sees the name appear finds the
    // object already there.
    if (!connection.registerVirtualObject(objectPath(), this)) {
        error = QStringLiteral("the object %1 cannot be registered: %2")
                    .arg(objectPath(), connection.lastError().message());
        return false;
    }
    m_connection = connection;
    m_clientWatcher.setConnection(connection);
    // The plain name is tried first, then for process 1234 "org.tralm.Tralm.p1234". The "p" is
    // needed because a part of a well-known bus name may not begin with a digit.
    for (const QString& name :
         {serviceName(),
          serviceName() + QStringLiteral(".p%1").arg(QCoreApplication::applicationPid())}) {
        if (connection.registerService(name)) {
            m_registeredName = name;
            return true;
        }
    }
    error = QStringLiteral("no bus name can be had: %1").arg(connection.lastError().message());
    // Without a name the registration is taken back, so a failed call leaves no object on the
    // connection and the destructor has nothing to undo.
    connection.unregisterObject(objectPath());
    m_connection.reset();
    return false;
}

QString KRVScriptBus::introspect(const QString& path) const
{
    if (path != objectPath())
        return QString();
    return QStringLiteral("<interface name=\"org.tralm.Scripting1\">"
                          "<method name=\"Send\">"
                          "<arg name=\"command\" type=\"s\" direction=\"in\"/>"
                          "<arg name=\"direct\" type=\"v\" direction=\"in\"/>"
                          "<arg name=\"arguments\" type=\"a{sv}\" direction=\"in\"/>"
                          "<arg name=\"result\" type=\"v\" direction=\"out\"/>"
                          "</method>"
                          "<method name=\"Dictionary\">"
                          "<arg name=\"definition\" type=\"s\" direction=\"out\"/>"
                          "</method>"
                          "</interface>");
}

bool KRVScriptBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // False tells Qt that the message was not handled, and Qt then answers the caller with an
    // error of its own.
    if (message.path() != objectPath() || message.interface() != interfaceName())
        return false;
    std::optional<QDBusMessage> reply;
    // The check comes before the method is looked at, so it covers Dictionary as well as Send. The
    // sender name in the message is put there by the bus, not by the caller.
    const std::optional<uint> uid = m_uidLookup(connection, message.service());
    if (!uid || *uid != ::getuid()) {
        qCWarning(lcBus) << "refused a script command from" << message.service()
                         << "of another user";
        const int number = KRVScriptCommand::errorAccessDenied;
        reply = message.createErrorReply(
            errorName(number),
            QStringLiteral("%1: only the user running Tralm may script it.").arg(number));
    } else if (message.member() == QLatin1String("Send") &&
               message.signature() == QLatin1String("sva{sv}")) {
        // Calls that came while a command waited go first, in the order they came.
        if ((m_waitingForUser || !m_queued.empty()) && m_queued.size() >= maxQueuedCalls) {
            const int number = KRVScriptCommand::errorEventFailed;
            reply = message.createErrorReply(
                errorName(number),
                QStringLiteral("%1: Tralm waits for the user, and %2 calls wait already.")
                    .arg(number)
                    .arg(maxQueuedCalls));
        } else if (m_waitingForUser || !m_queued.empty()) {
            // A serving of the queue is due whenever it holds calls and no command waits.
            m_queued.push_back({message, connection});
            // Handled, but with no reply yet: serveQueued sends it later, made from the stored
            // message.
            return true;
        } else {
            reply = answerSend(message, connection);
        }
    } else if (message.member() == QLatin1String("Dictionary") && message.signature().isEmpty()) {
        reply = message.createReply(KRVScriptDefinition::text());
    } else {
        reply = message.createErrorReply(
            QDBusError::UnknownMethod,
            QStringLiteral("%1 has no method %2(%3)")
                .arg(interfaceName(), message.member(), message.signature()));
    }
    // Empty when answerSend left a suspended command behind, whose receiver will send the reply.
    if (reply)
        connection.send(*reply);
    return true;
}

std::optional<QDBusMessage> KRVScriptBus::answerSend(const QDBusMessage& message,
                                                     const QDBusConnection& connection)
{
    // handleMessage has matched the signature "sva{sv}", so the three positions read below exist
    // and have these types. A new caller of this method must make the same check.
    const QList<QVariant> arguments = message.arguments();
    auto refuse = [&](const QString& why) {
        const int number = KRVScriptCommand::errorCoercionFailed;
        return message.createErrorReply(errorName(number),
                                        QStringLiteral("%1: %2").arg(number).arg(why));
    };
    QString error;
    const std::optional<KRVScriptDescriptor> direct =
        KRVScriptDescriptorFromDBusValue(arguments.at(1), error);
    if (!direct)
        return refuse(error);
    QMap<QString, KRVScriptDescriptor> commandArguments;
    // The arguments come keyed by their names ("to", "withProperties"), which are no codes.
    const QDBusArgument map = arguments.at(2).value<QDBusArgument>();
    // The map is read in wire order, and a name that comes twice keeps its last value. Each entry
    // is closed before its value is judged, so that on an early return the guard finds just the
    // map itself open.
    map.beginMap();
    {
        // Closed on every way out: an open map keeps the reader it began.
        const auto close = qScopeGuard([&map] { map.endMap(); });
        while (!map.atEnd()) {
            map.beginMapEntry();
            const QString key = map.asVariant().toString();
            const QVariant value = map.asVariant();
            map.endMapEntry();
            auto descriptor = KRVScriptDescriptorFromDBusValue(value, error);
            if (!descriptor)
                return refuse(error);
            commandArguments.insert(key, *descriptor);
        }
    }

    KRVScriptCommand command(arguments.at(0).toString(), *direct, commandArguments);
    // Set before the command runs, since undo groups are looked up by this name in watchClient.
    command.setClient(message.service());
    const KRVScriptDescriptor result = command.execute(m_application);
    // Groups the command opened exist from here on. This stands before the suspension test because
    // that branch returns early.
    watchClient(command.client());
    if (const auto& suspension = command.suspension()) {
        // Set before the receiver is handed over: an answer that is there already may call it at
        // once, and the flag it clears would otherwise be set again afterwards and hold up later
        // calls for good.
        m_waitingForUser = true;
        // The receiver can run long after this call has returned, so it holds copies of the
        // message and connection, and a guarded pointer in case the bus object is gone by then.
        suspension->setReceiver([bus = QPointer<KRVScriptBus>(this), message,
                                 connection](const KRVScriptSuspension::Answer& answer) {
            if (!bus)
                return;
            QDBusConnection(connection)
                .send(bus->replyOf(message, answer.result, answer.errorNumber, answer.errorString));
            bus->m_waitingForUser = false;
            // Not from inside the panel's closing: the calls that waited come one event each.
            QTimer::singleShot(0, bus.data(), &KRVScriptBus::serveQueued);
        });
        // The reply goes when the user is done (or has gone already, for an answer given at once).
        return std::nullopt;
    }
    return replyOf(message, result, command.scriptErrorNumber(), command.scriptErrorString());
}

// The error number alone decides: with a number other than 0 the result is dropped. A result is
// wrapped in QDBusVariant so that the reply has the signature "v" that introspect declares.
QDBusMessage KRVScriptBus::replyOf(const QDBusMessage& message, const KRVScriptDescriptor& result,
                                   int errorNumber, const QString& errorString)
{
    if (errorNumber != 0)
        return message.createErrorReply(errorName(errorNumber),
                                        QStringLiteral("%1: %2").arg(errorNumber).arg(errorString));
    return message.createReply(
        QVariant::fromValue(QDBusVariant(KRVDBusValueFromScriptDescriptor(result))));
}

// Serves one call and schedules itself again. With B and C held behind A, the answer to A starts a
// round that runs B, the next runs C, and a third finds the queue empty and stops. If B suspends,
// the next round returns at once and B's receiver starts the serving anew.
void KRVScriptBus::serveQueued()
{
    if (m_waitingForUser || m_queued.empty())
        return;
    // Copied, as the pop destroys the stored call while its message and connection are still
    // needed for the reply.
    const QueuedCall call = m_queued.front();
    m_queued.pop_front();
    std::optional<QDBusMessage> reply = answerSend(call.message, call.connection);
    if (reply)
        QDBusConnection(call.connection).send(*reply);
    QTimer::singleShot(0, this, &KRVScriptBus::serveQueued);
}

void KRVScriptBus::watchClient(const QString& client)
{
    // Only a client with undo groups open needs to be followed until it leaves.
    if (client.isEmpty() || KRVScriptUndoGroups::shared().openGroups(client) == 0 ||
        m_clientWatcher.watchedServices().contains(client))
        return;
    // The watch is set before the bus is asked. In the other order a client leaving between the
    // two steps would be missed and its groups would stay open.
    m_clientWatcher.addWatchedService(client);
    // It may have left before the watch was set up.
    if (m_connection && m_connection->interface() &&
        !m_connection->interface()->isServiceRegistered(client).value()) {
        m_clientWatcher.removeWatchedService(client);
        KRVScriptUndoGroups::shared().clientDidLeave(client);
    }
}
