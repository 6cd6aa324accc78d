#include "WindowedDocument.h"

#include "app/KRVAppDelegate.h"
#include "boolean/KRVExternalBooleanToolMenu.h"
#include "boolean/KRVGLOperationController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVToolButton.h"
#include "commands/core/KRVToolPanelController.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVRectangle.h"
#include "support/UserDefaultsGuard.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// The application's current document, in its window on the sheet "section1" with three
// rectangles there, and the tool menus of the main menu.
struct ToolMenuWindow : WindowedDocument {
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    std::shared_ptr<KRVSectionItem> section =
        document->generalManager()->sectionManager()->sectionItemFromName(
            QStringLiteral("section1"));
    ShapeList shapes;

    ToolMenuWindow()
    {
        KRVDocumentController::sharedDocumentController().setCurrentDocument(document);
        KRVMainMenuManager& menus = app.mainMenuManager();
        if (!menus.menuItemFromRepresentedObject(QStringLiteral("delete")))
            menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList"));
        controller().setCurrentTabViewItem(section->tabViewItem());
        const pf::UndoRegistrationPause pause(document->undoManager());
        for (double x : {0.0, 20.0, 40.0}) {
            auto shape = std::make_shared<KRVRectangle>();
            shape->setSectionItem(section);
            shape->setLayerItem(document->generalManager()->layerManager()->currentLayerItem());
            shape->setRectangle({{x, 0, 0}, {10, 10}});
            shape->makeRealBounds();
            shapes.push_back(shape);
        }
        section->addShapes(shapes);
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }
    ~ToolMenuWindow() { KRVDocumentController::sharedDocumentController().setCurrentDocument({}); }

