/*
 * Runs the commands that open edit sheets and checks what the managers, the document and posted
 * notifications look like once a sheet ends. A test usually sets up a document, installs the
 * manager or item to be edited, calls the command with the document's view and then ends the sheet
 * with 1 to accept or -1 to cancel. The controllers come from shared accessors and outlive a test,
 * so a sheet has to be ended before its document goes away. The last test relies on that too: it
 * expects no hatch sheet to be running.
 */
#include "../core/CommandTestSupport.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "commands/sheets/KRVShowDocumentValueEditPaletteCommand.h"
#include "commands/sheets/KRVShowFormItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowHatchItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowLineWidthItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowSectionItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowStyleEditPaletteCommand.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVStyleManager.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVSectionTabView.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using commandtest::ViewDocument;

namespace {

// The notifications posted while it lives, by name and sender.
struct PostLog {
    // The sender is kept as a bare address. It is only compared with a known object and never
    // dereferenced, and it keeps nothing alive.
    std::vector<std::pair<std::string, const void*>> posts;
    // Declared after posts, so the tokens are destroyed before the vector that the callbacks write
    // to.
    std::vector<pf::ObserverToken> tokens;

    // The sender argument is left empty, so one log takes posts from different senders, such as a
    // document and a command, and tells them apart by address. The callbacks hold this pointer, so
    // a log must stay where it was constructed and not be copied or moved.
    explicit PostLog(const QStringList& names)
    {
        for (const QString& name : names)
            tokens.push_back(pf::NotificationCenter::defaultCenter().observe(
                name, {}, [this](const pf::Notification& note) {
                    posts.emplace_back(note.name.toStdString(), note.object.address());
                }));
    }
    // Drops the senders but keeps the order and the repeats, so a test can compare the whole
    // sequence at once.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& post : posts)
            result.push_back(post.first);
        return result;
    }
};

// The hatch manager and the command are members, so both live as long as the document the sheet is
// opened on.
struct HatchSheetDocument : ViewDocument {
    std::shared_ptr<KRVHatchManager> hatches = KRVHatchManager::make();
    KRVShowHatchItemEditPaletteCommand command;

    HatchSheetDocument()
    {
        // The link is made in both directions: the manager gets its general object, and the
        // general object gets the manager that the sheet is later expected to show.
        hatches->setGeneral(general);
        general->setManager(hatches);
    }
    // Items are added in call order, so the position in a test's own list is also the index
    // expected in the sheet. The item is returned for later comparison.
    std::shared_ptr<KRVHatchItem> addHatch(const QString& name)
    {
        auto item = KRVHatchItem::make();
        item->setHatchName(name);
        hatches->addHatchItem(item);
        return item;
    }
    // A null hatch gives a selected shape without a hatch, which is a different case from having
    // nothing selected. Replacing the selection leaves this shape as the only one selected.
    void selectShapeWithHatch(const std::shared_ptr<KRVHatchItem>& hatch)
    {
        auto shape = RectShape::make({{0, 0, 0}, {10, 10}}, layers[0]);
        shape->setHatchItem(hatch);
        section->addShapes({shape});
        view.selectManager()->replaceSelectedShapes({shape});
    }
};

