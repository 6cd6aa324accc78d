#include "app/KRVDocumentController.h"
#include "../../resources/SectionFixtures.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/NotificationCenter.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnappedPoints.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// A registry of plain tools with the flags the switch looks at, each with a cursor of its own,
// and an open document with a window to fit.
class CommandSwitching : public ::testing::Test {
protected:
    CommandSwitching()
    {
        const auto entry = [](const char* name, QVariantMap flags) {
            flags.insert(QStringLiteral("className"), QStringLiteral("KRVCommand"));
            flags.insert(QStringLiteral("commandName"), QString::fromLatin1(name));
            return flags;
        };
        manager.setUpCommandFromArray({
            entry("plainTool", {}),
            entry("snapTool", {{"needSnap", true}}),
            entry("highlightTool", {{"highlightType", 2}}),
            entry("temporaryAction", {{"isAction", true}, {"isTemporary", true}}),
            entry("stayingAction", {{"isAction", "YES"}}),
            entry("instantAction",
                  {{"isAction", true}, {"isTemporary", true}, {"instantAction", true}}),
        });
        int shape = Qt::ArrowCursor;
        for (const char* name : {"plainTool", "snapTool", "highlightTool", "temporaryAction",
                                 "stayingAction", "instantAction"})
            tool(name)->setCommandCursor(QCursor(Qt::CursorShape(shape++)));
        doc.general->setDrawWindowController(&window);
        KRVDocumentController::sharedDocumentController().addDocument(doc.document);
    }
    ~CommandSwitching() override
    {
        KRVDocumentController::sharedDocumentController().removeDocument(doc.document);
        doc.general->setDrawWindowController(nullptr);
    }

    std::shared_ptr<KRVCommand> tool(const char* name) const
    {
        return manager.commandFromName(QString::fromLatin1(name));
    }
    Qt::CursorShape windowCursor() const
    {
        const auto& cursor = window.sectionTabView().documentCursor();
        return cursor ? cursor->shape() : Qt::BlankCursor;
    }
    // How many switches were announced once the delay has passed.
    int announced()
    {
        QTest::qWait(30);
        return m_announced;
    }

    KRVCommandManager manager;
    SectionDocument doc;
    KRVDrawWindowController window;

private:
    int m_announced = 0;
    pf::ObserverToken m_token = pf::NotificationCenter::defaultCenter().observe(
        KRVCurrentCommandDidChangeNotification, pf::ObjectId(&manager),
        [this](const pf::Notification&) { ++m_announced; });
};

TEST_F(CommandSwitching, AToolBecomesCurrentAndTheWindowsFollowIt)
{
    const struct {
        const char* name;
        bool mouseMoves;
    } rows[] = {{"plainTool", false}, {"snapTool", true}, {"highlightTool", true}};
    int switches = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        manager.changeCurrentCommandFromName(QString::fromLatin1(row.name));
        EXPECT_EQ(manager.currentCommand(), tool(row.name));
        EXPECT_EQ(windowCursor(), tool(row.name)->commandCursor()->shape());
        EXPECT_EQ(window.acceptsMouseMovedEvents(), row.mouseMoves);
        EXPECT_EQ(announced(), ++switches) << "announced after a moment";
    }
    manager.changeCurrentCommandFromName(QStringLiteral("highlightTool"));
    EXPECT_EQ(announced(), ++switches) << "choosing the current tool again repeats the switch";
}

TEST_F(CommandSwitching, AnActionRunsWithoutTakingOverUnlessItStays)
{
    manager.changeCurrentCommandFromName(QStringLiteral("snapTool"));
    ASSERT_EQ(announced(), 1);

    manager.changeCurrentCommandFromName(QStringLiteral("temporaryAction"));
    EXPECT_EQ(manager.currentCommand(), tool("snapTool"));
    EXPECT_EQ(windowCursor(), tool("snapTool")->commandCursor()->shape()) << "fitted back";
    EXPECT_TRUE(window.acceptsMouseMovedEvents());
    EXPECT_EQ(announced(), 1);

    manager.changeCurrentCommandFromName(QStringLiteral("stayingAction"));
    EXPECT_EQ(manager.currentCommand(), tool("stayingAction"));
    EXPECT_EQ(windowCursor(), tool("stayingAction")->commandCursor()->shape());
    EXPECT_FALSE(window.acceptsMouseMovedEvents());
    EXPECT_FALSE(tool("stayingAction")->actionDoing()) << "the run is over";
    EXPECT_EQ(announced(), 2);
}

TEST_F(CommandSwitching, AnInstantActionLeavesTheWindowsAlone)
{
    manager.changeCurrentCommandFromName(QStringLiteral("plainTool"));
    window.sectionTabView().setDocumentCursor(QCursor(Qt::WaitCursor));
    manager.changeCurrentCommandFromName(QStringLiteral("instantAction"));
    EXPECT_EQ(windowCursor(), Qt::WaitCursor);
    EXPECT_EQ(manager.currentCommand(), tool("plainTool"));
}

TEST_F(CommandSwitching, AnUnknownNameChangesNothing)
{
    manager.changeCurrentCommandFromName(QStringLiteral("snapTool"));
    ASSERT_EQ(announced(), 1);
    for (const QString& name : {QStringLiteral("noSuchTool"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        manager.changeCurrentCommandFromName(name);
        EXPECT_EQ(manager.currentCommand(), tool("snapTool"));
        EXPECT_EQ(windowCursor(), tool("snapTool")->commandCursor()->shape());
        EXPECT_EQ(announced(), 1);
    }
}

// A tool without a cursor leaves every window as it is, mouse moves included.
TEST_F(CommandSwitching, AToolWithoutACursorFitsNoWindow)
{
    manager.changeCurrentCommandFromName(QStringLiteral("snapTool"));
    tool("plainTool")->setCommandCursor(std::nullopt);
    manager.changeCurrentCommandFromName(QStringLiteral("plainTool"));
    EXPECT_EQ(manager.currentCommand(), tool("plainTool"));
    EXPECT_EQ(windowCursor(), tool("snapTool")->commandCursor()->shape());
    EXPECT_TRUE(window.acceptsMouseMovedEvents());
    KRVAppDelegate::sharedAppDelegate().fitConditionToCommand(nullptr);
    EXPECT_TRUE(window.acceptsMouseMovedEvents());
}

TEST_F(CommandSwitching, TheTabsAskForMouseMovesWhileTheToolWantsThem)
{
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    app.mouseExitedFromTabView(&window.sectionTabView());
    EXPECT_FALSE(window.acceptsMouseMovedEvents());
    const auto kept = app.commandManager().currentCommand();
    app.commandManager().setCurrentCommand(tool("snapTool"), nullptr);
    app.mouseEnteredFromTabView(&window.sectionTabView());
    EXPECT_TRUE(window.acceptsMouseMovedEvents());
    app.mouseExitedFromTabView(&window.sectionTabView());
    EXPECT_FALSE(window.acceptsMouseMovedEvents());
    app.commandManager().setCurrentCommand(kept, nullptr);
}

} // namespace
