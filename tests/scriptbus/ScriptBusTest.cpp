#include "app/KRVApplication.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "scriptbus/KRVScriptBus.h"
#include "scriptbus/KRVScriptBusCoding.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVTableForScriptController.h"
#include "support/PrivateDBusDaemon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include <unistd.h>

namespace {

using D = KRVScriptDescriptor;

// A bus of the test's own, so that no session bus is needed and none is disturbed.
class PrivateBus : public PrivateDBusDaemon {
public:
    PrivateBus() = default;
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("script-bus-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("script-bus-client"));
    }
};

class ScriptBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        server = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("script-bus-server")));
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("script-bus-client")));
        ASSERT_TRUE(server->isConnected());
        ASSERT_TRUE(client->isConnected());
        scriptBus = std::make_unique<KRVScriptBus>(application);
        QString error;
        ASSERT_TRUE(scriptBus->registerOn(*server, error)) << error.toStdString();
        echoed = 0;
        KRVScriptCommand::registerHandler(
            QStringLiteral("testEcho"), [this](KRVScriptCommand& command, pf::KeyValueCoding&) {
                ++echoed;
                // Commands change the model: the main thread's.
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                return command.argument(QStringLiteral("value"));
            });
    }
    void TearDown() override { scriptBus.reset(); }

    // The reply to a call, waited for while the event loop serves the call in this process.
    QDBusMessage call(const QString& method, const QList<QVariant>& arguments)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(scriptBus->registeredName(), KRVScriptBus::objectPath(),
                                           KRVScriptBus::interfaceName(), method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client->asyncCall(message);
        QDeadlineTimer deadline(20000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(pending.isFinished());
        return pending.reply();
    }

    QDBusMessage send(const QString& command, const D& direct,
                      const QMap<QString, D>& arguments = {})
    {
        return call(QStringLiteral("Send"),
                    {command,
                     QVariant::fromValue(QDBusVariant(KRVDBusValueFromScriptDescriptor(direct))),
                     KRVDBusArgumentsFromScriptArguments(arguments)});
    }

    // A Send that is not waited for, from the connection (the client's when none).
    QDBusPendingCall asyncSend(const QString& command, const D& direct,
                               const QMap<QString, D>& arguments = {},
                               QDBusConnection* connection = nullptr)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(scriptBus->registeredName(), KRVScriptBus::objectPath(),
                                           KRVScriptBus::interfaceName(), QStringLiteral("Send"));
        message.setArguments(
            {command, QVariant::fromValue(QDBusVariant(KRVDBusValueFromScriptDescriptor(direct))),
             KRVDBusArgumentsFromScriptArguments(arguments)});
        return (connection ? *connection : *client)
            .asyncCall(message, std::numeric_limits<int>::max());
    }

    static bool waitFor(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(20000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return condition();
    }

    static D result(const QDBusMessage& reply)
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        if (reply.arguments().isEmpty())
            return {};
        QString error;
        auto value = KRVScriptDescriptorFromDBusValue(reply.arguments().first(), error);
        EXPECT_TRUE(value) << error.toStdString();
        return value.value_or(D());
    }

    PrivateBus bus;
    std::unique_ptr<QDBusConnection> server;
    std::unique_ptr<QDBusConnection> client;
    KRVApplication application;
    std::unique_ptr<KRVScriptBus> scriptBus;
    int echoed = 0;
};

TEST_F(ScriptBus, EveryKindOfValueCrossesTheBusBothWays)
{
    const quint16 rgb[3] = {65535, 1, 32768};
    struct Row {
        const char* name;
        D value;
    };
    const Row rows[] = {
        {"null", D()},
        {"boolean", D::boolean(true)},
        {"integer", D::integer(-7)},
        {"64-bit integer", D::integer64(qint64(1) << 40)},
        {"real", D::real(0.1)},
        {"text", D::text("Grundriß \"A\"")},
        {"list", D::list({D::text("a"), D::list({D::integer(1)}), D::list()})},
        {"record", D::record({{KRVMakeFourCharCode("pJnm"), D::text("x")},
                              {KRVMakeFourCharCode("ID  "), D::record()}})},
        {"colour",
         D::typedData(D::typeRGBColor, QByteArray(reinterpret_cast<const char*>(rgb), 6))},
        {"date", D::typedData(D::typeLongDateTime, KRVMachineBytes(qint64(3061152000)))},
        {"enumeration", D::enumerated(KRVMakeFourCharCode("doT "))},
        {"file", D::typedData(D::typeFileURL, "file:///tmp/a.vexo")},
        {"text of the anchor form", D::typedData(D::typeCFString, "curveP = \"{1, 2, 0}\";")},
        {"object specifier",
         D::specifier(KRVScriptSpecifier::property(
             QStringLiteral("scriptingBounds"),
             KRVScriptSpecifier::uniqueID(
                 QStringLiteral("rects"), QStringLiteral("SSO-1-5"),
                 KRVScriptSpecifier::named(
                     QStringLiteral("sections"), QStringLiteral("Plan"),
                     KRVScriptSpecifier::index(QStringLiteral("documents"), -1)))))},
        {"other typed data", D::typedData(KRVMakeFourCharCode("abcd"), QByteArray("\0\1", 2))},
        // A gradient's property list: bytes that are no UTF-8 arrive as they left.
        {"data", D::typedData(D::typeData, QByteArray("bplist00\xff\xfe\0\x80", 12))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            result(send(QStringLiteral("testEcho"), {}, {{QStringLiteral("value"), row.value}})),
            row.value);
    }
    EXPECT_EQ(echoed, int(std::size(rows)));
}

