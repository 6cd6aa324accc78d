// The resource list sheets as a user works them: an item added, renamed and taken out again
// once nothing uses it, and its removal refused while something does.

#include "../controls/ResourceListSupport.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "commands/sheets/KRVShowDashItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowHatchItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowLineWidthItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowPartItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowStyleEditPaletteCommand.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVShapeManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPart.h"
#include "ui/controls/KRVDragArrayController.h"
#include "ui/controls/KRVTrashView.h"
#include "ui/panels/KRVDashItemEditNibController.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVSelectManager.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

using resourcelists::ResourceDocument;

namespace {

using Object = pf::ObjectPointer;

// One list sheet: how it opens, its list and buttons, the key of the entries' names (the
// width for line widths, which have none), and what of the document uses an item. A used
// item's removal is refused with an alert, or, for hatches and part items, left to the user's
// answer to a question ("Cancle" keeps it); the last style is kept without a word.
struct Sheet {
    const char* name;
    // Runs the sheet's command on a drawing view, so the sheet opens the way it does from the
    // application and can see the view's selection.
    std::function<void(KRVDrawingView*)> open;
    std::function<KRVEditSheetWindow&()> editor;
    std::function<KRVArrayController&()> list;
    const char* addButton;
    const char* removeButton;
    // A key path from a list entry to its name. It is also used with "selection." in front, to
    // rename the selected entry.
    QString nameKey;
    QVariant newName;
    // Whether the sheet refuses a name that is blank or already taken. It is false for line
    // widths, where the key leads to a number.
    bool uniqueNames;
    // Counts the items of the document's manager, not the rows of the sheet, so it shows whether
    // OK has really stored the change.
    std::function<long(KRVGeneralManager&)> count;
    // The item at the end of the manager's list, which is where an item just added is expected.
    std::function<Object(KRVGeneralManager&)> last;
    // Makes the item used; what it returns takes the use back.
    std::function<std::function<void()>(ResourceDocument&, const Object&)> use;
    bool refusalAlerts;
    // Whether the sheet acts on the selected shapes: the part item sheet makes its new item
    // of them (the hatch sheet's OK would give its hatch to them).
    bool selectsShapes = false;
};

// Makes a new command for each opening, so no state is carried from one use of a sheet to the
// next.
template <class Command> std::function<void(KRVDrawingView*)> opener()
{
    return [](KRVDrawingView* view) {
        Command command;
        command.actionCommandWithEvent(nullptr, view);
    };
}

// A rectangle on the sheet given the item by the setter; taking the use back removes it.
template <class Item>
std::function<std::function<void()>(ResourceDocument&, const Object&)>
drawnWith(void (KRVShape::*set)(std::shared_ptr<Item>))
{
    // The function returned holds the document by reference and must be called while the document
    // still exists. The shape is held by a shared pointer, so it stays valid for its removal.
    return [set](ResourceDocument& doc, const Object& item) -> std::function<void()> {
        const auto shape = doc.rectangle();
        (shape.get()->*set)(std::dynamic_pointer_cast<Item>(item));
        doc.addToSheet({shape});
        return [&doc, shape] { doc.section->shapeManager()->removeShape(shape); };
    };
}

// One row for each resource sheet. The values are matched to the fields of Sheet by position, so a
// field added there has to go at the same place in each row. A row that leaves out the last value
// gets false for it.
std::vector<Sheet> sheets()
{
    return {
        {"line widths", opener<KRVShowLineWidthItemEditPaletteCommand>(),
         []() -> KRVEditSheetWindow& { return sharedLineWidthItemEditNibController(); },
         []() -> KRVArrayController& {
             return sharedLineWidthItemEditNibController().itemsController();
         },
         "addLineWidthButton", "removeLineWidthButton", QStringLiteral("lineWidth"), 0.3, false,
         [](KRVGeneralManager& g) { return long(g.lineWidthManager()->items().size()); },
         [](KRVGeneralManager& g) { return Object(g.lineWidthManager()->items().back()); },
         drawnWith<KRVLineWidthItem>(&KRVShape::setLineWidthItem), true},
        {"dashes", opener<KRVShowDashItemEditPaletteCommand>(),
         []() -> KRVEditSheetWindow& { return sharedDashItemEditNibController(); },
         []() -> KRVArrayController& {
             return sharedDashItemEditNibController().itemsController();
         },
         "addDashButton", "removeDashButton", QStringLiteral("dashItemName"),
         QStringLiteral("fence"), true,
         [](KRVGeneralManager& g) { return long(g.dashManager()->items().size()); },
         [](KRVGeneralManager& g) { return Object(g.dashManager()->items().back()); },
         drawnWith<KRVDashItem>(&KRVShape::setDashItem), true},
        {"hatches", opener<KRVShowHatchItemEditPaletteCommand>(),
         []() -> KRVEditSheetWindow& { return sharedHatchItemEditNibController(); },
         []() -> KRVArrayController& {
             return sharedHatchItemEditNibController().itemsController();
         },
         "addHatchItemButton", "removeHatchItemButton", QStringLiteral("hatchName"),
         QStringLiteral("brick"), true,
         [](KRVGeneralManager& g) { return long(g.hatchManager()->items().size()); },
         [](KRVGeneralManager& g) { return Object(g.hatchManager()->items().back()); },
         drawnWith<KRVHatchItem>(&KRVShape::setHatchItem), true},
        {"styles", opener<KRVShowStyleEditPaletteCommand>(),
         []() -> KRVEditSheetWindow& { return sharedStyleEditNibController(); },
         []() -> KRVArrayController& {
             // The entries of this list are dimensions that carry a style, which is why the name
             // is reached through "dimensionStyle.styleName".
             return sharedStyleEditNibController().dimensionWithStyleController();
         },
         "addStyleButton", "removeStyleButton", QStringLiteral("dimensionStyle.styleName"),
         QStringLiteral("site plan"), true,
         [](KRVGeneralManager& g) { return g.styleManager()->stylesCount(); },
         [](KRVGeneralManager& g) { return Object(g.styleManager()->styles().back()); },
         // Shapes take copies of styles: what a drawing needs is one style at least.
         [](ResourceDocument& doc, const Object& item) -> std::function<void()> {
             const auto styles = doc.general->styleManager();
             const auto all = styles->styles();
             // Leaves the given style as the only one, so that removing it would empty the list.
             // The full list was saved before and is put back by the returned function.
             styles->setStyles({std::dynamic_pointer_cast<KRVDimension>(item)});
             return [styles, all] { styles->setStyles(all); };
         },
         false},
        {"part items", opener<KRVShowPartItemEditPaletteCommand>(),
         []() -> KRVEditSheetWindow& { return sharedPartItemEditNibController(); },
         []() -> KRVArrayController& {
             return sharedPartItemEditNibController().itemsController();
         },
         "add", "remove", QStringLiteral("partName"), QStringLiteral("door"), true,
         [](KRVGeneralManager& g) { return long(g.partItemManager()->items().size()); },
         [](KRVGeneralManager& g) { return Object(g.partItemManager()->items().back()); },
         [](ResourceDocument& doc, const Object& item) -> std::function<void()> {
             auto part = std::make_shared<KRVPart>();
             // The drawn part refers to the part item, and this reference is the use that makes
             // the sheet ask before removing it.
             part->setPartItem(std::dynamic_pointer_cast<KRVPartItem>(item));
             part->makeRealBounds();
             doc.addToSheet({part});
             return [&doc, part] { doc.section->shapeManager()->removeShape(part); };
         },
         true, true},
    };
}

struct ListSheetsTest : ::testing::Test {
    // Must stay the first member: the view and the square below are both made from it, and members
    // are initialised in the order of their declaration.
    ResourceDocument doc;
    KRVDrawingView* view = doc.document->drawWindowController()->currentView();

