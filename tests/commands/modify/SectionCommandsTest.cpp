#include "../core/CommandTestSupport.h"

#include "commands/modify/KRVCreateSectionItemCommand.h"
#include "commands/modify/KRVRemoveSectionItemCommand.h"
#include "platform/StringTable.h"
#include "resources/KRVLayoutSectionItem.h"
#include "view/KRVSectionTabView.h"

#include <gtest/gtest.h>

using commandtest::BeepCounter;
using commandtest::ViewDocument;

namespace {

TEST(CreateSectionItem, NewNameIsTheFirstFreeUntitled)
{
    struct Row {
        const char* name;
        QStringList taken;
        QString expected;
    };
    const Row rows[] = {
        {"untitled and untitled-1 taken", {"untitled", "untitled-1"}, "untitled-2"},
        {"only untitled-1 taken", {"untitled-1"}, "untitled"},
        {"a gap is filled first", {"untitled", "untitled-2"}, "untitled-1"},
        {"names compare exactly", {"Untitled", "untitled "}, "untitled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto sections = std::make_shared<KRVSectionManager>();
        for (const QString& name : row.taken) {
            auto section = KRVSectionItem::make();
            section->setSectionName(name);
            sections->addSectionItem(section);
        }
        EXPECT_EQ(KRVCreateSectionItemCommand::newSectionName(*sections), row.expected);
    }
}

std::vector<QString> namesOf(const std::vector<std::shared_ptr<KRVSectionItem>>& sections)
{
    std::vector<QString> names;
    for (const auto& section : sections)
        names.push_back(section->sectionName());
    return names;
}

std::vector<QString> tabLabels(const KRVSectionTabView& tabs)
{
    std::vector<QString> labels;
    for (const auto& tab : tabs.tabViewItems())
        labels.push_back(tab->sectionItem()->sectionName());
    return labels;
}

// Adding a sheet once left the document unmarked (a new sheet took the name a fresh one has),
// so quitting closed it without asking and the sheet was lost.
TEST(CreateSectionItem, AddsANamedSectionWithItsTabAsOneUndoableChange)
{
    ViewDocument doc;
    doc.section->setSectionName(QStringLiteral("plan"));
    KRVSectionTabView& tabs = doc.window.sectionTabView();
    tabs.addTabViewItem(doc.section->tabViewItem());
    tabs.selectTabViewItemAtIndex(0);
    doc.undo().removeAllActions();
    doc.document->updateChangeCount(pf::UndoManager::Change::Cleared);
    KRVCreateSectionItemCommand command;
    command.actionCommandWithEvent(nullptr, &doc.view);
    ASSERT_EQ(doc.sections->items().size(), 2U);
    const auto added = doc.sections->items()[1];
    EXPECT_EQ(added->sectionName(), QStringLiteral("untitled"));
    EXPECT_EQ(added->manager(), doc.sections);
    EXPECT_EQ(tabs.numberOfTabViewItems(), 2);
    EXPECT_EQ(tabs.tabViewItems()[1], added->tabViewItem());
    EXPECT_EQ(tabs.selectedTabViewItem(), added->tabViewItem()) << "the new sheet is shown";
    EXPECT_TRUE(doc.document->isDocumentEdited());
    ASSERT_TRUE(doc.undo().canUndo());
    EXPECT_EQ(doc.undo().undoActionName(), QStringLiteral("Add Section"));

    // The user goes back to the first sheet before undoing: redo shows the added one again.
    tabs.selectTabViewItemAtIndex(0);
    doc.undo().undo();
    EXPECT_EQ(namesOf(doc.sections->items()), std::vector<QString>{"plan"});
    EXPECT_EQ(tabLabels(tabs), std::vector<QString>{"plan"});
    EXPECT_EQ(tabs.selectedTabViewItem(), doc.section->tabViewItem());
    EXPECT_FALSE(doc.document->isDocumentEdited());

    doc.undo().redo();
    EXPECT_EQ(namesOf(doc.sections->items()), (std::vector<QString>{"plan", "untitled"}));
    EXPECT_EQ(tabLabels(tabs), (std::vector<QString>{"plan", "untitled"}));
    EXPECT_EQ(doc.sections->items()[1], added);
    EXPECT_EQ(tabs.selectedTabViewItem(), added->tabViewItem());
    EXPECT_TRUE(doc.document->isDocumentEdited());
}

struct RemovalDocument : ViewDocument {
    KRVRemoveSectionItemCommand command;
    std::shared_ptr<KRVSectionItem> layout = KRVLayoutSectionItem::makeWithSectionManager(sections);
    std::vector<pf::Alert> asked;
    int answer = pf::Alert::FirstButtonReturn;
    pf::AlertPresenterScope presenter{[this](const pf::Alert& alert) {
        asked.push_back(alert);
        return answer;
    }};

    std::shared_ptr<KRVSectionItem> detail = KRVSectionItem::makeWithSectionManager(sections);

    // The sheets layout, plan and detail, with their tabs in that order.
    RemovalDocument()
    {
        section->setSectionName(QStringLiteral("plan"));
        layout->setSectionName(QStringLiteral("layout"));
        detail->setSectionName(QStringLiteral("detail"));
        sections->insertSectionItem(layout, 0);
        sections->addSectionItem(detail);
        for (const auto& sheet : sections->items())
            window.sectionTabView().addTabViewItem(sheet->tabViewItem());
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }
    void runOnTab(long index)
    {
        window.sectionTabView().selectTabViewItemAtIndex(index);
        command.actionCommandWithEvent(nullptr, &view);
    }
};

TEST(RemoveSectionItem, AsksByNameAndRemovesOnlyAfterOk)
{
    RemovalDocument doc;
    doc.answer = pf::Alert::FirstButtonReturn + 1;
    doc.runOnTab(1);
    ASSERT_EQ(doc.asked.size(), 1U);
    EXPECT_TRUE(doc.asked[0].messageText.contains(QStringLiteral("plan")));
    EXPECT_EQ(doc.asked[0].buttons, QStringList({"OK", "CANCEL"}));
    EXPECT_EQ(doc.sections->items().size(), 3U);
    EXPECT_EQ(doc.window.sectionTabView().numberOfTabViewItems(), 3);
    EXPECT_FALSE(doc.document->isDocumentEdited());
    EXPECT_FALSE(doc.undo().canUndo());

    doc.answer = pf::Alert::FirstButtonReturn;
    doc.runOnTab(1);
    EXPECT_EQ(namesOf(doc.sections->items()), (std::vector<QString>{"layout", "detail"}));
    EXPECT_EQ(tabLabels(doc.window.sectionTabView()), (std::vector<QString>{"layout", "detail"}));
    EXPECT_EQ(doc.window.currentTabViewItem(), doc.detail->tabViewItem())
        << "the tab that took its place";
    EXPECT_TRUE(doc.document->isDocumentEdited());
}

// Removing a sheet could not be undone: the sheet and its shapes were lost for good.
TEST(RemoveSectionItem, UndoPutsTheSectionAndItsTabBackInPlace)
{
    RemovalDocument doc;
    const auto shape = RectShape::make({{0, 0, 0}, {10, 10}}, doc.layers[0]);
    doc.section->addShapes({shape});
    doc.sections->replaceSelectedSections({doc.section, doc.detail});
    doc.undo().removeAllActions();
    doc.document->updateChangeCount(pf::UndoManager::Change::Cleared);
    doc.runOnTab(1);
    ASSERT_EQ(doc.sections->items().size(), 2U);
    EXPECT_EQ(doc.sections->selectedSections(),
              std::vector<std::shared_ptr<KRVSectionItem>>{doc.detail})
        << "a sheet that is gone is no longer selected on the layout sheet";
    ASSERT_TRUE(doc.undo().canUndo());
    EXPECT_EQ(doc.undo().undoActionName(), QStringLiteral("Remove Section"));

    const std::vector<QString> all{"layout", "plan", "detail"};
    doc.undo().undo();
    EXPECT_EQ(namesOf(doc.sections->items()), all);
    EXPECT_EQ(tabLabels(doc.window.sectionTabView()), all);
    EXPECT_EQ(doc.window.currentTabViewItem(), doc.section->tabViewItem());
    EXPECT_EQ(doc.section->shapes(), std::vector<std::shared_ptr<KRVShape>>{shape});
    EXPECT_FALSE(doc.document->isDocumentEdited());

    doc.undo().redo();
    EXPECT_EQ(namesOf(doc.sections->items()), (std::vector<QString>{"layout", "detail"}));
    EXPECT_EQ(tabLabels(doc.window.sectionTabView()), (std::vector<QString>{"layout", "detail"}));
    EXPECT_TRUE(doc.document->isDocumentEdited());
}

// The added sheet's tab stayed hidden behind the shown one, so the "remove" that followed
// took away the sheet the user had been drawing on.
TEST(RemoveSectionItem, RemoveRightAfterAddRemovesTheNewSheet)
{
    RemovalDocument doc;
    doc.window.sectionTabView().selectTabViewItemAtIndex(1);
    KRVCreateSectionItemCommand add;
    add.actionCommandWithEvent(nullptr, &doc.view);
    doc.command.actionCommandWithEvent(nullptr, &doc.view);
    ASSERT_EQ(doc.asked.size(), 1U);
    EXPECT_TRUE(doc.asked[0].messageText.contains(QStringLiteral("untitled")));
    const std::vector<QString> before{"layout", "plan", "detail"};
    EXPECT_EQ(namesOf(doc.sections->items()), before);
    EXPECT_EQ(tabLabels(doc.window.sectionTabView()), before);
}

TEST(RemoveSectionItem, LayoutSheetStaysAndNoTabBeeps)
{
    RemovalDocument doc;
    doc.runOnTab(0);
    ASSERT_EQ(doc.asked.size(), 1U);
    EXPECT_EQ(doc.asked[0].messageText,
              pf::StringTable::localizedString(QStringLiteral("you can't remove layout"),
                                               QStringLiteral("LocalizableAlertMessage")));
    EXPECT_EQ(doc.asked[0].buttons, QStringList({"OK"}));
    EXPECT_EQ(doc.sections->items().size(), 3U);
    EXPECT_FALSE(doc.document->isDocumentEdited());
    EXPECT_FALSE(doc.undo().canUndo());

    BeepCounter beeps;
    doc.window.sectionTabView().removeAllTabViewItems();
    doc.command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(doc.sections->items().size(), 3U);
}

} // namespace
