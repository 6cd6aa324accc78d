/*
 * Drives the document toolbar of a real window and checks what it does to the window, the
 * document's change count, the repaints and the stored choice of items. ToolbarWindow puts a
 * graphic view on screen and counts its paints, so a test can tell a setting that marks the
 * document from one that only redraws. Controls are worked both by their buttons and by their menu
 * forms, and tools are observed as names sent through commandRequested. The customization tests
 * wrap themselves in StoredChoice, because the choice lives in the shared user defaults and a new
 * toolbar reads it.
 */
#include "PaintCounter.h"
#include "TabsTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "platform/Alert.h"
#include "platform/Bundle.h"
#include "platform/HookScope.h"
#include "platform/UserDefaults.h"
#include "view/KRVDocumentToolbar.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVToolbarCustomizationDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

using tabstest::TabsDocument;

namespace {

// A window whose current tab shows its graphic view on screen, and its toolbar.
struct ToolbarWindow {
    // The order of the members matters: the toolbar is built on doc.window, so doc must come first
    // and is destroyed after it.
    TabsDocument doc{{"layout", "plan"}};
    KRVDocumentToolbar toolbar{doc.window};
    PaintCounter counter;

    // Waits until the scroll view is exposed before it attaches the counter, since a view that is
    // not on screen gets no paint events. The change count is cleared last, so that the tests can
    // expect counts from 0.
    ToolbarWindow()
    {
        doc.row().selectTabViewItemAtIndex(1);
        KRVTabViewItem& tab = *doc.tabs[1]->tabViewItem();
        tab.setUpViewWithTabView(nullptr);
        tab.scrollView()->resize(300, 200);
        tab.scrollView()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tab.scrollView()));
        tab.scrollView()->documentView()->installEventFilter(&counter);
        settle();
        doc.document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }
    // Lets pending paints happen and forgets them.
    void settle()
    {
        QCoreApplication::processEvents();
        counter.paints = 0;
    }
    // A requested repaint arrives only as a later event, so the events must run before the counter
    // is read. The count runs from the last settle().
    int paintsAfterEvents()
    {
        QCoreApplication::processEvents();
        return counter.paints;
    }
    long changes() const { return doc.document->changeCount(); }
};

TEST(DocumentToolbar, ColourModesKeepTheirOrderAndKeysAndCarryTheDrawingsNumbers)
{
    ToolbarWindow shown;
    QComboBox& popUp = shown.toolbar.colorPopUpButton();
    QList<qulonglong> tags;
    for (int i = 0; i < popUp.count(); ++i)
        tags.append(popUp.itemData(i).toULongLong());
    // byLayer, byLineWidth, byObject, black&white.
    EXPECT_EQ(tags, QList<qulonglong>({KRVDrawWindowController::LayerStrokeColor,
                                       KRVDrawWindowController::LineWidthStrokeColor,
                                       KRVDrawWindowController::OwnStrokeColor,
                                       KRVDrawWindowController::BlackAndWhiteStrokeColor}));
    // The menu form stands in for the pop-up where the toolbar shows menus, so its entries must
    // carry the same numbers in the same order.
    QAction* form = shown.toolbar.menuFormRepresentation("SelectStrokeColor");
    ASSERT_TRUE(form && form->menu());
    QStringList keys;
    QList<qulonglong> formTags;
    for (QAction* entry : form->menu()->actions()) {
        keys.append(entry->shortcut().toString());
        formTags.append(entry->data().toULongLong());
    }
    EXPECT_EQ(keys, QStringList({"Ctrl+R", "Ctrl+T", "Ctrl+Y", "Ctrl+U"}));
    EXPECT_EQ(formTags, tags);

    // byLineWidth from the menu form: the window takes the drawing's number for it.
    form->menu()->actions()[1]->trigger();
    EXPECT_EQ(shown.doc.window.currentStrokeColorIndex(),
              KRVDrawWindowController::LineWidthStrokeColor);
    // The pop-up's row follows the window: LineWidthStrokeColor is second in tags, which is row 1.
    EXPECT_EQ(popUp.currentIndex(), 1);
}