    std::shared_ptr<KRVShape> square = doc.rectangle();

    ListSheetsTest() { doc.addToSheet({square}); }
    // Presses a button found by its object name. A missing button fails the test, but the
    // assertion leaves only this helper, and the caller runs on.
    static void click(KRVEditSheetWindow& editor, const char* button)
    {
        auto* found = editor.window().findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(found) << button;
        found->click();
    }
    // Selects the entry whose name is the value; false when none has it.
    static bool selectNamed(KRVArrayController& list, const QString& key, const QVariant& value)
    {
        const auto entries = list.arrangedObjects();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->valueForKeyPath(key) == value) {
                list.setSelectionIndex(i);
                return true;
            }
        return false;
    }
    // Looks for the value without touching the selection, unlike selectNamed, so it can be used
    // for checks in between steps.
    static bool listed(KRVArrayController& list, const QString& key, const QVariant& value)
    {
        const auto entries = list.arrangedObjects();
        return std::any_of(entries.begin(), entries.end(), [&](const Object& entry) {
            return entry->valueForKeyPath(key) == value;
        });
    }
};

TEST_F(ListSheetsTest, EachSheetAddsRenamesAndRemovesAnUnusedItemAndKeepsAUsedOne)
{
    // The same document serves all the sheets in turn, so each round has to leave the counts, the
    // drawing and the alert answer as it found them.
    for (const Sheet& sheet : sheets()) {
        SCOPED_TRACE(sheet.name);
        KRVGeneralManager& general = *doc.general;
        KRVEditSheetWindow& editor = sheet.editor();
        KRVArrayController& list = sheet.list();
        const QString selectionKey = QStringLiteral("selection.") + sheet.nameKey;
        // The number of items in the document before this round; the expected counts below are
        // this number or one more.
        const long before = sheet.count(general);
        if (sheet.selectsShapes)
            view->selectManager()->replaceSelectedShapes({square});
        else
            view->selectManager()->clearSelectedShapes();

        sheet.open(view);
        ASSERT_TRUE(editor.isSheetRunning());
        click(editor, sheet.addButton);
        ASSERT_EQ(list.rowCount(), int(before) + 1);
        const Object added = list.selectedObject();
        ASSERT_TRUE(added) << "the new entry is selected";
        if (sheet.uniqueNames) {
            // A name another entry has is refused, and said so; so is none.
            list.setValueForKeyPath(sheet.newName, selectionKey);
            // A second new entry is needed for trying the taken name, because the first one now
            // owns it. Adding it also selects it, so the next two renames apply to it.
            click(editor, sheet.addButton);
            const std::size_t alerts = doc.alerts.size();
            list.setValueForKeyPath(sheet.newName, selectionKey);
            list.setValueForKeyPath(QStringLiteral(" "), selectionKey);
            // One alert for the taken name and one for the blank one. The entry keeps the name it
            // was given when it was added.
            EXPECT_EQ(doc.alerts.size(), alerts + 2);
            EXPECT_NE(list.selectedObject()->valueForKeyPath(sheet.nameKey), sheet.newName);
            // Takes the second entry out again, so that only the named one is left to store. That
            // one is then selected by name, as the removal has changed the selection.
            click(editor, sheet.removeButton);
            ASSERT_EQ(list.rowCount(), int(before) + 1);
            ASSERT_TRUE(selectNamed(list, sheet.nameKey, sheet.newName));
        }
        // For line widths this is the first time the value is set. For the other sheets it gives
        // the entry the name it already has, and the entry must keep it.
        list.setValueForKeyPath(sheet.newName, selectionKey);
        EXPECT_EQ(list.selectedObject(), added);
        editor.buttonAction(true);
        ASSERT_FALSE(editor.isSheetRunning());
        ASSERT_EQ(sheet.count(general), before + 1);
        const Object item = sheet.last(general);
        EXPECT_EQ(item->valueForKeyPath(sheet.nameKey), sheet.newName);

        const std::function<void()> takeBack = sheet.use(doc, item);
        sheet.open(view);
        ASSERT_TRUE(selectNamed(list, sheet.nameKey, sheet.newName));
        const std::size_t alerts = doc.alerts.size();
        // The second button is the answer that keeps the item where the sheet asks a question.
        // Where the sheet only refuses, the answer makes no difference.
        doc.answer = pf::Alert::FirstButtonReturn + 1;
        click(editor, sheet.removeButton);
        EXPECT_EQ(doc.alerts.size(), alerts + (sheet.refusalAlerts ? 1 : 0));
        EXPECT_TRUE(listed(list, sheet.nameKey, sheet.newName)) << "a used item stays";
        editor.buttonAction(true);
        // Comes after the sheet has closed. For styles this order matters: the saved list is put
        // back once OK can no longer write the sheet's own list over it.
        takeBack();
        EXPECT_EQ(sheet.count(general), before + 1);

        sheet.open(view);
        ASSERT_TRUE(selectNamed(list, sheet.nameKey, sheet.newName));
        click(editor, sheet.removeButton);
        // Compares with the number taken before the refused removal, so one further alert would
        // show. The prepared answer is still the one that keeps an item, so a question would also
        // fail the next check.
        EXPECT_EQ(doc.alerts.size(), alerts + (sheet.refusalAlerts ? 1 : 0))
            << "an unused item goes without a question";
        EXPECT_FALSE(listed(list, sheet.nameKey, sheet.newName));
        editor.buttonAction(true);
        EXPECT_EQ(sheet.count(general), before);
        // Back to the first button, so that the next sheet does not start with the answer that
        // refuses.
        doc.answer = pf::Alert::FirstButtonReturn;
    }
}

