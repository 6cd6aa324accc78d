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

// Nothing to undo; the new section's name marks the document, so closing it asks to save.
TEST(CreateSectionItem, AppendsANamedSectionWithItsTabWithoutAnUndoStep)
{
    ViewDocument doc; // one section, named "untitled"
    KRVSectionTabView& tabs = doc.window.sectionTabView();
    tabs.addTabViewItem(doc.section->tabViewItem());
    doc.undo().removeAllActions();
    doc.document->updateChangeCount(pf::UndoManager::Change::Cleared);
    KRVCreateSectionItemCommand command;
    command.actionCommandWithEvent(nullptr, &doc.view);
    ASSERT_EQ(doc.sections->items().size(), 2U);
    const auto added = doc.sections->items()[1];
    EXPECT_EQ(added->sectionName(), QStringLiteral("untitled-1"));
    EXPECT_EQ(added->manager(), doc.sections);
    EXPECT_EQ(tabs.numberOfTabViewItems(), 2);
    EXPECT_EQ(tabs.tabViewItems()[1], added->tabViewItem());
    EXPECT_TRUE(doc.document->isDocumentEdited());
    EXPECT_FALSE(doc.undo().canUndo());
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

    RemovalDocument()
    {
        section->setSectionName(QStringLiteral("plan"));
        layout->setSectionName(QStringLiteral("layout"));
        sections->insertSectionItem(layout, 0);
        window.sectionTabView().addTabViewItem(layout->tabViewItem());
        window.sectionTabView().addTabViewItem(section->tabViewItem());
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
    EXPECT_EQ(doc.sections->items().size(), 2U);
    EXPECT_EQ(doc.window.sectionTabView().numberOfTabViewItems(), 2);
    EXPECT_FALSE(doc.document->isDocumentEdited());

    doc.answer = pf::Alert::FirstButtonReturn;
    doc.runOnTab(1);
    EXPECT_EQ(doc.sections->items(), std::vector<std::shared_ptr<KRVSectionItem>>{doc.layout});
    EXPECT_EQ(doc.window.sectionTabView().numberOfTabViewItems(), 1);
    EXPECT_EQ(doc.window.currentTabViewItem(), doc.layout->tabViewItem());
    EXPECT_TRUE(doc.document->isDocumentEdited());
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
    EXPECT_EQ(doc.sections->items().size(), 2U);
    EXPECT_FALSE(doc.document->isDocumentEdited());

    BeepCounter beeps;
    doc.window.sectionTabView().removeAllTabViewItems();
    doc.command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(doc.sections->items().size(), 2U);
}

} // namespace
