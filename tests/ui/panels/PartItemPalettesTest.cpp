#include "../controls/ResourceListSupport.h"

#include "app/KRVImporter.h"
#include "platform/FilePanel.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVPartCreatePaletteController.h"
#include "ui/panels/KRVPartItemCreatePaletteController.h"
#include "ui/panels/KRVPartItemImportPaletteController.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QTableView>
#include <QTemporaryDir>

#include <QTest>

#include <gtest/gtest.h>

using resourcelists::addItem;
using resourcelists::partOf;
using resourcelists::ResourceDocument;

namespace {

KRVPartCreatePaletteController& partList()
{
    return KRVPartCreatePaletteController::sharedPartCreatePaletteController();
}

QStringList itemNames(const KRVGeneralManager& general)
{
    QStringList names;
    for (const auto& item : general.partItemManager()->items())
        names << item->partName();
    return names;
}

QStringList arrangedNames(KRVArrayController& list)
{
    QStringList names;
    for (const auto& entry : list.arrangedObjects())
        names << std::dynamic_pointer_cast<KRVPartItem>(entry)->partName();
    return names;
}

// The document's part items shown in the part list, for as long as the fixture lives.
struct PartListTest : ::testing::Test {
    ResourceDocument doc;

    PartListTest() { doc.general->partItemManager()->items().clear(); }
    ~PartListTest() override
    {
        partList().setContentObject(nullptr);
        partList().setItemOrder(0);
    }
    void show() { partList().setContentObject(doc.general->partItemManager()); }
};

TEST_F(PartListTest, DeletingIsRefusedWhileASheetPlacesTheItemAtAnyDepth)
{
    const struct {
        const char* name;
        // Places what uses "door" (or nothing) and answers whether the deletion is refused.
        std::function<bool(ResourceDocument&, const std::shared_ptr<KRVPartItem>& door)> setUp;
    } rows[] = {
        {"unused", [](ResourceDocument&, const auto&) { return false; }},
        {"a part on the sheet",
         [](ResourceDocument& doc, const auto& door) {
             doc.addToSheet({partOf(door)});
             return true;
         }},
        {"a part two groups deep",
         [](ResourceDocument& doc, const auto& door) {
             auto inner = std::make_shared<KRVGroup>();
             inner->addChild(partOf(door));
             auto outer = std::make_shared<KRVGroup>();
             outer->addChild(inner);
             doc.addToSheet({outer});
             return true;
         }},
        {"inside another item that a sheet places",
         [](ResourceDocument& doc, const auto& door) {
             doc.addToSheet({partOf(addItem(doc, QStringLiteral("wall"), {partOf(door)}))});
             return true;
         }},
        {"inside another item placed nowhere",
         [](ResourceDocument& doc, const auto& door) {
             addItem(doc, QStringLiteral("wall"), {partOf(door)});
             return false;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResourceDocument doc;
        doc.general->partItemManager()->items().clear();
        const auto door = addItem(doc, QStringLiteral("door"));
        const bool refused = row.setUp(doc, door);
        partList().setContentObject(doc.general->partItemManager());
        partList().itemsController().setSelectedObject(door);
        partList().deleteAction();
        partList().setContentObject(nullptr);

        ASSERT_EQ(doc.alerts.size(), refused ? 2U : 1U);
        EXPECT_EQ(doc.alerts[0].messageText, "Do you want to remove 'door' partItem ?");
        const bool kept = doc.general->partItemManager()->partItemFromName("door") != nullptr;
        EXPECT_EQ(kept, refused);
        if (refused) {
            EXPECT_EQ(doc.alerts[1].messageText, "This partItem door cann't be removed!");
            EXPECT_EQ(doc.alerts[1].informativeText, "Because it is used by some blocks.");
        }
    }
}

TEST_F(PartListTest, APartInsideAGroupKeepsItsItemThroughSaveAndReopen)
{
    const auto door = addItem(doc, QStringLiteral("door"));
    auto group = std::make_shared<KRVGroup>();
    group->addChild(partOf(door));
    doc.addToSheet({group});
    show();
    partList().itemsController().setSelectedObject(door);
    partList().deleteAction();
    partList().setContentObject(nullptr);

    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.vexo"));
    QString error;
    ASSERT_TRUE(doc.document->saveToFile(saved, KRVDocument::plistBinaryTypeName(), error))
        << error.toStdString();
    const auto reopened = KRVImporter().generalManagerFromURL(saved, QStringLiteral("vexo"), error);
    ASSERT_TRUE(reopened) << error.toStdString();
    const auto shapes = reopened->sectionManager()->items().front()->shapes();
    ASSERT_EQ(shapes.size(), 1U);
    const auto* reread = dynamic_cast<const KRVGroup*>(shapes.front().get());
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->children().size(), 1U);
    const auto* part = dynamic_cast<const KRVPart*>(reread->children().front().get());
    ASSERT_TRUE(part);
    ASSERT_TRUE(part->partItem());
    EXPECT_EQ(part->partItem()->partName(), "door");
    EXPECT_EQ(part->partItem()->shapes().size(), 1U);
}

TEST_F(PartListTest, DeletingTakesAtMostTheFirstChosenItemAndOnlyAfterOK)
{
    for (const char* name : {"a", "b", "c"})
        addItem(doc, QString::fromLatin1(name));
    show();
    partList().itemsController().setSelectionIndexes({1, 2});
    doc.answer = pf::Alert::FirstButtonReturn + 1; // CANCEL
    partList().deleteAction();
    EXPECT_EQ(itemNames(*doc.general), QStringList({"a", "b", "c"}));

    doc.answer = pf::Alert::FirstButtonReturn;
    partList().deleteAction();
    EXPECT_EQ(itemNames(*doc.general), QStringList({"a", "c"}));
    EXPECT_TRUE(doc.document->isDocumentEdited());

    partList().itemsController().clearSelection();
    partList().deleteAction();
    EXPECT_EQ(itemNames(*doc.general), QStringList({"a", "c"}));
    EXPECT_EQ(doc.alerts.size(), 2U) << "no question without a chosen item";
}

TEST_F(PartListTest, SortingIgnoresCaseAndTheSecondOrderIsTheReverse)
{
    for (const char* name : {"b", "A", "C", "a"})
        addItem(doc, QString::fromLatin1(name));
    show();
    const auto lowered = [] {
        return arrangedNames(partList().itemsController()).join(' ').toLower();
    };
    EXPECT_EQ(lowered(), "a a b c") << "A and a stand together";
    partList().setItemOrder(1);
    EXPECT_EQ(lowered(), "c b a a");
}

TEST_F(PartListTest, TheRowChosenLastIsChosenAgainNextTime)
{
    for (const char* name : {"a", "b", "c"})
        addItem(doc, QString::fromLatin1(name));
    std::vector<long> codes;
    KRVModalPaletteController::ModalRunnerScope runner{[&](KRVModalPaletteController&) {
        if (codes.empty()) {
            partList().itemsController().setSelectionIndexes({2});
            partList().buttonAction(false);
        } else {
            codes.push_back(long(*partList().itemsController().selectionIndex()));
            partList().itemsController().clearSelection();
            partList().buttonAction(true);
        }
    }};
    show();
    codes.push_back(partList().runModal());
    partList().setContentObject(nullptr);
    show();
    codes.push_back(partList().runModal());
    EXPECT_EQ(codes, (std::vector<long>{-1, 2, 1}));
    EXPECT_EQ(partList().selectedIndex(), 0U) << "nothing chosen counts as the first row";
}

// Part items a to c saved in a drawing of their own, where "a" places "b" and "c" places "b"
// and "x"; the document already has its own "x".
struct PartImportTest : PartListTest {
    QTemporaryDir folder;
    QString sourcePath = folder.filePath(QStringLiteral("source.vexo"));
    std::shared_ptr<KRVPartItem> ownX;
    pf::FilePanelPresenterScope panel{[this](const pf::FilePanel&) { return sourcePath; }};
    std::vector<std::size_t> rows;
    int runs = 0;
    KRVImportListRunnerScope runner{[this](KRVResourceImportPaletteController& list) {
        ++runs;
        list.itemsController().setSelectionIndexes(rows);
        return 1;
    }};

    PartImportTest()
    {
        {
            ResourceDocument source;
            source.general->partItemManager()->items().clear();
            const auto b = addItem(source, QStringLiteral("b"));
            const auto x = addItem(source, QStringLiteral("x"));
            addItem(source, QStringLiteral("a"), {partOf(b)});
            addItem(source, QStringLiteral("c"), {partOf(b), partOf(x)});
            QString error;
            EXPECT_TRUE(
                source.document->saveToFile(sourcePath, KRVDocument::plistBinaryTypeName(), error))
                << error.toStdString();
        }
        ownX = addItem(doc, QStringLiteral("x"));
        show();
    }
};

TEST_F(PartImportTest, NothingChosenImportsNothing)
{
    rows = {};
    partList().importAction();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(itemNames(*doc.general), QStringList({"x"}));
    EXPECT_FALSE(
        KRVPartItemImportPaletteController::sharedPartItemImportPaletteController().importManager())
        << "the list lets the other drawing go";
}

TEST_F(PartImportTest, NestedItemsComeOnceAndANameTheDocumentHasKeepsItsItem)
{
    rows = {0, 2}; // a and c
    partList().importAction();
    EXPECT_EQ(itemNames(*doc.general), QStringList({"x", "b", "a", "c"}));
    EXPECT_TRUE(doc.alerts.empty());
    const auto parts = doc.general->partItemManager();
    const auto b = parts->partItemFromName("b");
    for (const char* name : {"a", "c"}) {
        SCOPED_TRACE(name);
        const auto item = parts->partItemFromName(QString::fromLatin1(name));
        EXPECT_EQ(item->manager(), parts);
        const auto* nested = dynamic_cast<const KRVPart*>(item->shapes()[1].get());
        ASSERT_TRUE(nested);
        EXPECT_EQ(nested->partItem(), b);
    }
    const auto* placedX =
        dynamic_cast<const KRVPart*>(parts->partItemFromName("c")->shapes()[2].get());
    ASSERT_TRUE(placedX);
    EXPECT_EQ(placedX->partItem(), ownX);
    EXPECT_EQ(arrangedNames(partList().itemsController()), QStringList({"a", "b", "c", "x"}))
        << "the list shows the nested item too";
}

TEST_F(PartImportTest, AClashIsAskedAndOKLeavesOnlyTheCopyWhichItsPartsTake)
{
    const auto placed = partOf(ownX);
    auto group = std::make_shared<KRVGroup>();
    group->addChild(placed);
    doc.addToSheet({group});
    rows = {3}; // x
    for (const int answer : {pf::Alert::FirstButtonReturn + 1, pf::Alert::FirstButtonReturn}) {
        doc.answer = answer;
        partList().importAction();
    }
    ASSERT_EQ(doc.alerts.size(), 2U);
    EXPECT_EQ(doc.alerts[0].informativeText,
              "this name x is already contained \n do you change these items");
    EXPECT_EQ(itemNames(*doc.general), QStringList({"x"}));
    const auto copy = doc.general->partItemManager()->items().front();
    EXPECT_NE(copy, ownX);
    EXPECT_EQ(placed->partItem(), copy) << "a part would keep an item the list no longer has";
}

// Regression: after a part item was replaced by an import of the same name, the sheet went on
// showing the old definition where the new one does not reach until the view was zoomed.
TEST_F(PartListTest, AReplacedItemsPlacementsShowTheNewDefinitionAtOnce)
{
    QTemporaryDir folder;
    const QString sourcePath = folder.filePath(QStringLiteral("small.vexo"));
    {
        // "x" there is a 4 mm square, where the document's "x" is a 10 mm one.
        ResourceDocument source;
        const auto parts = source.general->partItemManager();
        parts->items().clear();
        auto item = std::make_shared<KRVPartItem>();
        item->setPartName(QStringLiteral("x"));
        item->setManager(parts);
        auto square = std::make_shared<KRVRectangle>();
        source.general->setCurrentAttribute(*square);
        square->setRectangle({{0, 0, 0}, {4, 4}});
        item->addShape(square);
        parts->addPartItem(item);
        QString error;
        ASSERT_TRUE(
            source.document->saveToFile(sourcePath, KRVDocument::plistBinaryTypeName(), error))
            << error.toStdString();
    }
    KRVGraphicView* view = nullptr;
    pf::FilePanelPresenterScope panel{[&](const pf::FilePanel&) { return sourcePath; }};
    KRVImportListRunnerScope runner{[&](KRVResourceImportPaletteController& list) {
        // The window is drawn again while the list is up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->sheetDirtyRegion().isEmpty(); }, 10'000));
        list.itemsController().setSelectionIndexes({0});
        return 1;
    }};
    const auto ownX = addItem(doc, QStringLiteral("x"));
    // Drawn as a shape of a drawing read from a file is.
    const std::shared_ptr<KRVShape>& ownSquare = ownX->shapes().front();
    doc.general->setCurrentAttribute(*ownSquare);
    ownSquare->setVisible(true);
    ownSquare->setIsChild(true);
    ownSquare->makeRealBounds();
    // Placed as a drawing read from a file places them: the bounds made once, on the sheet.
    const auto placedAt = [&](double x, double y) {
        auto part = std::make_shared<KRVPart>();
        part->setPartItem(ownX);
        part->setPosition_x(x);
        part->setPosition_y(y);
        return part;
    };
    const auto alone = placedAt(20, 20);
    const auto grouped = placedAt(60, 20);
    auto group = std::make_shared<KRVGroup>();
    group->addChild(grouped);
    // On the first drawing sheet, whose view keeps its picture between draws.
    const auto sheet = doc.general->sectionManager()->items().at(1);
    const std::vector<std::shared_ptr<KRVShape>> placed{alone, group};
    for (const std::shared_ptr<KRVShape>& shape : placed) {
        shape->setSectionItem(sheet);
        shape->setLayerItem(doc.general->layerManager()->currentLayerItem());
        shape->makeRealBounds();
    }
    sheet->addShapes(placed);

    KRVDrawWindowController& window = *doc.document->drawWindowController();
    window.sectionTabView().selectTabViewItem(sheet->tabViewItem());
    window.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window()));
    view = dynamic_cast<KRVGraphicView*>(sheet->tabViewItem()->graphicView());
    ASSERT_TRUE(view);
    view->vsibleRectFitToRect(sheet->convertRectToDisplayFromInner({{0, 0, 0}, {100, 50}}));
    // The sheet drawn at the new zoom, which the picture of the old one stands for until then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->showsScaledSheet(); }, 10'000));
    const QImage before = view->grab().toImage();