// Checks which row the sheet selects when it opens. In the first case h0, h1 and h2 exist and the
// shape carries made[2], so index 2 is expected; without a hatch to go by the answer is 0, and
// with an empty list there is no index at all.
TEST(HatchSheet, ChoosesTheSelectedShapesHatchOrElseTheFirst)
{
    auto& editor = sharedHatchItemEditNibController();
    struct Row {
        const char* name;
        int hatches;
        int shapeHatch; // -1: the shape has none, -2: nothing selected
        std::optional<std::size_t> chosen;
    };
    const Row rows[] = {
        {"the shape's hatch", 3, 2, 2},
        {"a shape without a hatch: the first", 3, -1, 0},
        {"nothing selected: the first", 2, -2, 0},
        {"no hatches: nothing, and the sheet still opens", 0, -1, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row keeps hatches and selections from carrying over to the next
        // one.
        HatchSheetDocument doc;
        std::vector<std::shared_ptr<KRVHatchItem>> made;
        for (int i = 0; i < row.hatches; ++i)
            made.push_back(doc.addHatch(QStringLiteral("h%1").arg(i)));
        // The value -2 skips the selection, while -1 selects a shape and passes null for its
        // hatch.
        if (row.shapeHatch != -2)
            doc.selectShapeWithHatch(row.shapeHatch >= 0 ? made[row.shapeHatch] : nullptr);
        // Read before the command runs, because opening the sheet is expected to flip this value
        // on the chosen hatch. The comparison below needs the old state.
        const bool flag = row.chosen ? made[*row.chosen]->changeValue() : false;

        doc.command.actionCommandWithEvent(nullptr, &doc.view);
        EXPECT_TRUE(editor.isSheetRunning());
        EXPECT_EQ(editor.contentObject(), doc.hatches);
        EXPECT_EQ(editor.itemsController().selectionIndex(), row.chosen);
        if (row.chosen) {
            EXPECT_NE(made[*row.chosen]->changeValue(), flag) << "the preview is drawn anew";
        }
        // Ends the sheet while doc still exists, as the controller is shared with the next row.
        editor.endSheet(-1);
    }
}

// Cancels through the dialog's own reject, the route a closed window takes, and then accepts
// through endSheet. Either way the controller has to let go of the manager.
TEST(HatchSheet, OkAnnouncesTheChangeAndCancelPostsNothing)
{
    auto& editor = sharedHatchItemEditNibController();
    HatchSheetDocument doc;
    doc.addHatch(QStringLiteral("h"));
    // Logging starts after the hatch is added, so nothing posted during the setup can get into the
    // log.
    PostLog log({"hatchItemsDidChange", "hatchItemPropetiesDidChange"});

    doc.command.actionCommandWithEvent(nullptr, &doc.view);
    editor.window().reject();
    EXPECT_TRUE(log.posts.empty());
    EXPECT_FALSE(editor.contentObject());
    EXPECT_FALSE(editor.window().isVisible());

    // The log is still empty here, as checked above, so the two names that follow come from this
    // second run alone.
    doc.command.actionCommandWithEvent(nullptr, &doc.view);
    editor.endSheet(1);
    EXPECT_EQ(log.names(),
              (std::vector<std::string>{"hatchItemsDidChange", "hatchItemPropetiesDidChange"}));
    for (const auto& post : log.posts)
        EXPECT_EQ(post.second, doc.hatches.get());
    EXPECT_FALSE(editor.contentObject());
}

// Differs from the hatch sheet: one line width exists, yet with no shape selected the list shows
// it without choosing it, where the hatch sheet would fall back to index 0.
TEST(LineWidthSheet, NothingSelectedLeavesTheListWithoutASelection)
{
    auto& editor = sharedLineWidthItemEditNibController();
    ViewDocument doc;
    auto widths = KRVLineWidthManager::make();
    widths->setGeneral(doc.general);
    doc.general->setManager(widths);
    widths->addLineWidthItem(std::make_shared<KRVLineWidthItem>());
    KRVShowLineWidthItemEditPaletteCommand command;
    PostLog log({"lineWidthItemsDidChange", "requestRefreshView"});

    command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(editor.itemsController().arrangedObjects().size(), 1U);
    EXPECT_FALSE(editor.itemsController().selectionIndex());
    editor.endSheet(1);
    // The order counts: observers hear of the changed items before the refresh is requested.
    EXPECT_EQ(log.names(),
              (std::vector<std::string>{"lineWidthItemsDidChange", "requestRefreshView"}));
    for (const auto& post : log.posts)
        EXPECT_EQ(post.second, widths.get());
}

// Cancels first, to show that opening and closing alone post nothing, then accepts with the same
// command and log.
TEST(FormSheet, OkPostsPrintInfoDidChangeTwiceThenARefresh)
{
    auto& editor = sharedFormItemEditNibController();
    ViewDocument doc;
    doc.general->setFormItem(std::make_shared<KRVFormItem>());
    KRVShowFormItemEditPaletteCommand command;
    PostLog log({"printInfoDidChange", "requestRefreshView"});

    command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(editor.contentObject(), doc.general->formItem());
    editor.endSheet(-1);
    EXPECT_TRUE(log.posts.empty());

    command.actionCommandWithEvent(nullptr, &doc.view);
    editor.endSheet(1);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"printInfoDidChange", "printInfoDidChange",
                                                     "requestRefreshView"}));
    // The first two posts have the same name, so only their senders tell them apart: first the
    // document, then the command.
    EXPECT_EQ(log.posts[0].second, doc.document.get());
    EXPECT_EQ(log.posts[1].second, &command);
    EXPECT_FALSE(editor.contentObject());
}