    KRVGraphicView& view()
    {
        return dynamic_cast<KRVGraphicView&>(*section->tabViewItem()->graphicView());
    }
    KRVSelectManager& selection() { return *view().selectManager(); }
    QAction* toolItem(const QString& name) const
    {
        return app.mainMenuManager().menuItemFromRepresentedObject(name);
    }
    QAction* deleteItem() const { return toolItem(QStringLiteral("delete")); }
    // The menus holding the item are about to show: their items are validated.
    static void showMenuOf(const QAction& item)
    {
        for (QObject* holder : item.associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
    }
    // The user opens the item's menu and chooses the item: it is enabled as the selection
    // now has it, not as a menu shown earlier left it.
    static void choose(QAction& item)
    {
        showMenuOf(item);
        item.trigger();
    }
};

// Delete once left the selection in place: the command the menu item and the keys name was
// never registered, and only Cut took shapes out.
TEST(ToolMenus, DeleteItsItemBackspaceAndTheDeleteKeyTakeTheSelectionOutInOneUndoStep)
{
    const struct {
        const char* name;
        std::function<void(ToolMenuWindow&)> act;
    } rows[] = {
        {"the menu item", [](ToolMenuWindow& shown) { shown.choose(*shown.deleteItem()); }},
        {"Backspace",
         [](ToolMenuWindow& shown) { QTest::keyClick(&shown.view(), Qt::Key_Backspace); }},
        {"the Delete key",
         [](ToolMenuWindow& shown) { QTest::keyClick(&shown.view(), Qt::Key_Delete); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ToolMenuWindow shown;
        ASSERT_TRUE(shown.section);
        ASSERT_TRUE(shown.deleteItem());
        EXPECT_EQ(shown.deleteItem()->shortcut(), QKeySequence(Qt::Key_Backspace));
        shown.selection().replaceSelectedShapes({shown.shapes[2], shown.shapes[0]});
        row.act(shown);
        EXPECT_EQ(shown.section->shapes(), ShapeList{shown.shapes[1]});
        EXPECT_FALSE(shown.selection().isSelectedShapes());
        EXPECT_TRUE(shown.document->isDocumentEdited());
        pf::UndoManager& undo = *shown.document->undoManager();
        ASSERT_TRUE(undo.canUndo());
        EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete"));
        undo.undo();
        EXPECT_EQ(shown.section->shapes(), shown.shapes) << "back in their places";
        EXPECT_FALSE(undo.canUndo()) << "one step";
        EXPECT_FALSE(shown.document->isDocumentEdited());
        undo.redo();
        EXPECT_EQ(shown.section->shapes(), ShapeList{shown.shapes[1]});
    }
}

// The items share one enabled state among the windows. Delete's key once did nothing in a window
// with a selection after its menu had shown over a window without one: Qt lets a key through
// only to an enabled item. The key is checked against the front window's selection.
TEST(ToolMenus, AKeyEquivalentFollowsTheFrontWindowNotTheMenuShownOverAnother)
{
    ToolMenuWindow behind;
    behind.showMenuOf(*behind.deleteItem());
    ASSERT_FALSE(behind.deleteItem()->isEnabled()) << "nothing is selected behind";

    ToolMenuWindow front;
    front.selection().replaceSelectedShapes({front.shapes[1]});
    front.window().show();
    front.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front.window()));
    // Not to the view, which would take the key as a tool's short-cut itself.
    QTest::keyClick(&front.window(), Qt::Key_Backspace);
    EXPECT_EQ(front.section->shapes(), (ShapeList{front.shapes[0], front.shapes[2]}));
    EXPECT_EQ(behind.section->shapes(), behind.shapes);

    // And the other way: an item enabled over a window with a selection is not enabled for a
    // window without one.
    front.selection().replaceSelectedShapes({front.shapes[0]});
    front.showMenuOf(*front.deleteItem());
    ASSERT_TRUE(front.deleteItem()->isEnabled());
    front.selection().clearSelectedShapes();
    QTest::keyClick(&front.window(), Qt::Key_Backspace);
    EXPECT_FALSE(front.deleteItem()->isEnabled());
}

// With a document window in front, the tool menus' items are enabled as their tags say: the
// panels, the resource editors and the view tools always, the items that act on the selection
// only with one. The panels and Fit to Paper were once disabled with the window in front.
TEST(ToolMenus, ItemsAreEnabledByTagWithADocumentWindowInFront)
{
    ToolMenuWindow shown;
    const QStringList always{
        "showLayerPanel",
        "showToolPanel",
        "showInspectorPanel",
        "showGradientPanel",
        "showShadowPanel",
        "showLineWidthItemEditPalette",
        "showDashItemEditPalette",
        "showHatchItemEditPalette",
        "showStyleEditPalette",
        "showFormItemEditPalette",
        "showSectionItemEditPalette",
        "viewZoomUp",
        "viewZoomDown",
        "viewFitToPaperRect",
        "viewFitToSelectShapes",
        "selectAllShapes",
        "measurement",
        "changeCurrentLayer",
        "select",
    };
    const QStringList withASelection{"cancelSelectedShapes", "selectElementOfShapes", "delete",
                                     "cutoffOperation"};
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "a shape selected" : "nothing selected");
        shown.selection().replaceSelectedShapes(selected ? ShapeList{shown.shapes[0]}
                                                         : ShapeList{});
        for (const QString& name : always + withASelection) {
            SCOPED_TRACE(name.toStdString());
            QAction* item = shown.toolItem(name);
            ASSERT_TRUE(item);
            // Whatever the item showed before, showing its menu decides.
            item->setEnabled(!item->isEnabled());
            shown.showMenuOf(*item);
            EXPECT_EQ(item->isEnabled(), selected || always.contains(name));
        }
    }
}