TEST(DocumentToolbar, ChoosingTheCurrentColourModeAgainMarksTheDocumentButDoesNotRedraw)
{
    ToolbarWindow shown;
    QComboBox& popUp = shown.toolbar.colorPopUpButton();
    const int current = popUp.currentIndex();
    ASSERT_GE(current, 0);

    // Passes the number the window already has: the document counts a change, but no paint may
    // follow.
    shown.toolbar.selectedStrokeColor(shown.doc.window.currentStrokeColorIndex());
    EXPECT_EQ(shown.changes(), 1);
    EXPECT_EQ(shown.paintsAfterEvents(), 0);
    EXPECT_EQ(popUp.currentIndex(), current);

    shown.settle();
    // The change count is not reset by settle(), so this second choice brings it to 2, while the
    // paints start again from 0. Black and white is the fourth mode, row 3.
    shown.toolbar.selectedStrokeColor(KRVDrawWindowController::BlackAndWhiteStrokeColor);
    EXPECT_EQ(shown.changes(), 2);
    EXPECT_GT(shown.paintsAfterEvents(), 0);
    EXPECT_EQ(popUp.currentIndex(), 3);
}

TEST(DocumentToolbar, AntialiasingNeverMarksTheDocumentTheOtherSwitchesDo)
{
    ToolbarWindow shown;
    KRVDrawWindowController& window = shown.doc.window;

    // Reads the starting value instead of assuming one. The button and then the menu form each
    // switch it once, so it ends where it began, with the document still at 0 changes.
    const bool antialias = window.shouldAntialias();
    shown.toolbar.shouldAntialiasButton().click();
    EXPECT_EQ(window.shouldAntialias(), !antialias);
    shown.toolbar.menuFormRepresentation("ShouldAntialias")->trigger();
    EXPECT_EQ(window.shouldAntialias(), antialias);
    EXPECT_EQ(shown.changes(), 0);
    EXPECT_GT(shown.paintsAfterEvents(), 0);

    shown.settle();
    shown.toolbar.isDrawLineButton().click();
    EXPECT_TRUE(window.isActualLineWidth());
    EXPECT_EQ(shown.changes(), 1);
    EXPECT_GT(shown.paintsAfterEvents(), 0);
    // The menu form switches the same setting back, and the button must follow although it was not
    // the one clicked.
    shown.toolbar.menuFormRepresentation("SelectLineWidthType")->trigger();
    EXPECT_FALSE(window.isActualLineWidth());
    EXPECT_FALSE(shown.toolbar.isDrawLineButton().isChecked());
    EXPECT_EQ(shown.changes(), 2);

    shown.toolbar.snapCell(0).click();
    EXPECT_EQ(shown.changes(), 3);
}

// The cells followed the mask only where its bits were set: after a revert to a mask with
// fewer snaps the matrix still showed the old ones, and the next click stored them again.
TEST(DocumentToolbar, SnapMatrixFollowsEveryBitOfTheMask)
{
    ToolbarWindow shown;
    KRVDrawWindowController& window = shown.doc.window;
    // Column c has tag c + 1 and stands for the bit of that number. 0x82 has bits 1 and 7 set,
    // which checks columns 0 and 6; 0x02 keeps bit 1 alone, so column 6 must be cleared again.
    window.setSelectedSnapMask(0x82);
    window.setSelectedSnapMask(0x02);
    for (int column = 0; column < 7; ++column) {
        QAbstractButton& cell = shown.toolbar.snapCell(column);
        SCOPED_TRACE(column);
        EXPECT_EQ(cell.property("tag").toLongLong(), column + 1);
        EXPECT_EQ(cell.isChecked(), column == 0);
    }
    // Column 2 has tag 3, so the click adds 1 << 3 = 0x08 to 0x02 and gives 0x0A. A cell left
    // checked from the first mask would show up here as an extra bit. The count of 1 also shows
    // that setting the mask from code does not mark the document.
    shown.toolbar.snapCell(2).click();
    EXPECT_EQ(window.selectedSnapMask(), 0x0AU);
    EXPECT_EQ(shown.changes(), 1);
}