    show();
    partList().importAction();
    ASSERT_EQ(doc.alerts.size(), 1U) << "the clash is asked";
    const auto copy = doc.general->partItemManager()->partItemFromName(QStringLiteral("x"));
    ASSERT_NE(copy, ownX);
    for (const auto* part : {alone.get(), grouped.get()}) {
        EXPECT_EQ(part->partItem(), copy);
        EXPECT_EQ(part->realBounds().size.width, 4.0);
    }
    EXPECT_EQ(group->realBounds(), grouped->realBounds());

    const QImage shown = view->grab().toImage();
    view->setNeedsDisplay();
    const QImage drawnAnew = view->grab().toImage();
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, drawnAnew) << "the sheet as the model now draws it";
}

TEST(PartItemNameEntry, ANameIsFreeWhenNoItemHasExactlyIt)
{
    ResourceDocument doc;
    const auto parts = doc.general->partItemManager();
    parts->items().clear();
    addItem(doc, QStringLiteral("Door"));
    auto& entry = KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController();
    const struct {
        const char* name;
        bool withManager;
        QString title;
        bool free;
    } rows[] = {
        {"no manager refuses every name", false, QStringLiteral("new"), false},
        {"a new name", true, QStringLiteral("new"), true},
        {"the empty name no item has", true, QString(), true},
        {"the same name", true, QStringLiteral("Door"), false},
        {"case counts", true, QStringLiteral("door"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        entry.setManager(row.withManager ? parts : nullptr);
        EXPECT_EQ(entry.checkTheTitle(row.title), row.free);
    }
    entry.setManager(nullptr);
}

TEST(PartItemNameEntry, ANameInUseIsToldAndTheEntryStaysUp)
{
    ResourceDocument doc;
    const auto parts = doc.general->partItemManager();
    parts->items().clear();
    addItem(doc, QStringLiteral("door"));
    auto& entry = KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController();
    bool stayedUp = false;
    KRVModalPaletteController::ModalRunnerScope runner{[&](KRVModalPaletteController&) {
        entry.titleField().setText(QStringLiteral("door"));
        entry.buttonAction(true);
        stayedUp = entry.isRunning();
        entry.titleField().setText(QStringLiteral("window"));
        entry.buttonAction(true);
    }};
    entry.setManager(parts);
    EXPECT_EQ(entry.runModal(), 1);
    entry.setManager(nullptr);
    EXPECT_TRUE(stayedUp);
    ASSERT_EQ(doc.alerts.size(), 1U);
    EXPECT_EQ(doc.alerts[0].informativeText, "this name is already used");
    EXPECT_EQ(entry.title(), "window") << "the text typed counts without leaving the field";
}

// Regression: opened again, the entry held the last name, and what was typed went after it
// ("TreeTree"). The last name comes selected, so that what is typed replaces it.
TEST(PartItemNameEntry, ANameTypedIntoTheEntryOpenedAgainReplacesTheLastOne)
{
    ResourceDocument doc;
    auto& entry = KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController();
    KRVModalPaletteController::ModalRunnerScope runner{[&](KRVModalPaletteController&) {
        QTest::keyClicks(&entry.titleField(), QStringLiteral("Tree"));
        entry.okButton().click();
    }};
    for (const char* run : {"first", "opened again"}) {
        SCOPED_TRACE(run);
        entry.setManager(doc.general->partItemManager());
        EXPECT_EQ(entry.runModal(), KRVPartItemCreatePaletteController::okCode);
        entry.setManager(nullptr);
        EXPECT_EQ(entry.title(), QStringLiteral("Tree"));
    }
}

// Escape in the name field ended nothing: only the Cancel button did. It cancels as that
// button does, the name typed left unused.
TEST(PartItemNameEntry, EscapeCancelsTheEntry)
{
    ResourceDocument doc;
    auto& entry = KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController();
    bool typedIntoTheField = false;
    KRVModalPaletteController::ModalRunnerScope runner{[&](KRVModalPaletteController&) {
        entry.titleField().clear();
        QTest::keyClicks(&entry.titleField(), QStringLiteral("door"));
        typedIntoTheField = entry.titleField().text() == QStringLiteral("door");
        QTest::keyClick(&entry.titleField(), Qt::Key_Escape);
    }};
    entry.setManager(doc.general->partItemManager());
    EXPECT_EQ(entry.runModal(), KRVPartItemCreatePaletteController::cancelCode);
    entry.setManager(nullptr);
    EXPECT_TRUE(typedIntoTheField);
    EXPECT_FALSE(entry.window().isVisible());
    EXPECT_TRUE(doc.alerts.empty());
}

TEST(PartItemSheet, RemovingFollowsTheListRulesAndNothingCanBeDraggedOut)
{
    ResourceDocument doc;
    doc.general->partItemManager()->items().clear();
    const auto door = addItem(doc, QStringLiteral("door"));
    addItem(doc, QStringLiteral("wall"));
    doc.addToSheet({partOf(door)});
    auto& editor = sharedPartItemEditNibController();
    editor.setContentObject(doc.general->partItemManager());
    EXPECT_FALSE(editor.collectionView().dragEnabled());
    editor.itemsController().setSelectedObject(door);
    EXPECT_FALSE(editor.partImageView().pixmap().isNull()) << "the chosen item's preview shows";
    editor.removeButton().click();
    editor.setContentObject(nullptr);
    // The list's rule: the parts placing it go with it, after a question.
    EXPECT_EQ(itemNames(*doc.general), QStringList({"wall"}));
    EXPECT_EQ(doc.alerts.size(), 1U);
    EXPECT_TRUE(doc.section->shapes().empty());
}

} // namespace

// The figures of an SXF drawing are part items too: the open panel offers both forms and the
// chosen figure comes with its shapes.
TEST_F(PartListTest, PartItemsComeFromAnSxfDrawing)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("structure.sfc"));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(TRALM_SOURCE_DIR "/tests/exchange/sxf/fixtures/roundtrip_drawing.sfc"),
        source));
    QString filters;
    pf::FilePanelPresenterScope panel{[&](const pf::FilePanel& shown) {
        filters = shown.nameFilters;
        return source;
    }};
    KRVImportListRunnerScope runner{[](KRVResourceImportPaletteController& list) {
        const auto names = arrangedNames(list.itemsController());
        list.itemsController().setSelectionIndexes(
            {std::size_t(names.indexOf(QStringLiteral("BOLT")))});
        return 1;
    }};
    show();
    partList().importAction();
    for (const char* type : {"*.vexo", "*.sfc", "*.SFC", "*.p21", "*.P21"})
        EXPECT_TRUE(filters.contains(QLatin1String(type))) << type;
    EXPECT_EQ(itemNames(*doc.general), QStringList({"BOLT"}));
    const auto bolt = doc.general->partItemManager()->partItemFromName(QStringLiteral("BOLT"));
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->shapes().size(), 2u) << "the circle and the chain line";
    EXPECT_TRUE(doc.alerts.empty());
}