// Changes the section directly while the sheet is open and uses the conversion of one point to see
// whether the transform has been rebuilt. It must stay old until the sheet is accepted.
TEST(SectionSheet, OkRebuildsTheTransformRedrawsAndRefitsTheTabBar)
{
    auto& editor = sharedSectionItemEditNibController();
    ViewDocument doc;
    // The tab has to be in the window's tab view, because the new label is read back from there.
    doc.window.sectionTabView().addTabViewItem(doc.section->tabViewItem());
    KRVShowSectionItemEditPaletteCommand command;
    PostLog log({"coordinateValueDidChange"});

    command.actionCommandWithEvent(nullptr, &doc.view);
    ASSERT_EQ(editor.contentObject(), doc.section);
    // What the editor would do: a new name and a new angle, without rebuilding.
    doc.section->setSectionName(QStringLiteral("ground floor"));
    // The sample point lies away from the origin, since a point at the centre of a rotation would
    // convert to the same place at every angle.
    const KRVPoint before = doc.section->convertPointToInnerFromDisplay({100, 0, 0});
    doc.section->setAngle(90);
    // Setting the angle does not rebuild the transform by itself, so the conversion still gives
    // the old result.
    EXPECT_EQ(doc.section->convertPointToInnerFromDisplay({100, 0, 0}).x, before.x);

    editor.endSheet(1);
    EXPECT_EQ(log.posts.size(), 1U);
    EXPECT_EQ(log.posts[0].second, doc.section.get());
    EXPECT_NE(doc.section->convertPointToInnerFromDisplay({100, 0, 0}).x, before.x);
    EXPECT_EQ(doc.window.sectionTabView().segmentLabels(), QStringList({"ground floor"}));
    EXPECT_FALSE(editor.contentObject());
}

// Starts with styles a, b and c and index 2 on c. With c removed two styles are left, the highest
// valid index is 1, and the current index has to be brought down to it.
TEST(StyleSheet, OkAfterTheCurrentStyleWasDeletedMakesTheLastOneCurrent)
{
    auto& editor = sharedStyleEditNibController();
    ViewDocument doc;
    auto styles = KRVStyleManager::make();
    styles->setGeneral(doc.general);
    doc.general->setManager(styles);
    for (const char* name : {"a", "b", "c"}) {
        auto dimension = std::make_shared<KRVStraightDimension>();
        auto style = std::make_shared<KRVStraightDimensionStyle>();
        // The dimension and its style refer to each other, and both links are in place before the
        // manager takes the dimension.
        style->setDimension(dimension);
        style->setStyleName(QString::fromLatin1(name));
        dimension->setDimensionStyle(style);
        styles->addDimensionWithStyle(dimension);
    }
    styles->setCurrentIndex(2);
    KRVShowStyleEditPaletteCommand command;
    // No style has the index -1, so the value also shows whether the notification came at all.
    long currentWhenPosted = -1;
    // Takes the index at the moment of posting. This proves that the index is corrected before
    // observers are told, not just by the time the sheet has ended.
    pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        QStringLiteral("stylesDidChange"), styles,
        [&](const pf::Notification&) { currentWhenPosted = styles->currentIndex(); });

    command.actionCommandWithEvent(nullptr, &doc.view);
    // The editor writes its list back without the last style, the current one.
    auto kept = styles->styles();
    kept.pop_back();
    styles->setStyles(kept);
    editor.endSheet(1);
    EXPECT_EQ(styles->currentIndex(), 1);
    EXPECT_EQ(currentWhenPosted, 1);
}

// The word "stale" is a marker that no remade date would equal. The test asks only whether the
// text was replaced, so it does not depend on the day or on the date format.
TEST(DocumentValueSheet, OkMakesTheDateTextAgain)
{
    auto& editor = sharedDocumentValueEditPaletteController();
    ViewDocument doc;
    KRVShowDocumentValueEditPaletteCommand command;
    doc.document->setDateOfDocument(QStringLiteral("stale"));

    command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(editor.contentObject(), doc.document);
    editor.endSheet(-1);
    EXPECT_EQ(doc.document->dateOfDocument(), QStringLiteral("stale"));
    EXPECT_FALSE(editor.contentObject());

    command.actionCommandWithEvent(nullptr, &doc.view);
    editor.endSheet(1);
    EXPECT_NE(doc.document->dateOfDocument(), QStringLiteral("stale"));
    EXPECT_FALSE(editor.contentObject());
}

// With a null view the command has to return before it touches the sheet.
TEST(EditSheets, WithoutAViewNothingOpens)
{
    KRVShowHatchItemEditPaletteCommand command;
    command.actionCommandWithEvent(nullptr, nullptr);
    EXPECT_FALSE(sharedHatchItemEditNibController().isSheetRunning());
}

} // namespace
