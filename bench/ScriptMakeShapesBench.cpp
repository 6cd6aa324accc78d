// Scripts that make many shapes at once and read them back: 10,000 rects made from their text
// form by one command, and 10,000 reads of a rect's bounds, in the program and, beside them,
// through the session bus as a script client sends them.
#include "app/KRVApplication.h"
#include "app/WindowedDocument.h"
#include "platform/Color.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "scriptbus/KRVScriptBus.h"
#include "scriptbus/KRVScriptBusCoding.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptSpecifier.h"
#include "shapes/KRVRectangle.h"
#include "support/PrivateDBusDaemon.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <benchmark/benchmark.h>

namespace bench_ScriptMakeShapes {

constexpr int shapesPerText = 10000;
constexpr int boundsReads = 10000;

// The text form of a list of 10,000 rects side by side, made from one rect's record.
QString rectsText(KRVDocument& document)
{
    const auto section = document.scriptingCurrentSection();
    auto rect = std::make_shared<KRVRectangle>();
    // The rect gets a section and a layer but, unlike the one in boundsReference, is never added
    // to the section; it serves only as the pattern for the records.
    rect->setSectionItem(section);
    rect->setLayerItem(document.generalManager()->layerManager()->currentLayerItem());
    rect->setRectangle({{0, 0, 0}, {3, 3}});
    rect->makeRealBounds();
    QStringList records;
    // The arguments step over a grid 100 columns wide with a pitch of 4, which leaves a gap of 1
    // between rects of 3 by 3. For i = 205 they are 20 and 8.
    for (int i = 0; i < shapesPerText; ++i)
        records << rect->getPropertyScriptingCommand(double(i % 100) * 4, double(i / 100) * 4);
    return QStringLiteral("(%1)").arg(records.join(QStringLiteral(",\n")));
}

KRVScriptDescriptor sectionReference(const KRVDocument& document)
{
    return KRVScriptDescriptor::specifier(
        KRVScriptSpecifier::ofObject(*document.scriptingCurrentSection()));
}

// A rect of the document, by its specifier's bounds property.
KRVScriptDescriptor boundsReference(KRVDocument& document)
{
    const auto section = document.scriptingCurrentSection();
    auto rect = std::make_shared<KRVRectangle>();
    rect->setSectionItem(section);
    rect->setLayerItem(document.generalManager()->layerManager()->currentLayerItem());
    rect->setRectangle({{1, 2, 0}, {3, 4}});
    rect->makeRealBounds();
    // The rect joins the section before its specifier is made, so the reference names a shape that
    // the document holds.
    section->addShapes({rect});
    return KRVScriptDescriptor::specifier(KRVScriptSpecifier::property(
        QStringLiteral("scriptingBounds"), KRVScriptSpecifier::ofObject(*rect)));
}

void makeShapesWithTextInProcess(benchmark::State& state)
{
    // Declared first and so destroyed last, after the documents that the commands work on.
    KRVApplication application;
    WindowedDocument windowed;
    const QString text = rectsText(*windowed.document);
    // Each run fills a fresh document; they close after the runs.
    std::vector<std::unique_ptr<WindowedDocument>> targets;
    for (auto _ : state) {
        // Opening the window and making the section reference stay out of the timing. The
        // reference must be made afresh in each run, since it names the section of that run's own
        // document.
        state.PauseTiming();
        targets.push_back(std::make_unique<WindowedDocument>());
        const KRVScriptDescriptor section = sectionReference(*targets.back()->document);
        state.ResumeTiming();
        // Building the command is timed along with its execution, and one command carries all the
        // records as a single text.
        KRVScriptCommand command(
            QStringLiteral("makeShapeWithText"), section,
            {{QStringLiteral("withProperties"), KRVScriptDescriptor::text(text)}});
        command.execute(application);
        if (command.scriptErrorNumber() != 0)
            state.SkipWithError(command.scriptErrorString().toUtf8().constData());
    }
    state.counters["shapes"] = shapesPerText;
}
// The count is fixed because each run leaves another open document with 10,000 rects until the
// benchmark ends.
BENCHMARK(makeShapesWithTextInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

void boundsInProcess(benchmark::State& state)
{
    KRVApplication application;
    WindowedDocument windowed;
    const KRVScriptDescriptor bounds = boundsReference(*windowed.document);
    for (auto _ : state) {
        // One pass is 10,000 reads, so a pass of 50 ms means 5 µs a read.
        for (int i = 0; i < boundsReads; ++i) {
            KRVScriptCommand command(QStringLiteral("get"), bounds);
            benchmark::DoNotOptimize(command.execute(application));
        }
    }
    state.counters["reads"] = boundsReads;
}
BENCHMARK(boundsInProcess)->Unit(benchmark::kMillisecond);

// A bus of the benchmark's own, the program serving on one connection and the client calling on
// another, both in this process: the calls go through the daemon as a script's would.
class PrivateBus {
public:
    // The daemon member is declared before the connections, so its address is ready when they are
    // made. The two names must differ, because Qt identifies a connection by its name and the
    // calls need two separate ones.
    PrivateBus()
        : m_server(std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
              m_daemon.address(), QStringLiteral("bench-bus-server")))),
          m_client(std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
              m_daemon.address(), QStringLiteral("bench-bus-client"))))
    {
    }
    // The bus object goes before the connection it was registered on. The connection handles go
    // before the disconnecting by name, as Qt keeps a connection open while a handle still refers
    // to it. The daemon, a member, ends after this body has run.
    ~PrivateBus()
    {
        m_bus.reset();
        m_server.reset();
        m_client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("bench-bus-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("bench-bus-client"));
    }
    // Serves the application on the bus; false, with the benchmark skipped, when it can't.
    bool serve(KRVApplication& application, benchmark::State& state)
    {
        // This text stands for a failed connection; registerOn takes the string by reference and
        // can put its own reason there.
        QString error = QStringLiteral("no private bus (is dbus-daemon installed?)");
        if (m_server->isConnected() && m_client->isConnected()) {
            m_bus = std::make_unique<KRVScriptBus>(application);
            if (m_bus->registerOn(*m_server, error))
                return true;
        }
        state.SkipWithError(error.toUtf8().constData());
        return false;
    }
    // The reply, the calls served by this process's event loop meanwhile.
    QDBusMessage send(const QString& name, const KRVScriptDescriptor& direct,
                      const QMap<QString, KRVScriptDescriptor>& arguments = {})
    {
        // The address comes from the bus object, so serve must have returned true before the first
        // call.
        QDBusMessage message =
            QDBusMessage::createMethodCall(m_bus->registeredName(), KRVScriptBus::objectPath(),
                                           KRVScriptBus::interfaceName(), QStringLiteral("Send"));
        // The direct object is wrapped in a variant, which lets its D-Bus type differ from call to
        // call under one signature.
        message.setArguments(
            {name, QVariant::fromValue(QDBusVariant(KRVDBusValueFromScriptDescriptor(direct))),
             KRVDBusArgumentsFromScriptArguments(arguments)});
        // The call can't block: the program that answers it runs in this same thread and would
        // never get to serve it. The timeout is in milliseconds, ten minutes, to leave room for a
        // command that makes 10,000 shapes.
        QDBusPendingCall pending = m_client->asyncCall(message, 600000);
        // Handles waiting events for up to 50 ms a round and then looks again. An error or a
        // timeout also finishes the call, so the loop ends without a proper reply too.
        while (!pending.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return pending.reply();
    }

private:
    PrivateDBusDaemon m_daemon;
    std::unique_ptr<QDBusConnection> m_server;
    std::unique_ptr<QDBusConnection> m_client;
    std::unique_ptr<KRVScriptBus> m_bus;
};

void makeShapesWithTextThroughTheBus(benchmark::State& state)
{
    KRVApplication application;
    PrivateBus bus;
    // Checked before any document is opened, so a machine without the daemon leaves here with the
    // benchmark marked as skipped.
    if (!bus.serve(application, state))
        return;
    WindowedDocument windowed;
    const QString text = rectsText(*windowed.document);
    std::vector<std::unique_ptr<WindowedDocument>> targets;
    for (auto _ : state) {
        state.PauseTiming();
        targets.push_back(std::make_unique<WindowedDocument>());
        const KRVScriptDescriptor section = sectionReference(*targets.back()->document);
        state.ResumeTiming();
        // The time covers turning the arguments into D-Bus values, both trips through the daemon
        // and the command itself.
        const QDBusMessage reply =
            bus.send(QStringLiteral("makeShapeWithText"), section,
                     {{QStringLiteral("withProperties"), KRVScriptDescriptor::text(text)}});
        // An error reply, a timeout included, has another message type, and its text becomes the
        // reason reported.
        if (reply.type() != QDBusMessage::ReplyMessage)
            state.SkipWithError(reply.errorMessage().toUtf8().constData());
    }
    state.counters["shapes"] = shapesPerText;
}
BENCHMARK(makeShapesWithTextThroughTheBus)->Unit(benchmark::kMillisecond)->Iterations(3);

void boundsThroughTheBus(benchmark::State& state)
{
    KRVApplication application;
    PrivateBus bus;
    if (!bus.serve(application, state))
        return;
    WindowedDocument windowed;
    const KRVScriptDescriptor bounds = boundsReference(*windowed.document);
    for (auto _ : state) {
        for (int i = 0; i < boundsReads; ++i)
            benchmark::DoNotOptimize(bus.send(QStringLiteral("get"), bounds));
    }
    state.counters["reads"] = boundsReads;
}
// A single pass already makes 10,000 round trips, so it isn't repeated.
BENCHMARK(boundsThroughTheBus)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace bench_ScriptMakeShapes