// The widths and line types of the exchange file's predefined codes stay whatever uses them,
// and keep their names; the ones users add are theirs to rename.
TEST_F(ListSheetsTest, TheStandardWidthsAndLineTypesStay)
{
    auto& widths = sharedLineWidthItemEditNibController();
    opener<KRVShowLineWidthItemEditPaletteCommand>()(view);
    // The entry at index 3 is the 0.35 width, which the alert is expected to name. Nothing in the
    // drawing has to use it for the removal to be refused.
    widths.itemsController().setSelectionIndex(3);
    click(widths, "removeLineWidthButton");
    ASSERT_EQ(doc.alerts.size(), 1u);
    EXPECT_TRUE(doc.alerts.back().informativeText.contains(QStringLiteral("0.35")))
        << doc.alerts.back().informativeText.toStdString();
    widths.buttonAction(true);
    // All nine widths are still there after OK, so the refused removal was not merely hidden in
    // the sheet and stored later.
    EXPECT_EQ(doc.general->lineWidthManager()->items().size(), 9u);

    auto& dashes = sharedDashItemEditNibController();
    opener<KRVShowDashItemEditPaletteCommand>()(view);
    KRVArrayController& list = dashes.itemsController();
    list.setSelectionIndex(0);
    click(dashes, "removeDashButton");
    ASSERT_EQ(doc.alerts.size(), 2u);
    EXPECT_TRUE(doc.alerts.back().informativeText.contains(QStringLiteral("continuous")));
    // Whether a name may be changed is read from the item flags, which are what a table view asks
    // before it opens an editor.
    EXPECT_FALSE(list.flags(list.index(0, 0)) & Qt::ItemIsEditable) << "a standard name stays";
    click(dashes, "addDashButton");
    const auto added = list.selectionIndex();
    ASSERT_TRUE(added);
    EXPECT_TRUE(list.flags(list.index(int(*added), 0)) & Qt::ItemIsEditable);
    dashes.buttonAction(false);
    // The entry added above existed only in the sheet, so the document is back at its 15 line
    // types.
    EXPECT_EQ(doc.general->dashManager()->items().size(), 15u) << "Cancel adds nothing";
}