TEST(DocumentToolbar, WindowStateSetsTheControls)
{
    ToolbarWindow shown;
    // The mask 130 is 0x82, so columns 0 and 6 are checked. Of the two flags that follow, the
    // first goes to the line width button and the second to the antialiasing button; they differ
    // so that a swap would be noticed.
    shown.doc.window.setUpDrawWindowControllerWithArray(
        QVariantList{qint64(1), qint64(KRVDrawWindowController::LineWidthStrokeColor), qint64(130),
                     true, false});
    EXPECT_EQ(shown.toolbar.colorPopUpButton().currentData().toULongLong(),
              KRVDrawWindowController::LineWidthStrokeColor);
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(shown.toolbar.snapCell(column).isChecked(), column == 0 || column == 6);
    EXPECT_TRUE(shown.toolbar.isDrawLineButton().isChecked());
    EXPECT_FALSE(shown.toolbar.shouldAntialiasButton().isChecked());
}

TEST(DocumentToolbar, ItemsRunTheirToolsByNameAndOtherTagsDoNothing)
{
    ToolbarWindow shown;
    QStringList requested;
    QObject::connect(&shown.toolbar, &KRVDocumentToolbar::commandRequested,
                     [&requested](const QString& name) { requested.append(name); });
    // These tags lie on either side of the ones that have a tool, and they must pass silently
    // instead of asking for a neighbouring tool.
    shown.toolbar.alignDimStringPosition(0);
    shown.toolbar.alignDimStringPosition(6);
    shown.toolbar.changeFormatter(2);
    shown.toolbar.changeFormatter(-1);
    EXPECT_TRUE(requested.isEmpty());

    shown.toolbar.alignDimStringPosition(3);
    shown.toolbar.changeFormatter(1);
    shown.toolbar.menuFormRepresentation("HatchEdit")->trigger();
    shown.toolbar.menuFormRepresentation("ValuesEdit")->trigger();
    shown.toolbar.menuFormRepresentation("ChangeTextSize")->menu()->actions()[1]->trigger();
    // Compares the whole list, so each of the five calls must ask exactly once and in this order.
    // The names asked for are those of the tools, not the item identifiers: HatchEdit asks for
    // showHatchItemEditPalette.
    EXPECT_EQ(requested, QStringList({"changeStringArrangement", "decreaseDecimalPlace",
                                      "showHatchItemEditPalette", "showValuesInAdvanceEditPalette",
                                      "makeStringsSmaller"}));
}

