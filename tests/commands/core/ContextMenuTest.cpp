/*
 * Checks which context menu a right click gets and which of its items may be chosen. The fixture
 * fills a command manager with tagged tools, lets the menu manager build general menus that refer
 * to those tools by name, and sends clicks through it together with a view. The tests steer the
 * result through that view's selection, edited shape and timer flag, and through the state of the
 * current tool. Choosing a menu and validating its items are separate steps: the first returns a
 * menu for a click, the second is asked about one item at a time.
 */
#include "CommandTestSupport.h"
#include "MenuTestSupport.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVContextMenuManager.h"
#include "platform/EventPump.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace menutest;

namespace {

// A polygon whose element menu is the test's.
class EditedPolygon : public KRVPolygon {
public:
    QMenu* contextMenu(KRVDrawingView*) const override { return menu; }
    QMenu* menu = nullptr;
};

// The five general menus over a registry of tagged tools.
class ContextMenus : public ::testing::Test {
protected:
    ContextMenus()
    {
        // The tags matter as much as the names: arrange, trim and cut take 203 to 205, the range
        // that stays enabled while the rubber band timer runs, and move takes 10, which lies
        // outside it.
        commands.setUpCommandFromArray(registryOfTags({{"arrange", 203},
                                                       {"trim", 204},
                                                       {"cut", 205},
                                                       {"join", 314},
                                                       {"corner", 404},
                                                       {"ungroup", 402},
                                                       {"round", 59},
                                                       {"offset", 214},
                                                       {"numbers", 101},
                                                       {"move", 10}}));
        // The command manager is handed over before the menus are built, because the items take
        // their tags from its registry by command name.
        manager.setCommandManager(&commands);
        const auto menu = [](const char* name, QStringList items) {
            return QVariantMap{{"menuName", name}, {"menuItemList", items}};
        };
        // The last two entries are malformed on purpose, a bare string and a map without a
        // menuName; the setup has to get past them and still deliver the five proper menus.
        manager.setUpContextMenuFromArray({
            menu("create", {"move", "separator", "unregistered"}),
            menu("create_shift", {"numbers"}),
            menu("edit", {"arrange", "trim", "cut", "join", "corner", "move"}),
            menu("edit_selected_1", {"ungroup", "round", "offset", "numbers", "arrange"}),
            menu("edit_selected_2_area", {"arrange", "move"}),
            QStringLiteral("no menu"),
            QVariantMap{{"menuItemList", QStringList{"move"}}},
        });
    }

    // Sends a right click through the manager and returns the title of the menu it gets, so a test
    // can compare general, tool and element menus by name. A null menu becomes "(none)", which
    // keeps it apart from a menu with an empty title.
    QString chosen(quint64 flags = 0)
    {
        pf::Event click;
        click.type = pf::EventType::RightMouseDown;
        click.modifierFlags = flags;
        QMenu* menu = manager.contextMenuWithEvent(click, &view);
        return menu ? menu->title() : QStringLiteral("(none)");
    }
    // The items of the general menu enabled in the view, by command name.
    QStringList enabled(const char* menuName)
    {
        // The names come out in menu order and separators are left out, so the expected lists in
        // the tests must follow the order of the fixture's menus.
        QStringList names;
        for (const QAction* item :
             manager.contextMenuNamed(QString::fromLatin1(menuName))->actions())
            if (!item->isSeparator() && manager.validateMenuItem(item, &view))
                names.append(KRVCommandNameOfMenuItem(item));
        return names;
    }