// Shapes store their line type by the code of its place in the list: the types after a
// removed one move up a place, and must be stored under their new codes to read back as
// themselves.
TEST_F(ListSheetsTest, LineTypesAfterARemovedOneReadBackAsThemselves)
{
    auto& dashes = sharedDashItemEditNibController();
    KRVArrayController& list = dashes.itemsController();
    opener<KRVShowDashItemEditPaletteCommand>()(view);
    // The two new types follow the 15 standard ones: "fence" takes index 15 with code 17, "rail"
    // index 16 with code 18.
    click(dashes, "addDashButton");
    list.setValueForKeyPath(QStringLiteral("fence"), QStringLiteral("selection.dashItemName"));
    click(dashes, "addDashButton");
    list.setValueForKeyPath(QStringLiteral("rail"), QStringLiteral("selection.dashItemName"));
    dashes.buttonAction(true);
    const auto manager = doc.general->dashManager();
    const auto rail = manager->dashItemFromName(QStringLiteral("rail"));
    ASSERT_TRUE(rail);
    EXPECT_EQ(rail->dashCode(), 18);
    const auto shape = doc.rectangle();
    // The shape uses "rail" and not "fence", so "fence" can be removed without an alert while a
    // type in use has to change its code.
    shape->setDashItem(rail);
    doc.addToSheet({shape});

    opener<KRVShowDashItemEditPaletteCommand>()(view);
    ASSERT_TRUE(selectNamed(list, QStringLiteral("dashItemName"), QStringLiteral("fence")));
    click(dashes, "removeDashButton");
    dashes.buttonAction(true);
    EXPECT_TRUE(doc.alerts.empty());
    EXPECT_FALSE(manager->dashItemFromName(QStringLiteral("fence")));
    // The type has moved from index 16 to 15, so its code falls from 18 to 17, the one "fence"
    // had. A shape saved with the old code would no longer find it.
    EXPECT_EQ(rail->dashCode(), 17);

    QString error;
    // Saving and reading into a new document is the real test, because in memory the shape points
    // at the item and does not notice a wrong code.
    const QByteArray data = doc.document->dataOfType(KRVDocument::plistBinaryTypeName(), error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    auto reopened = std::make_shared<KRVDocument>();
    ASSERT_TRUE(reopened->unArchiveFromData(data, error)) << error.toStdString();
    const auto shapes = reopened->generalManager()->sectionManager()->items().front()->shapes();
    // The sheet also holds the fixture's square, so the shape is found by its having a line type
    // and not by its place.
    const auto read = std::find_if(shapes.begin(), shapes.end(),
                                   [](const auto& each) { return bool(each->dashItem()); });
    ASSERT_NE(read, shapes.end());
    EXPECT_EQ((*read)->dashItem()->dashItemName(), QStringLiteral("rail"));
}

} // namespace

