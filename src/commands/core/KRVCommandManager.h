#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class KRVCommand;
class KRVDrawingView;
class QObject;
namespace pf {
struct Event;
}

// The registry of the tools: one instance of each, kept under its command name, made from
// the bundle's "commandClassList" (an array of entries naming "className", "commandName"
// and the tool's flags), and the switch between them: menus, panels, context menus and
// short-cuts all choose tools by name here.
class KRVCommandManager {
public:
    KRVCommandManager();
    ~KRVCommandManager();
    KRVCommandManager(const KRVCommandManager&) = delete;
    KRVCommandManager& operator=(const KRVCommandManager&) = delete;

    // Builds the registry from the bundle's property list of that name; a missing or
    // unreadable list leaves it as it is and answers false.
    bool setUpCommandFromPlistName(const QString& name);
    // Builds the registry from the entries, in order. An entry that is no dictionary, names
    // no class the program has, or has no command name is skipped; a later entry of the same
    // name replaces an earlier one. An entry's "iconName" names the tool's icon image, the
    // image "Peace" standing in for one the bundle lacks.
    void setUpCommandFromArray(const QVariantList& entries);
    // A registry entry's flag or number, read as the platform's boolValue and intValue read
    // them ("YES" is true, "204" is 204); false or 0 when missing.
    static bool entryBool(const QVariantMap& entry, const QString& key);
    static long entryInteger(const QVariantMap& entry, const QString& key);

    // The tool of that name; none for a name not in the registry.
    std::shared_ptr<KRVCommand> commandFromName(const QString& name) const;
    // The picture that shows the tool of that name: the registered tool's icon, and for a tool
    // the registry does not have (one not built yet) the bundle's image named after it, which
    // the panels and the toolbar show disabled; null without either.
    QImage iconImageFromCommandName(const QString& name) const;

    // The tool that receives the views' mouse-downs; none until the first switch.
    std::shared_ptr<KRVCommand> currentCommand() const { return m_currentCommand; }
    // The tool whose run is under way, none between runs; only a run sets it.
    KRVCommand* actionCommand() const { return m_actionCommand; }
    void setActionCommand(KRVCommand* command) { m_actionCommand = command; }

    // Chooses the tool of that name: a name not in the registry beeps and changes nothing. A
    // tool that is not temporary becomes current; an action tool also runs at once, with no
    // event, the windows fitted to it while it runs (unless it is an instant action) and to
    // the current tool after. A temporary action tool thus runs once and leaves the current
    // tool as it was. While a tool runs, a tool that would become current ends the run's
    // tracking first and is chosen once the run is over (changeCurrentCommandAfterRun); a
    // temporary one runs at once, inside the run.
    void changeCurrentCommandFromName(const QString& name);
    // Chooses the tool of that name once the running tool's run is over, after ending the
    // tracking of its loops, so that what it was drawing is dropped; at once while no tool
    // runs. A later choice during the same run replaces an earlier one.
    void changeCurrentCommandAfterRun(const QString& name);
    // Runs the call once the running tool's run is over, after ending the tracking of its
    // loops as changeCurrentCommandAfterRun does; at once while no tool runs. For what must
    // not change the drawing under a tool (Undo).
    void performAfterRun(std::function<void()> call);
    // A tool's run begins and ends (KRVCommand::actionCommandWithEvent); runs nest.
    void commandRunWillBegin() { ++m_runDepth; }
    void commandRunDidEnd() { m_runDepth = std::max(m_runDepth - 1, 0); }
    bool isRunningCommand() const { return m_runDepth > 0; }
    // Once the outermost run is over: the choice made during it, then the calls left for then.
    void changeToCommandChosenDuringRun();
    // The switch proper: the new tool may refuse; otherwise it is told it becomes current,
    // the windows are fitted to it and lose their status messages, the old tool is told it
    // leaves, and
    // KRVCurrentCommandDidChangeNotification follows currentCommandPostDelayMs later with the
    // manager as object, from the event loop (a single-shot timer, then
    // pf::EventPump::performWhenNotTracking): a switch made during a gesture is announced once
    // the gesture's tracking loop is over. Choosing the current tool again repeats all of it.
    void setCurrentCommand(const std::shared_ptr<KRVCommand>& command, KRVDrawingView* view);
    // The delay after which a switch is announced, so that whatever caused the switch is done
    // before observers look at the new tool.
    static constexpr int currentCommandPostDelayMs = 5;
    void postCurrentComandDidChange();

    // A mouse-down the view hands on: the current tool runs, unless it edits the current
    // layer (tag 99 or less) and that layer is locked, which is told in an alert instead.
    void actionCurrentCommandWithEvent(const pf::Event* event, KRVDrawingView* view);
    // A command chosen in a tool's context menu: the current tool runs, locked layer or not.
    void actionCurrentCommandFromContextMenuWithEvent(const pf::Event* event, KRVDrawingView* view);
    // The graphic view of the main document window's shown tab; none without one.
    static KRVDrawingView* mainWindowCurrentView();

private:
    QHash<QString, std::shared_ptr<KRVCommand>> m_commandDic;
    std::shared_ptr<KRVCommand> m_currentCommand;
    KRVCommand* m_actionCommand = nullptr;
    int m_runDepth = 0;
    // The tool chosen during a run, chosen once the run is over.
    QString m_nameAfterRun;
    std::vector<std::function<void()>> m_callsAfterRun;
    // Ends the delayed notifications of a manager that is gone.
    std::unique_ptr<QObject> m_delayedPosts;
};