    // The menu manager keeps the address of this object, so it is declared first and destroyed
    // after the manager.
    KRVCommandManager commands;
    KRVContextMenuManager manager;
    SelectingView view;
};

TEST_F(ContextMenus, ItemsStandForToolsByNameAndTag)
{
    // "unregistered" still gets an item, with tag 0, so the menu has three entries and not two.
    const QList<QAction*> items = manager.contextMenuNamed(QStringLiteral("create"))->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(KRVCommandNameOfMenuItem(items[0]), QStringLiteral("move"));
    EXPECT_EQ(KRVMenuItemTag(items[0]), 10);
    EXPECT_TRUE(items[0]->shortcut().isEmpty());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(KRVMenuItemTag(items[2]), 0) << "a name the registry lacks";
    EXPECT_EQ(manager.contextMenuNamed(QStringLiteral("no such")), nullptr);
}

TEST_F(ContextMenus, TheSelectionAndShiftChooseTheGeneralMenu)
{
    // Shift counts only while nothing is selected: one shape with shift still gets
    // "edit_selected_1". Two shapes get their own menu only when both are areas; a mixed pair, or
    // three areas, falls back to "edit".
    const struct {
        const char* name;
        KRVSelectManager::ShapeList selection;
        quint64 flags;
        const char* menu;
    } rows[] = {
        {"nothing selected", {}, 0, "create"},
        {"nothing selected, shift", {}, pf::ShiftKeyMask, "create_shift"},
        {"one shape", {area()}, pf::ShiftKeyMask, "edit_selected_1"},
        {"two areas", {area(), area()}, 0, "edit_selected_2_area"},
        {"an area and an open line", {area(), openPolyline()}, 0, "edit"},
        {"three areas", {area(), area(), area()}, 0, "edit"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view.select(row.selection);
        EXPECT_EQ(chosen(row.flags), QString::fromLatin1(row.menu));
        EXPECT_EQ(manager.currentView(), &view);
    }
}

// The running tool's menu comes before the selection's; the edited shape's element menu before
// both. A tool of one click whose menu runs it offers its menu while it waits for the click.
TEST_F(ContextMenus, AnEditedShapeThenARunningToolHaveTheirOwnMenus)
{
    QMenu toolMenu(QStringLiteral("offset tool"));
    struct MenuTool : commandtest::ProbeTool {
        QMenu* commandContextMenu(KRVDrawingView*) override { return menu; }
        bool offersMenuBeforeItRuns() const override { return beforeItRuns; }
        QMenu* menu = nullptr;
        bool beforeItRuns = false;
    };
    auto tool = std::make_shared<MenuTool>();
    tool->menu = &toolMenu;
    commands.setCurrentCommand(tool, nullptr);
    // Two areas are selected throughout, so "edit_selected_2_area" is the answer whenever neither
    // the tool nor an edited shape takes the click.
    view.select({area(), area()});

    tool->setActionDoing(true);
    EXPECT_EQ(chosen(), QStringLiteral("offset tool"));

    QMenu elementMenu(QStringLiteral("polygonContextMenu"));
    auto edited = std::make_shared<EditedPolygon>();
    edited->menu = &elementMenu;
    view.editing = edited;
    EXPECT_EQ(chosen(), QStringLiteral("polygonContextMenu"));

    // The edited shape decides even when it has nothing to offer: the click gets no menu at all,
    // although the tool is still running and two areas are selected.
    view.editing = std::make_shared<KRVRectangle>();
    EXPECT_EQ(chosen(), QStringLiteral("(none)")) << "a shape without an element menu";

    view.editing = nullptr;
    tool->setActionDoing(false);
    EXPECT_EQ(chosen(), QStringLiteral("edit_selected_2_area")) << "a tool that is not running";

    // The tool is still not running here, as in the check before; only its answer to
    // offersMenuBeforeItRuns has changed.
    tool->beforeItRuns = true;
    EXPECT_EQ(chosen(), QStringLiteral("offset tool")) << "a tool waiting for its one click";
}

// While the running tool tracks the mouse its menu ends with Cancel, which ends the tracking;
// a tool without a menu shows Cancel alone. The tool's menu has Cancel only while it shows.
TEST_F(ContextMenus, ATrackingToolsMenuEndsWithCancel)
{
    QMenu toolMenu(QStringLiteral("line tool"));
    toolMenu.addAction(QStringLiteral("Only vertical"));
    struct MenuTool : commandtest::ProbeTool {
        QMenu* commandContextMenu(KRVDrawingView*) override { return menu; }
        QMenu* menu = nullptr;
    };
    auto tool = std::make_shared<MenuTool>();
    commands.setCurrentCommand(tool, nullptr);
    tool->setActionDoing(true);
    // Writes a separator as "-", so that one list comparison checks both the items and the line
    // between them.
    const auto titles = [](const QMenu& menu) {
        QStringList shown;
        for (const QAction* item : menu.actions())
            shown.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        return shown;
    };
    pf::Event click;
    click.type = pf::EventType::RightMouseDown;

    tool->menu = &toolMenu;
    EXPECT_EQ(manager.contextMenuWithEvent(click, &view), &toolMenu);
    EXPECT_EQ(titles(toolMenu), QStringList{"Only vertical"}) << "no tracking, no Cancel";
    {
        // The scope stands in for a tool's tracking loop: while it lives and is not cancelled, the
        // manager adds Cancel to what it returns.
        pf::TrackingScope tracking;
        QMenu* shown = manager.contextMenuWithEvent(click, &view);
        ASSERT_EQ(shown, &toolMenu);
        EXPECT_EQ(titles(toolMenu), (QStringList{"Only vertical", "-", "Cancel"}));
        // The menu never appears on screen in this test, so the signal is sent by hand. It is what
        // takes the separator and Cancel out again; without that, a tool that reuses its menu
        // would gather one more pair at each click.
        emit toolMenu.aboutToHide();
        EXPECT_EQ(titles(toolMenu), QStringList{"Only vertical"});

        // With no menu from the tool the manager has to supply one of its own, and it holds no
        // separator because nothing stands before Cancel.
        tool->menu = nullptr;
        shown = manager.contextMenuWithEvent(click, &view);
        ASSERT_TRUE(shown);
        EXPECT_EQ(titles(*shown), QStringList{"Cancel"});
        // Triggering the item cancels the scope around it. The next click finds tracking cancelled
        // and a tool without a menu, hence the null result.
        shown->actions().constFirst()->trigger();
        EXPECT_TRUE(tracking.isCancelled());
        EXPECT_EQ(manager.contextMenuWithEvent(click, &view), nullptr)
            << "once the tracking is over the tool's own menu is all";
    }
    tool->setActionDoing(false);
}

TEST_F(ContextMenus, TheEditMenusFollowTheSelection)
{
    // The three pairs separate join from corner: two segments allow both, two open polylines allow
    // join but not corner, and an area with an open polyline allows neither. Arrange, trim, cut
    // and move stay enabled for all three.
    view.select({segment(), segment()});
    EXPECT_EQ(enabled("edit"), (QStringList{"arrange", "trim", "cut", "join", "corner", "move"}));
    view.select({area(), openPolyline()});
    EXPECT_EQ(enabled("edit"), (QStringList{"arrange", "trim", "cut", "move"}));
    view.select({openPolyline(), openPolyline()});
    EXPECT_EQ(enabled("edit"), (QStringList{"arrange", "trim", "cut", "join", "move"}));

    // Each row selects a single shape, and its list keeps the order of the "edit_selected_1"
    // items. A segment can be offset but not rounded, an open polyline the other way round, and
    // only the group can be ungrouped.
    const struct {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        QStringList enabled;
    } rows[] = {
        {"group", std::make_shared<KRVGroup>(), {"ungroup", "arrange"}},
        {"rectangle", std::make_shared<KRVRectangle>(), {"round", "offset", "numbers", "arrange"}},
        {"segment", segment(), {"offset", "numbers", "arrange"}},
        {"polyline", openPolyline(), {"round", "numbers", "arrange"}},
        {"spline", std::make_shared<KRVSpline>(), {"arrange"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view.select({row.shape});
        EXPECT_EQ(enabled("edit_selected_1"), row.enabled);
    }
}

// While a selection gesture's rect still blinks only the tools tagged 203 to 205 may be chosen,
// in every general menu; element menus keep their own rules.
TEST_F(ContextMenus, TheRubberBandTimerLeavesOnlyItsTools)
{
    view.timerDoing = true;
    // A selected group would enable ungroup, as the table in the previous test shows. Ungroup has
    // tag 402, outside 203 to 205, so the timer takes it away and arrange alone is left.
    view.select({std::make_shared<KRVGroup>()});
    EXPECT_EQ(enabled("edit"), (QStringList{"arrange", "trim", "cut"}));
    EXPECT_EQ(enabled("edit_selected_1"), (QStringList{"arrange"}));
    EXPECT_EQ(enabled("create"), QStringList());

    QMenu elementMenu(QStringLiteral("polygonContextMenu"));
    QAction* add = elementMenu.addAction(QStringLiteral("add"));
    // Tag 10 is also the tag of move, which the timer has just disabled in the "create" menu. The
    // same number in the edited polygon's element menu stays enabled, so the range must not be
    // applied by tag alone.
    KRVSetMenuItemTag(add, 10);
    view.editing = openPolyline();
    EXPECT_TRUE(manager.validateMenuItem(add, &view));
}

TEST_F(ContextMenus, PolygonElementItemsFollowTheEditedPolygon)
{
    QMenu elementMenu(QStringLiteral("polygonContextMenu"));
    // The title is only the tag written out, so the answers below must come from the tag and the
    // edited polygon, not from an item's text.
    const auto item = [&](long tag) {
        QAction* action = elementMenu.addAction(QString::number(tag));
        KRVSetMenuItemTag(action, tag);
        return action;
    };
    QAction* move = item(0);
    QAction* divide = item(4);
    QAction* close = item(8);
    QAction* add = item(10);

    auto polygon = area();
    view.editing = polygon;
    EXPECT_FALSE(manager.validateMenuItem(close, &view)) << "a closed outline";
    EXPECT_FALSE(manager.validateMenuItem(move, &view)) << "no vertex selected";
    EXPECT_FALSE(manager.validateMenuItem(divide, &view));
    EXPECT_TRUE(manager.validateMenuItem(add, &view));

    // One selected vertex on the outline is enough to enable both move and divide.
    polygon->outLine()->selectedIndexes().addIndex(1);
    EXPECT_TRUE(manager.validateMenuItem(move, &view));
    EXPECT_TRUE(manager.validateMenuItem(divide, &view));
    // The hole is a closed triangle with no vertex selected; adding it changes the answer for
    // divide and leaves move as it was.
    auto hole = std::make_shared<KRVVertexes>();
    hole->vertexes() = {{2, 1, 0}, {3, 1, 0}, {3, 2, 0}};
    hole->setIsPathClosed(true);
    polygon->addInsideLine(hole);
    EXPECT_FALSE(manager.validateMenuItem(divide, &view)) << "divide: not with holes";
    EXPECT_TRUE(manager.validateMenuItem(move, &view));

    polygon->outLine()->selectedIndexes().removeAllIndexes();
    EXPECT_FALSE(manager.validateMenuItem(move, &view));
    // The outline's selection was emptied just before, so the hole's vertex 0 is the only one that
    // can enable move.
    polygon->insideLines()->front()->selectedIndexes().addIndex(0);
    EXPECT_TRUE(manager.validateMenuItem(move, &view)) << "a hole's vertex counts";

    view.editing = openPolyline();
    EXPECT_TRUE(manager.validateMenuItem(close, &view));
}

TEST_F(ContextMenus, WithoutAViewEveryItemIsEnabled)
{
    // With a view this timer would disable join, corner and move. Without one there is no state to
    // judge by, so nothing is disabled, whether the view is passed as null or left out.
    view.timerDoing = true;
    for (const QAction* item : manager.contextMenuNamed(QStringLiteral("edit"))->actions()) {
        EXPECT_TRUE(manager.validateMenuItem(item, nullptr));
        EXPECT_TRUE(manager.validateMenuItem(item)) << "no document is open";
    }
}

} // namespace