namespace {

// The dash sheet's table, its row dragging and its trash, as the user drags rows.
struct DraggedDashRows {
    KRVDashItemEditNibController& sheet = sharedDashItemEditNibController();
    // Any of these pointers is null when its widget is not found, so a test must check all three
    // before it drags anything.
    QTableView* table = sheet.window().findChild<QTableView*>();
    KRVDragArrayController* dragging =
        table ? table->findChild<KRVDragArrayController*>() : nullptr;
    KRVTrashView* trash = sheet.window().findChild<KRVTrashView*>(QStringLiteral("trash"));

    KRVArrayController& list() { return sheet.itemsController(); }
    // The row of the entry with this name, or -1 when there is none. Names are looked up for each
    // drag because rows move.
    int rowNamed(const char* name)
    {
        const auto entries = list().arrangedObjects();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->valueForKeyPath(QStringLiteral("dashItemName")).toString() ==
                QString::fromLatin1(name))
                return int(i);
        return -1;
    }
    QStringList userNames()
    {
        QStringList names;
        const auto entries = list().arrangedObjects();
        // The first 15 entries are the standard line types, so the list starts with the first one
        // the user added.
        for (std::size_t i = 15; i < entries.size(); ++i)
            names << entries[i]->valueForKeyPath(QStringLiteral("dashItemName")).toString();
        return names;
    }
    // Selects the named row, drags it and drops it just above the row: whether it was taken.
    bool dropAbove(const char* name, int row)
    {
        table->selectRow(rowNamed(name));
        // The caller owns the data made for the row. The drop event keeps only a plain pointer to
        // it, so it has to live until the event has been handled.
        const std::unique_ptr<QMimeData> data(dragging->pasteboardWriterForRow(rowNamed(name)));
        // Scrolling comes first, because the rectangle taken next depends on the scroll position.
        table->scrollTo(table->model()->index(row, 0));
        // One pixel below the row's top edge is near enough to the edge to mean the gap above the
        // row and not the row itself.
        const QPoint at = table->visualRect(table->model()->index(row, 0)).topLeft() + QPoint(5, 1);
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // The event is handed straight to the controller's filter, with the viewport as the
        // watched object, so no real drag has to run.
        dragging->eventFilter(table->viewport(), &drop);
        return drop.isAccepted();
    }
    // Drags the named row onto the trash: whether the drop was taken.
    bool dropOnTrash(const char* name)
    {
        const std::unique_ptr<QMimeData> data(dragging->pasteboardWriterForRow(rowNamed(name)));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        // QWidget makes this function protected while QObject has it public, so the cast is what
        // lets the test call it. The virtual call still reaches the trash view.
        static_cast<QObject*>(trash)->event(&enter);
        QDropEvent drop(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(trash)->event(&drop);
        return drop.isAccepted();
    }
};

// The user's line types are reordered by dragging their rows and stored under the codes of
// their new places; the standard ones keep theirs. A used line type dragged to the trash stays,
// with the sheet's reason; an unused one goes.
TEST_F(ListSheetsTest, RowsAreDraggedIntoPlaceOrOntoTheTrash)
{
    auto& dashes = sharedDashItemEditNibController();
    KRVArrayController& list = dashes.itemsController();
    opener<KRVShowDashItemEditPaletteCommand>()(view);
    // The three types take indexes 15, 16 and 17 in this order, with codes 17, 18 and 19.
    for (const char* name : {"fence", "rail", "post"}) {
        click(dashes, "addDashButton");
        list.setValueForKeyPath(QString::fromLatin1(name),
                                QStringLiteral("selection.dashItemName"));
    }
    dashes.buttonAction(true);
    const auto manager = doc.general->dashManager();
    const auto post = manager->dashItemFromName(QStringLiteral("post"));
    ASSERT_TRUE(post);
    // Remembered so that the test can show later that the reordering has left the standard types
    // in place.
    const auto standard = manager->items()[3];

    opener<KRVShowDashItemEditPaletteCommand>()(view);
    DraggedDashRows rows;
    ASSERT_TRUE(rows.table && rows.dragging && rows.trash);
    EXPECT_FALSE(rows.dropAbove("post", 3)) << "into the standard line types";
    // The expression is 14, the row of the last standard type. A drop above it would push that
    // type down among the user's own, so it is refused.
    EXPECT_FALSE(rows.dropAbove("fence", 20 - 6)) << "across the standard line types";
    // Row 15 is the first place open to the user's types. A drop there is allowed and moves "post"
    // in front of "fence" and "rail".
    EXPECT_TRUE(rows.dropAbove("post", 15));
    EXPECT_EQ(rows.userNames(), QStringList({"post", "fence", "rail"}));
    EXPECT_EQ(rows.list().selectedObject(), rows.list().arrangedObjects()[15])
        << "the moved row stays selected";
    dashes.buttonAction(true);
    EXPECT_EQ(manager->indexOfDashItem(post.get()), 15);
    // The codes follow the new places: "post" goes from 19 to 17, and "rail", pushed down to index
    // 17, goes from 18 to 19.
    EXPECT_EQ(post->dashCode(), 17);
    EXPECT_EQ(manager->items()[3], standard);
    EXPECT_EQ(manager->dashItemFromName(QStringLiteral("rail"))->dashCode(), 19);

    const auto shape = doc.rectangle();
    // Puts "rail" in use, while "fence" stays unused, so one drag to the trash must be refused and
    // the other taken.
    shape->setDashItem(manager->dashItemFromName(QStringLiteral("rail")));
    doc.addToSheet({shape});
    opener<KRVShowDashItemEditPaletteCommand>()(view);
    DraggedDashRows again;
    const std::size_t alerts = doc.alerts.size();
    EXPECT_FALSE(again.dropOnTrash("rail"));
    ASSERT_EQ(doc.alerts.size(), alerts + 1);
    EXPECT_TRUE(doc.alerts.back().informativeText.contains(QStringLiteral("rail")))
        << doc.alerts.back().informativeText.toStdString();
    EXPECT_TRUE(again.dropOnTrash("fence"));
    EXPECT_EQ(again.userNames(), QStringList({"post", "rail"}));
    dashes.buttonAction(true);
    EXPECT_FALSE(manager->dashItemFromName(QStringLiteral("fence")));
    EXPECT_TRUE(manager->dashItemFromName(QStringLiteral("rail")));
}

} // namespace