// Every button of every item shows a drawing named after it (its tool, or the setting it
// switches), not a face of letters. A tool not built yet is disabled: its button neither asks
// for it nor beeps.
TEST(DocumentToolbar, EveryButtonShowsItsDrawingAndToolsNotBuiltAreDisabled)
{
    ToolbarWindow shown;
    const KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    QStringList requested;
    QObject::connect(&shown.toolbar, &KRVDocumentToolbar::commandRequested,
                     [&requested](const QString& name) { requested.append(name); });
    int beeps = 0;
    // Takes over the beep hook so that a beep during the clicks below is counted.
    pf::HookScope<pf::BeepHook, &pf::setBeepHook> countBeeps{[&beeps] { ++beeps; }};
    for (const QString& identifier : KRVDocumentToolbar::itemIdentifiers()) {
        SCOPED_TRACE(identifier.toStdString());
        QWidget* view = shown.toolbar.itemForItemIdentifier(identifier)->defaultWidget();
        const QList<QToolButton*> buttons = view->findChildren<QToolButton*>();
        // The colour mode is chosen in a pop-up of its titles.
        EXPECT_EQ(buttons.isEmpty(), identifier == QStringLiteral("SelectStrokeColor"));
        for (QToolButton* button : buttons) {
            // The object name does double duty: it names the SVG in the bundle's images and is the
            // name looked up among the commands.
            const QString name = button->objectName();
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(
                QFileInfo(pf::Bundle::path(QStringLiteral("images/%1.svg").arg(name))).isFile());
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_FALSE(button->text().isEmpty()) << "named for menus and screen readers";
            // Enabled buttons are not clicked, so a request or a beep counted after the loop can
            // only come from a disabled one.
            if (button->isEnabled())
                continue;
            EXPECT_FALSE(commands.commandFromName(name)) << "a tool that is there is enabled";
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    EXPECT_TRUE(requested.isEmpty());
    EXPECT_EQ(beeps, 0);
    // Tools that are there are enabled.
    for (const char* identifier : {"HatchEdit", "PreferencesEdit"}) {
        SCOPED_TRACE(identifier);
        // The loop would also pass if no tool were registered and all the buttons were disabled.
        // These two items rule that out.
        auto* button = shown.toolbar.itemForItemIdentifier(QLatin1String(identifier))
                           ->defaultWidget()
                           ->findChild<QToolButton*>();
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
    }
}

// Removes the stored choice of items before and after a test, so that the default set applies at
// the start and nothing leaks into the next test. It must be made before the ToolbarWindow, whose
// toolbar takes up the stored choice when it is built.
struct StoredChoice {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    StoredChoice() { defaults.removeObjectForKey(KRVDocumentToolbar::shownItemIdentifiersKey()); }
    ~StoredChoice() { defaults.removeObjectForKey(KRVDocumentToolbar::shownItemIdentifiersKey()); }
};

TEST(DocumentToolbarCustomization, OffersExactlyTheAllowedItemsAndASeparator)
{
    KRVAppDelegate::sharedAppDelegate();
    StoredChoice choice;
    ToolbarWindow shown;
    EXPECT_EQ(shown.toolbar.itemIdentifiersShown(),
              QStringList(
                  {"SelectSnaps", "SelectStrokeColor", "ShouldAntialias", "SelectLineWidthType"}));
    for (const QString& identifier : KRVDocumentToolbar::itemIdentifiers())
        EXPECT_TRUE(shown.toolbar.itemForItemIdentifier(identifier)) << identifier.toStdString();

    shown.toolbar.showToolBarCustomizationPalette();
    KRVToolbarCustomizationDialog* dialog = shown.toolbar.customizationDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(
        dialog->offeredItemIdentifiers(),
        QStringList({"SelectSnaps", "SelectLineWidthType", "SelectStrokeColor", "LineWidthEdit",
                     "DashEdit", "HatchEdit", "FormEdit", "ShowPanelForPrinting", "ChangeTextSize",
                     "ShortCutEdit", "StyleEdit", "ValuesEdit", "PreferencesEdit",
                     "ShouldAntialias", "ShowPredicatePalette", "ShowAttachArrows",
                     "alignDimStringPosition", "ChangeFormatter", "Separator"}));

    // Starts from the four default items and drops the first, SelectSnaps, which leaves
    // SelectStrokeColor, ShouldAntialias and SelectLineWidthType at the front of the expected
    // list.
    dialog->showDefaultSet();
    dialog->chosenList().setCurrentRow(0);
    dialog->removeChosen();
    // Rows count through the offered list checked above, so a change to its order shifts both this
    // 5 and the 18 below.
    dialog->offeredList().setCurrentRow(5); // HatchEdit
    dialog->addOffered();
    dialog->addOffered();                    // shown once only
    dialog->offeredList().setCurrentRow(18); // the separator, as often as wanted
    dialog->addOffered();
    dialog->addOffered();
    dialog->moveChosen(-1);
    dialog->accept();
    const QStringList chosen{"SelectStrokeColor", "ShouldAntialias", "SelectLineWidthType",
                             "HatchEdit",         "Separator",       "Separator"};
    EXPECT_EQ(shown.toolbar.itemIdentifiersShown(), chosen);
    // One action per identifier: actions left over from the earlier set would make the toolbar
    // longer than the choice.
    EXPECT_EQ(shown.toolbar.actions().size(), chosen.size());
    EXPECT_EQ(KRVDocumentToolbar::shownItemIdentifiers(choice.defaults), chosen);

    // A new window shows the stored choice.
    ToolbarWindow next;
    EXPECT_EQ(next.toolbar.itemIdentifiersShown(), chosen);
}

TEST(DocumentToolbarCustomization, StoredChoiceKeepsOnlyAllowedItems)
{
    KRVAppDelegate::sharedAppDelegate();
    StoredChoice choice;
    struct Row {
        const char* name;
        QVariant stored;
        QStringList shown;
    };
    const QStringList defaultSet{"SelectSnaps", "SelectStrokeColor", "ShouldAntialias",
                                 "SelectLineWidthType"};
    // A missing or wrongly typed value falls back to the default set, but a stored empty list is a
    // choice of its own and stays empty. In the mixed list the unknown name and the number drop
    // out, and so does the second DashEdit, which leaves two of five entries.
    const Row rows[] = {
        {"no choice: the default set", QVariant(), defaultSet},
        {"not a list: the default set", QVariant(QStringLiteral("DashEdit")), defaultSet},
        {"unknown names and non-strings are passed over",
         QVariantList{"DashEdit", "rm -rf", qint64(3), "Separator", "DashEdit"},
         {"DashEdit", "Separator"}},
        {"an empty choice is kept", QVariantList{}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        choice.defaults.setObject(row.stored, KRVDocumentToolbar::shownItemIdentifiersKey());
        EXPECT_EQ(KRVDocumentToolbar::shownItemIdentifiers(choice.defaults), row.shown);
    }
}

// A secondary click on the toolbar offers its customization, which runs the registered tool
// by name; the tool opens the dialog of the toolbar of the view it is given.
TEST(DocumentToolbarCustomization, TheToolbarsContextMenuAndTheToolOpenTheDialog)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    StoredChoice choice;
    ToolbarWindow shown;
    QMenu& menu = shown.toolbar.toolbarContextMenu();
    ASSERT_EQ(menu.actions().size(), 1);
    QAction* customize = menu.actions()[0];
    EXPECT_EQ(customize->text(), QStringLiteral("Customize Toolbar…"));
    EXPECT_EQ(KRVCommandNameOfMenuItem(customize),
              QStringLiteral("showToolBarCustomizationPalette"));

    bool opened = false;
    // Queued before the click because the menu runs its own event loop inside sendEvent: the timer
    // fires in that loop, notes that the menu is up and closes it. Without the close, sendEvent
    // would not return.
    QTimer::singleShot(0, &menu, [&] {
        opened = menu.isVisible();
        menu.close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            shown.toolbar.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&shown.toolbar, &click);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(click.isAccepted()) << "the window's own menu of toolbars does not follow";

    QStringList requested;
    QObject::connect(&shown.toolbar, &KRVDocumentToolbar::commandRequested,
                     [&requested](const QString& name) { requested.append(name); });
    customize->trigger();
    EXPECT_EQ(requested, QStringList({"showToolBarCustomizationPalette"}));

    // Looks the tool up by the name the toolbar just sent, so the menu entry and the registered
    // command are checked as one chain. value(0) gives an empty string if nothing was requested,
    // where an index would be out of range.
    const auto tool = delegate.commandManager().commandFromName(requested.value(0));
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->isAction());
    tool->actionCommandWithEvent(nullptr, nullptr);
    EXPECT_FALSE(shown.toolbar.customizationDialog()) << "without a view there is no toolbar";
    // The same tool now gets the document view of the shown tab and finds the window's toolbar
    // through it.
    tool->actionCommandWithEvent(nullptr,
                                 shown.doc.tabs[1]->tabViewItem()->scrollView()->documentView());
    ASSERT_TRUE(shown.toolbar.customizationDialog());
    shown.toolbar.customizationDialog()->reject();
}

} // namespace