TEST_F(ScriptBus, CommandsRunAgainstTheApplicationAndErrorsComeBackAsDBusErrors)
{
    EXPECT_EQ(result(send(QStringLiteral("get"),
                          D::specifier(KRVScriptSpecifier::property(QStringLiteral("name"))))),
              D::text("Tralm"));

    const QDBusMessage missing =
        send(QStringLiteral("get"), D::specifier(KRVScriptSpecifier::named(
                                        QStringLiteral("documents"), QStringLiteral("Nowhere"))));
    EXPECT_EQ(missing.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(missing.errorName(), QStringLiteral("org.tralm.Error.E_1728"));
    EXPECT_TRUE(missing.errorMessage().startsWith(QStringLiteral("-1728: ")))
        << missing.errorMessage().toStdString();

    const QDBusMessage unknown = send(QStringLiteral("fly"), {});
    EXPECT_EQ(unknown.errorName(), QStringLiteral("org.tralm.Error.E_1708"));

    const QDBusMessage dictionary = call(QStringLiteral("Dictionary"), {});
    ASSERT_EQ(dictionary.type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(
        dictionary.arguments().first().toString().contains(QStringLiteral("<key>commands</key>")));
}

TEST_F(ScriptBus, ValuesOfAnotherShapeAreRefusedBeforeAnyCommandRuns)
{
    QDBusArgument badRecord;
    badRecord.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    badRecord.beginMapEntry();
    badRecord << QStringLiteral("toolong") << QDBusVariant(1);
    badRecord.endMapEntry();
    badRecord.endMap();
    QDBusArgument arguments;
    arguments.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    arguments.beginMapEntry();
    arguments << QStringLiteral("value") << QDBusVariant(QVariant::fromValue(badRecord));
    arguments.endMapEntry();
    arguments.endMap();
    const QDBusMessage reply = call(QStringLiteral("Send"), {QStringLiteral("testEcho"),
                                                             QVariant::fromValue(QDBusVariant(0)),
                                                             QVariant::fromValue(arguments)});
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.tralm.Error.E_1700"));

    const QDBusMessage nan =
        send(QStringLiteral("testEcho"), {}, {{QStringLiteral("value"), D::real(std::nan(""))}});
    EXPECT_EQ(nan.errorName(), QStringLiteral("org.tralm.Error.E_1700"));
    const QDBusMessage wrongSignature = call(QStringLiteral("Send"), {QStringLiteral("get")});
    EXPECT_EQ(wrongSignature.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(echoed, 0);
}

// Indexes count from 1, -1 the last: a fraction is no element between two, and 0 none.
TEST_F(ScriptBus, AnIndexIsAWholeNumberCountedFromOne)
{
    struct Row {
        const char* name;
        QVariant index;
        QString error;
        QString text;
    } rows[] = {
        {"a fraction", QVariant(1.5), QStringLiteral("org.tralm.Error.E_1700"),
         QStringLiteral("-1700: an index is a whole number, not 1.5")},
        {"zero", QVariant(qlonglong(0)), QStringLiteral("org.tralm.Error.E_1700"),
         QStringLiteral("-1700: indexes count from 1 (the first; -1 is the last), so 0 names no "
                        "element of documents")},
        {"a whole real is an index", QVariant(2.0), QStringLiteral("org.tralm.Error.E_1719"),
         QStringLiteral("-1719: Can't get documents[2]: the application has no document 2; it "
                        "has 0 documents.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDBusArgument specifier;
        specifier.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
        for (const auto& [key, value] :
             {std::pair<QString, QVariant>{QStringLiteral("form"), QStringLiteral("indx")},
              {QStringLiteral("key"), QStringLiteral("documents")},
              {QStringLiteral("seld"), row.index}}) {
            specifier.beginMapEntry();
            specifier << key << QDBusVariant(value);
            specifier.endMapEntry();
        }
        specifier.endMap();
        QDBusArgument typed;
        typed.beginStructure();
        typed << QStringLiteral("obj ") << QDBusVariant(QVariant::fromValue(specifier));
        typed.endStructure();
        const QDBusMessage reply = call(
            QStringLiteral("Send"),
            {QStringLiteral("get"), QVariant::fromValue(QDBusVariant(QVariant::fromValue(typed))),
             KRVDBusArgumentsFromScriptArguments({})});
        EXPECT_EQ(reply.errorName(), row.error);
        EXPECT_EQ(reply.errorMessage(), row.text);
    }
}

TEST_F(ScriptBus, CallersOfAnotherUserAreRefused)
{
    QString askedFor;
    scriptBus->setUidLookup(
        [&](const QDBusConnection&, const QString& caller) -> std::optional<uint> {
            askedFor = caller;
            return ::getuid() + 1;
        });
    const QDBusMessage reply =
        send(QStringLiteral("testEcho"), {}, {{QStringLiteral("value"), D::integer(1)}});
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.tralm.Error.E_10004"));
    EXPECT_EQ(askedFor, client->baseService());
    EXPECT_EQ(echoed, 0);

    scriptBus->setUidLookup([](const QDBusConnection&, const QString&) { return std::nullopt; });
    EXPECT_EQ(send(QStringLiteral("testEcho"), {}).errorName(),
              QStringLiteral("org.tralm.Error.E_10004"));
    EXPECT_EQ(echoed, 0);
}

TEST_F(ScriptBus, ASecondInstanceTakesANameOfItsOwn)
{
    KRVApplication other;
    KRVScriptBus second(other);
    QDBusConnection connection =
        QDBusConnection::connectToBus(bus.address(), QStringLiteral("script-bus-second"));
    QString error;
    ASSERT_TRUE(second.registerOn(connection, error)) << error.toStdString();
    EXPECT_EQ(scriptBus->registeredName(), QStringLiteral("org.tralm.Tralm"));
    EXPECT_EQ(second.registeredName(),
              QStringLiteral("org.tralm.Tralm.p%1").arg(QCoreApplication::applicationPid()));
    QDBusConnection::disconnectFromBus(QStringLiteral("script-bus-second"));
}

TEST_F(ScriptBus, UndoGroupsAClientLeftOpenEndWhenItLeavesTheBus)
{
    const std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    pf::UndoManager& undo = *document->undoManager();
    const int before = undo.groupingLevel();
    QString error;
    const D first =
        D::specifier(KRVScriptSpecifier::fromPath(QStringLiteral("documents[1]"), error));

    EXPECT_EQ(send(QStringLiteral("beginUndoGrouping"), first).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(send(QStringLiteral("beginUndoGrouping"), first).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(undo.groupingLevel(), before + 2);

    client.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("script-bus-client"));
    QDeadlineTimer deadline(20000);
    while (undo.groupingLevel() != before && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(undo.groupingLevel(), before);
    document->close();
    QCoreApplication::processEvents();
}

TEST_F(ScriptBus, CallsSentWhileTheTablePanelIsUpAreAnsweredAfterIt)
{
    KRVTableForScriptController& panel =
        KRVTableForScriptController::sharedTableForScriptController();
    std::vector<int> answerOrder;

    QDBusPendingCall table = asyncSend(QStringLiteral("displayTable"),
                                       D::record({{KRVMakeFourCharCode("AVle"), D::text("10")}}));
    ASSERT_TRUE(waitFor([&] { return panel.isVisible(); }));
    QDBusPendingCall five =
        asyncSend(QStringLiteral("testEcho"), {}, {{QStringLiteral("value"), D::integer(5)}});
    QDBusPendingCall six =
        asyncSend(QStringLiteral("testEcho"), {}, {{QStringLiteral("value"), D::integer(6)}});
    ASSERT_TRUE(waitFor([&] { return scriptBus->queuedCalls() == 2; }));
    EXPECT_EQ(echoed, 0);
    EXPECT_FALSE(table.isFinished());
    EXPECT_FALSE(five.isFinished());

    QDBusPendingCallWatcher tableWatcher(table);
    QDBusPendingCallWatcher fiveWatcher(five);
    QDBusPendingCallWatcher sixWatcher(six);
    int order = 0;
    for (QDBusPendingCallWatcher* watcher : {&tableWatcher, &fiveWatcher, &sixWatcher})
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                         [&answerOrder, which = order++] { answerOrder.push_back(which); });
    QTest::mouseClick(&panel.okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return answerOrder.size() == 3; }));
    EXPECT_EQ(answerOrder, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(result(table.reply()).itemForKeyword(KRVMakeFourCharCode("AVle")), D::text("10"));
    EXPECT_EQ(result(five.reply()), D::integer(5));
    EXPECT_EQ(result(six.reply()), D::integer(6));
    EXPECT_EQ(echoed, 2);
    EXPECT_EQ(scriptBus->queuedCalls(), 0u);
}

TEST_F(ScriptBus, CallsBeyondTheQueuesBoundAreRefusedAtOnce)
{
    KRVTableForScriptController& panel =
        KRVTableForScriptController::sharedTableForScriptController();
    QDBusPendingCall table = asyncSend(QStringLiteral("displayTable"),
                                       D::record({{KRVMakeFourCharCode("AVle"), D::text("1")}}));
    ASSERT_TRUE(waitFor([&] { return panel.isVisible(); }));
    std::vector<QDBusPendingCall> waiting;
    for (std::size_t i = 0; i < KRVScriptBus::maxQueuedCalls; ++i)
        waiting.push_back(asyncSend(QStringLiteral("testEcho"), {},
                                    {{QStringLiteral("value"), D::integer(int(i))}}));
    ASSERT_TRUE(waitFor([&] { return scriptBus->queuedCalls() == KRVScriptBus::maxQueuedCalls; }));
    QDBusPendingCall refused =
        asyncSend(QStringLiteral("testEcho"), {}, {{QStringLiteral("value"), D::integer(-1)}});
    ASSERT_TRUE(waitFor([&] { return refused.isFinished(); }));
    EXPECT_EQ(refused.reply().errorName(), QStringLiteral("org.tralm.Error.E_10000"));
    EXPECT_FALSE(table.isFinished());

    QTest::mouseClick(&panel.okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(waiting.begin(), waiting.end(),
                           [](const QDBusPendingCall& call) { return call.isFinished(); });
    }));
    EXPECT_EQ(result(waiting.back().reply()), D::integer(int(KRVScriptBus::maxQueuedCalls) - 1));
    EXPECT_EQ(echoed, int(KRVScriptBus::maxQueuedCalls));
}

// A close that asks about unsaved changes runs its question after the call has been taken
// from the bus: a second client's call that comes while the question is up waits in the
// queue and is answered after the close, never inside the question's event loop.
TEST_F(ScriptBus, ACallSentWhileACloseAsksIsAnsweredAfterIt)
{
    const std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    document->updateChangeCount(pf::UndoManager::Change::Done);
    ASSERT_TRUE(document->isDocumentEdited());
    QDBusConnection second =
        QDBusConnection::connectToBus(bus.address(), QStringLiteral("script-bus-second-client"));
    QString error;
    const D documents =
        D::specifier(KRVScriptSpecifier::fromPath(QStringLiteral("documents"), error));
    const int countBefore =
        int(KRVDocumentController::sharedDocumentController().documents().size());

    std::optional<QDBusPendingCall> count;
    bool countAnsweredDuringQuestion = true;
    int questions = 0;
    pf::AlertPresenterScope answers([&](const pf::Alert&) {
        ++questions;
        // The question's own event loop: the bus goes on receiving while it is up.
        count = asyncSend(QStringLiteral("count"), documents, {}, &second);
        EXPECT_TRUE(waitFor([this] { return scriptBus->queuedCalls() == 1; }));
        countAnsweredDuringQuestion = count->isFinished();
        return pf::Alert::FirstButtonReturn + 1; // Cancel
    });
    QDBusPendingCall close =
        asyncSend(QStringLiteral("close"), D::specifier(KRVScriptSpecifier::ofObject(*document)));
    ASSERT_TRUE(waitFor([&] { return count && count->isFinished() && close.isFinished(); }));
    ASSERT_TRUE(count->isFinished());
    ASSERT_TRUE(close.isFinished());
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(countAnsweredDuringQuestion);
    EXPECT_EQ(close.reply().errorName(), QStringLiteral("org.tralm.Error.E_128"));
    EXPECT_EQ(result(count->reply()), D::integer(countBefore));
    EXPECT_EQ(scriptBus->queuedCalls(), 0u);

    document->close();
    QCoreApplication::processEvents();
    QDBusConnection::disconnectFromBus(QStringLiteral("script-bus-second-client"));
}

} // namespace