namespace {

// The hatch sheet shows its list in name order and edits the document's own list: a dragged
// row does not move there, but the trash removes an unused hatch as Remove does.
TEST_F(ListSheetsTest, TheHatchListKeepsItsOrderAndItsTrashRemovesAnUnusedHatch)
{
    auto& hatches = sharedHatchItemEditNibController();
    KRVArrayController& list = hatches.itemsController();
    const auto manager = doc.general->hatchManager();
    opener<KRVShowHatchItemEditPaletteCommand>()(view);
    // Each click adds a hatch to the document's own list at once, without OK. If the sheet worked
    // on a copy, the manager's count would not grow and this loop would not end.
    while (manager->items().size() < 3)
        click(hatches, "addHatchItemButton");
    // A copy of the list as it is now, compared after the refused move and used again for the
    // expected count after the removal.
    const auto order = manager->items();
    EXPECT_FALSE(list.moveRow(QModelIndex(), 0, QModelIndex(), 2));
    EXPECT_EQ(manager->items(), order);

    auto* table = hatches.window().findChild<QTableView*>(QStringLiteral("hatchItemsTable"));
    ASSERT_TRUE(table);
    auto* dragging = table->findChild<KRVDragArrayController*>();
    auto* trash = hatches.window().findChild<KRVTrashView*>(QStringLiteral("trash"));
    ASSERT_TRUE(dragging && trash);
    // Holding the entry keeps it alive after its removal, so its address can still be looked up in
    // the manager below.
    const auto gone = list.arrangedObjects()[0];
    const std::unique_ptr<QMimeData> data(dragging->pasteboardWriterForRow(0));
    QDropEvent drop(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(trash)->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    // The count falls while the sheet is still open, since the removal acts directly on the
    // document's list.
    EXPECT_EQ(manager->items().size(), order.size() - 1);
    EXPECT_EQ(manager->indexOfHatchItem(dynamic_cast<KRVHatchItem*>(gone.get())), KRVNotFound);
    hatches.buttonAction(false);
}

} // namespace
