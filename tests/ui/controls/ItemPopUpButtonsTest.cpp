/*
 * Tests the pop-up buttons that list a document's line widths, dashes, hatches, styles and layers.
 * Each document here makes itself the main one when it is constructed, and the item pop-ups follow
 * the document that became main last, so the order of construction decides which one they start
 * with. A user's choice is imitated by setting the index and then emitting activated, because Qt
 * doesn't send that signal for a change made from code. The layer pop-up differs: it follows only
 * the manager that its owner hands it.
 */
#include "ResourceListSupport.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "commands/core/KRVToolPanelController.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVStyleManager.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/controls/KRVLayerPopUpButton.h"
#include "ui/controls/KRVStylePopUpButton.h"
#include "ui/panels/KRVEditSheets.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>

using resourcelists::ResourceDocument;

namespace {

// A document whose window is the main one, with a line width of its own after the new
// drawing's standard ones when asked.
struct MainDocument : ResourceDocument {
    explicit MainDocument(int ownWidths = 0)
    {
        // The widths are 3, 4, 5 and so on. Documents made with different counts can then be told
        // apart by the length of their lists.
        for (int added = 0; added < ownWidths; ++added)
            addWidth(3.0 + added);
        // Comes last, so that pop-ups already following the main document find the added widths
        // when they turn to this one.
        becomeMain();
    }
    int widthCount() const { return int(general->lineWidthManager()->items().size()); }
    void becomeMain() { document->drawWindowController()->windowDidBecomeMain(); }
    std::shared_ptr<KRVLineWidthItem> addWidth(double millimetres)
    {
        const auto widths = general->lineWidthManager();
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setLineWidth(millimetres);
        item->setManager(widths);
        widths->addLineWidthItem(item);
        // The manager goes along as the notification's object. The name is the same for each
        // document, so this object is what tells a listener whose widths changed.
        pf::NotificationCenter::defaultCenter().post(QStringLiteral("lineWidthItemsDidChange"),
                                                     widths);
        return item;
    }
};

// QComboBox marks its separators with this accessible description. They are written as "-" so that
// a test can check where they stand.
QStringList titles(const QComboBox& popUp)
{
    QStringList list;
    for (int index = 0; index < popUp.count(); ++index)
        list.append(popUp.itemData(index, Qt::AccessibleDescriptionRole).toString() ==
                            QStringLiteral("separator")
                        ? QStringLiteral("-")
                        : popUp.itemText(index));
    return list;
}

// Entries without valid data are left out, so a position in this list can differ from the index in
// the menu.
QList<qint64> tags(const QComboBox& popUp)
{
    QList<qint64> list;
    for (int index = 0; index < popUp.count(); ++index)
        if (popUp.itemData(index).isValid())
            list.append(popUp.itemData(index).toLongLong());
    return list;
}

TEST(ItemPopUpButtonsTest, ByLayerComesFirstAndTheWidthsCarryTheirTagsAndItems)
{
    MainDocument doc;
    KRVItemPopUpButton popUp(KRVItemPopUpButton::Kind::LineWidth);
    popUp.setShowByLayerMenuItem(true);
    ASSERT_EQ(popUp.count(), doc.widthCount() + 1);
    EXPECT_EQ(popUp.itemText(0), QStringLiteral("By Layer"));
    // A tag is the item's position in its manager, and -1 stands for "By Layer". That entry comes
    // first and moves the widths down by one, so menu index 2 holds items()[1], as checked below.
    QList<qint64> expected{-1};
    for (int position = 0; position < doc.widthCount(); ++position)
        expected.append(position);
    EXPECT_EQ(tags(popUp), expected);
    EXPECT_EQ(
        pf::objectFromVariant<KRVLineWidthItem>(popUp.itemData(2, KRVItemPopUpButton::itemRole)),
        doc.general->lineWidthManager()->items()[1]);
}

TEST(ItemPopUpButtonsTest, HatchEditKeepsThePreviousHatchShownAndOpensTheEditor)
{
    MainDocument doc;
    const auto hatches = doc.general->hatchManager();
    for (const char* name : {"first", "second"}) {
        auto hatch = KRVHatchItem::make();
        hatch->setHatchName(QString::fromLatin1(name));
        hatches->addHatchItem(hatch);
    }
    KRVItemPopUpButton popUp(KRVItemPopUpButton::Kind::Hatch);
    popUp.setShowEditMenuItem(true);
    const int items = int(hatches->items().size());
    // The four extra entries are "None", two separators and "Edit". With two hatches the menu
    // runs: 0 "None", 1 separator, 2 and 3 the hatches, 4 (items + 2) separator, 5 (items + 3)
    // "Edit".
    ASSERT_EQ(popUp.count(), items + 4);
    EXPECT_EQ(popUp.itemText(0), QStringLiteral("None"));
    EXPECT_EQ(popUp.itemData(0).toLongLong(), -1);
    EXPECT_EQ(titles(popUp)[1], QStringLiteral("-"));
    EXPECT_EQ(titles(popUp)[items + 2], QStringLiteral("-"));
    EXPECT_EQ(popUp.itemText(items + 3), QStringLiteral("Edit"));

    popUp.setCurrentIndex(3);
    emit popUp.activated(3);
    // "Edit" is a command and not a value. Choosing it makes it the current entry for a moment,
    // and the pop-up has to go back to the hatch at index 3.
    popUp.setCurrentIndex(items + 3);
    emit popUp.activated(items + 3);
    EXPECT_EQ(popUp.currentIndex(), 3);
    auto& editor = sharedHatchItemEditNibController();
    EXPECT_EQ(editor.editManager(), hatches);
    // The editor is shared by the whole process, so it is closed and let go of its content here,
    // before the document it shows is destroyed.
    editor.orderOut();
    editor.setContentObject(nullptr);
}

TEST(ItemPopUpButtonsTest, PopUpsFollowTheMainDocumentWindowAndKeepTheirMenusWhenItResigns)
{
    // Held by a pointer so that it can be destroyed in the middle of the test, while the pop-ups
    // live on. The second document is made later and is therefore the main one when they are
    // built.
    auto first = std::make_unique<MainDocument>(0);
    MainDocument second(1);
    // The first document has no widths of its own, so its count is the base, and the second one's
    // list is longer by one.
    const int standard = first->widthCount();
    KRVItemPopUpButton widths(KRVItemPopUpButton::Kind::LineWidth);
    KRVItemPopUpButton dashes(KRVItemPopUpButton::Kind::Dash);
    EXPECT_EQ(widths.document(), second.document) << "made while the second is main";
    EXPECT_EQ(widths.count(), standard + 1);

    first->becomeMain();
    EXPECT_EQ(widths.document(), first->document);
    EXPECT_EQ(dashes.document(), first->document);
    EXPECT_EQ(widths.count(), standard);

    // A panel taking activation is no document window: nothing calls in.
    second.becomeMain();
    EXPECT_EQ(widths.count(), standard + 1);
    // Destroying a document that is no longer followed must leave the menu alone. The second then
    // becomes main once more while it is already followed, which must not list its widths twice.
    first.reset();
    second.document->drawWindowController()->windowDidBecomeMain();
    EXPECT_EQ(widths.count(), standard + 1);
}

// The tool panel's pop-ups choose the current item of the document they list, and show each
// document's own current item when its window becomes main.
TEST(ItemPopUpButtonsTest, ToolPanelChoiceBecomesTheFollowedDocumentsCurrentItem)
{
    MainDocument first(0);
    // Gives the first document a current item of its own, so that a choice wrongly applied to both
    // documents would show.
    first.general->lineWidthManager()->setCurrentIndex(1);
    MainDocument second(1);
    const long last = second.widthCount() - 1;
    // The panel is shared and may have been made before this test, so its pop-ups are checked to
    // follow the second document before they are used.
    auto& panel = KRVToolPanelController::sharedToolPanelController();
    KRVItemPopUpButton* widths = panel.itemPopUp(int(KRVItemPopUpButton::Kind::LineWidth));
    KRVItemPopUpButton* dashes = panel.itemPopUp(int(KRVItemPopUpButton::Kind::Dash));
    ASSERT_TRUE(widths && dashes);
    ASSERT_EQ(widths->document(), second.document);

    // The last entry of the menu is the last width, whose tag is the value kept in last.
    widths->setCurrentIndex(widths->count() - 1);
    emit widths->activated(widths->currentIndex());
    EXPECT_EQ(second.general->lineWidthManager()->currentIndex(), last);
    // Entry 0 is the one for the layer's own dash, and its tag of -1 becomes the manager's current
    // index.
    dashes->setCurrentIndex(0);
    emit dashes->activated(0);
    EXPECT_EQ(second.general->dashManager()->currentIndex(), -1) << "byLayer";
    EXPECT_EQ(first.general->lineWidthManager()->currentIndex(), 1) << "the other document";

    // No choice is made from here on. The pop-ups have to read the index stored by each manager: 1
    // for the first document, then the last width and -1 for the second.
    first.becomeMain();
    EXPECT_EQ(widths->currentData().toLongLong(), 1);
    second.becomeMain();
    EXPECT_EQ(widths->currentData().toLongLong(), last);
    EXPECT_EQ(dashes->currentData().toLongLong(), -1);
}

TEST(ItemPopUpButtonsTest, OnlyTheFollowedDocumentsItemChangesReachThePopUp)
{
    MainDocument other;
    MainDocument followed;
    KRVItemPopUpButton popUp(KRVItemPopUpButton::Kind::LineWidth);
    ASSERT_EQ(popUp.document(), followed.document);
    const QStringList before = titles(popUp);

    // The followed document was made last and is main, so this change comes from the background.
    other.addWidth(7.0);
    EXPECT_EQ(titles(popUp), before) << "a background document's widths stay out";

    const auto added = followed.addWidth(9.0);
    ASSERT_EQ(popUp.count(), before.size() + 1);
    EXPECT_EQ(pf::objectFromVariant<KRVLineWidthItem>(
                  popUp.itemData(popUp.count() - 1, KRVItemPopUpButton::itemRole)),
              added);
}

TEST(ItemPopUpButtonsTest, StylePopUpShowsTheCurrentStyleByName)
{
    MainDocument doc;
    const auto styles = doc.general->styleManager();
    ASSERT_NE(styles, nullptr);
    auto named = [&](const QString& name) {
        return resourcelists::addStyleTemplate(*styles, name);
    };
    // A new document may already hold styles, so positions are counted from its size before the
    // additions: "narrow" gets this one, "wide" the next and "bold" the one after, which makes
    // narrow + 3 entries in the end.
    const long narrow = long(styles->styles().size());
    named(QStringLiteral("narrow"));
    named(QStringLiteral("wide"));
    styles->setCurrentIndex(narrow + 1);
    KRVStylePopUpButton popUp;
    EXPECT_EQ(popUp.currentText(), QStringLiteral("wide"));

    named(QStringLiteral("bold"));
    // The current style goes back from "wide" to "narrow" before the post, so the rebuilt menu
    // must select by the manager's index and not keep its old choice.
    styles->setCurrentIndex(narrow);
    styles->postStylesDidChange();
    EXPECT_EQ(popUp.count(), narrow + 3);
    EXPECT_EQ(popUp.currentText(), QStringLiteral("narrow"));
}

TEST(ItemPopUpButtonsTest, LayerPopUpFollowsOnlyTheManagerItsOwnerGivesIt)
{
    MainDocument other;
    MainDocument doc;
    const auto layers = doc.general->layerManager();
    KRVLayerPopUpButton popUp;
    // Fills the menu without following the manager; that begins only with
    // receiveMainWindowChanged.
    popUp.setMenuFromDocument(doc.document);
    const int shown = popUp.count();
    EXPECT_EQ(shown, layers->layerItemCount());

    popUp.receiveLayerItemsDidChange(layers.get());
    EXPECT_EQ(popUp.count(), shown) << "no manager followed yet";
    popUp.receiveMainWindowChanged(doc.document);
    EXPECT_EQ(popUp.manager(), layers);
    popUp.receiveLayerItemsDidChange(other.general->layerManager().get());
    EXPECT_EQ(popUp.count(), shown);
    // Resigning drops the manager but keeps the entries, so the menu isn't emptied while no
    // document window is main.
    popUp.receiveMainWindowResigned();
    EXPECT_EQ(popUp.manager(), nullptr);
    EXPECT_EQ(popUp.count(), shown);
}

} // namespace