// The cut along a picked line was once on no tool button and hard to find: the Modify menu
// lists it after the boolean operations, and the tool panel's boolean button offers it. Either
// way it becomes the tool, and a line picked in the view cuts the selected shape in two.
TEST(ToolMenus, TheCutAlongALineIsInTheModifyMenuAndOnTheBooleanToolButton)
{
    const QString name = QStringLiteral("cutoffOperation");
    KRVToolPanelController& panel = KRVToolPanelController::sharedToolPanelController();
    KRVToolButton* booleans = nullptr;
    for (KRVToolButton* button : panel.toolButtons())
        if (button->cells().contains(QStringLiteral("addGLOperation")))
            booleans = button;
    ASSERT_TRUE(booleans);
    const int cell = int(booleans->cells().indexOf(name));
    ASSERT_GE(cell, 0) << "beside the boolean operations";
    ASSERT_TRUE(booleans->isCellAvailable(cell));

    const struct {
        const char* way;
        std::function<void(ToolMenuWindow&)> choose;
    } rows[] = {
        {"the menu item", [&](ToolMenuWindow& shown) { shown.choose(*shown.toolItem(name)); }},
        {"the tool button",
         [&](ToolMenuWindow&) {
             panel.window().show();
             booleans->setSelectCell(cell);
             QTest::mouseClick(booleans, Qt::LeftButton);
             panel.close();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.way);
        ToolMenuWindow shown;
        QAction* item = shown.toolItem(name);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), QStringLiteral("Cut Along a Line"));
        QAction* union_ = shown.toolItem(QStringLiteral("addGLOperation"));
        ASSERT_TRUE(union_);
        EXPECT_EQ(item->associatedObjects(), union_->associatedObjects()) << "the same menu";

        shown.selection().replaceSelectedShapes({shown.shapes[0]});
        KRVCommandManager& commands = shown.app.commandManager();
        commands.changeCurrentCommandFromName(QStringLiteral("select"));
        row.choose(shown);
        const auto tool = commands.currentCommand();
        ASSERT_TRUE(tool);
        ASSERT_EQ(tool->commandName(), name);

        // The second rectangle's left edge, stretched down through the first.
        KRVSnappedShape edge;
        edge.object = shown.shapes[1].get();
        edge.objType = KRVSnappedTypeLine;
        edge.p[0] = {5, -5, 0};
        edge.p[1] = {5, 15, 0};
        KRVSnappedStack& stack = shown.view().snapMark()->snappedStack();
        stack.clearSnappedShapes();
        stack.setNewSnappedShape(edge, KRVRect{{-1e6, -1e6, 0}, {2e6, 2e6}});
        tool->actionCommandWithEvent(nullptr, &shown.view());

        const ShapeList after = shown.section->shapes();
        ASSERT_EQ(after.size(), 4u);
        EXPECT_EQ(std::count(after.begin(), after.end(), shown.shapes[0]), 0) << "cut";
        const auto& pieces = shown.selection().selectedShapes();
        ASSERT_TRUE(pieces);
        EXPECT_EQ(pieces->size(), 2u);
        EXPECT_TRUE(shown.document->undoManager()->canUndo());
        commands.changeCurrentCommandFromName(QStringLiteral("select"));
    }
}

// The part, preset value, document value and search editors and the short-cut key editor
// once opened only from toolbar items the default toolbar leaves out: the Panels menu lists
// each, and choosing it opens it on the document in front.
TEST(ToolMenus, ThePanelsMenuOpensTheEditorsTheDefaultToolbarLeavesOut)
{
    ToolMenuWindow shown;
    const auto menuTitleOf = [](const QAction& item) {
        for (QObject* holder : item.associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                return menu->title();
        return QString();
    };
    const struct {
        const char* tool;
        KRVEditSheetWindow* sheet;
    } sheets[] = {
        {"showPartItemEditPalette", &sharedPartItemEditNibController()},
        {"showValuesInAdvanceEditPalette", &sharedValuesInAdvanceEditPaletteController()},
        {"showDocumentValueEditPalette", &sharedDocumentValueEditPaletteController()},
        {"showPredicatePalette", &sharedPredicatePaletteController()},
    };
    for (const auto& row : sheets) {
        SCOPED_TRACE(row.tool);
        QAction* item = shown.toolItem(QString::fromLatin1(row.tool));
        ASSERT_TRUE(item);
        EXPECT_EQ(menuTitleOf(*item), QStringLiteral("Panels"));
        shown.showMenuOf(*item);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_TRUE(row.sheet->isSheetRunning());
        EXPECT_TRUE(row.sheet->window().isVisible());
        row.sheet->endSheet(-1);
        EXPECT_FALSE(row.sheet->window().isVisible());
    }

    // The short-cut key editor runs modally: it is closed as soon as it shows.
    QAction* keys = shown.toolItem(QStringLiteral("showShortCutKeyEditPalette"));
    ASSERT_TRUE(keys);
    EXPECT_EQ(menuTitleOf(*keys), QStringLiteral("Panels"));
    QDialog& editor =
        KRVShortCutKeyEditPaletteController::sharedShortCutKeyEditPaletteController().window();
    bool opened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &editor, [&] {
        if (!editor.isVisible())
            return;
        opened = true;
        closer.stop();
        editor.reject();
    });
    closer.start(10);
    keys->trigger();
    closer.stop();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(editor.isVisible());
}

// Nothing selected, the keys that delete leave the drawing alone and record nothing.
TEST(ToolMenus, DeletingWithNothingSelectedChangesNothing)
{
    ToolMenuWindow shown;
    QTest::keyClick(&shown.view(), Qt::Key_Delete);
    QTest::keyClick(&shown.view(), Qt::Key_Backspace);
    EXPECT_EQ(shown.section->shapes(), shown.shapes);
    EXPECT_FALSE(shown.document->undoManager()->canUndo());
    EXPECT_FALSE(shown.document->isDocumentEdited());
}

} // namespace

namespace {

// The submenu of the external boolean tool, added once to the boolean commands' menu.
QMenu* externalToolMenu(ToolMenuWindow& shown)
{
    QAction* add = shown.toolItem(QStringLiteral("addGLOperation"));
    if (!add)
        return nullptr;
    QMenu* parent = nullptr;
    for (QObject* holder : add->associatedObjects())
        if ((parent = qobject_cast<QMenu*>(holder)))
            break;
    if (!parent)
        return nullptr;
    if (!parent->findChild<QMenu*>(QStringLiteral("externalBooleanTool")))
        KRVAddExternalBooleanToolMenu(shown.app);
    return parent->findChild<QMenu*>(QStringLiteral("externalBooleanTool"));
}

} // namespace

// The submenu stands only for a tool the user has set, and its items run the operation on the
// current view's selection through that tool.
TEST(ToolMenus, TheExternalBooleanToolItemsNeedAToolSetAndTwoAreasSelected)
{
    const tralm::test::UserDefaultsGuard defaults;
    ToolMenuWindow shown;
    QMenu* submenu = externalToolMenu(shown);
    ASSERT_TRUE(submenu);
    pf::UserDefaults& userDefaults = pf::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("externalBooleanTool");

    userDefaults.removeObjectForKey(key);
    shown.showMenuOf(*submenu->menuAction());
    EXPECT_FALSE(submenu->menuAction()->isEnabled());
    userDefaults.setObject(QStringList{QStringLiteral("/nonexistent/boolean-tool")}, key);
    shown.showMenuOf(*submenu->menuAction());
    EXPECT_TRUE(submenu->menuAction()->isEnabled());

    QAction* add = submenu->findChild<QAction*>(QStringLiteral("addGLOperation"));
    ASSERT_TRUE(add);
    shown.selection().replaceSelectedShapes({shown.shapes[0]});
    emit submenu->aboutToShow();
    EXPECT_FALSE(add->isEnabled());
    shown.selection().replaceSelectedShapes({shown.shapes[0], shown.shapes[1]});
    emit submenu->aboutToShow();
    EXPECT_TRUE(add->isEnabled());

    int beeps = 0;
    const pf::BeepHook previous = pf::setBeepHook([&] { ++beeps; });
    add->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return !KRVGLOperationController::sharedGLOperationController().isRunning(); },
        20000));
    pf::setBeepHook(previous);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(shown.window().statusBar()->currentMessage().contains(
        QStringLiteral("could not be started")));
    EXPECT_EQ(shown.section->shapes(), shown.shapes) << "nothing changed";
}
