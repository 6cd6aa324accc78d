#include "../controls/ResourceListSupport.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "commands/sheets/KRVShowStyleEditPaletteCommand.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVStyleManager.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVStyleEditNibController.h"
#include "view/KRVDrawWindowController.h"

#include <QDialog>

#include <gtest/gtest.h>

using resourcelists::ResourceDocument;

namespace {

// A document with the styles a, b and c, b current, and the style sheet opened on it by its
// command.
struct StyleEditorTest : ::testing::Test {
    ResourceDocument doc;
    std::shared_ptr<KRVStyleManager> styles = KRVStyleManager::make();
    KRVStyleEditNibController& editor = sharedStyleEditNibController();
    KRVShowStyleEditPaletteCommand command;
    int posts = 0;
    pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        QStringLiteral("stylesDidChange"), {}, [this](const pf::Notification&) { ++posts; });

    StyleEditorTest()
    {
        styles->setGeneral(doc.general);
        doc.general->setManager(styles);
        for (const char* name : {"a", "b", "c"}) {
            auto dimension = std::make_shared<KRVStraightDimension>();
            auto style = std::make_shared<KRVStraightDimensionStyle>();
            style->setDimension(dimension);
            style->setStyleName(QString::fromLatin1(name));
            dimension->setDimensionStyle(style);
            styles->addDimensionWithStyle(dimension);
        }
        styles->setCurrentIndex(1);
        command.actionCommandWithEvent(nullptr,
                                       doc.document->drawWindowController()->currentView());
    }
    ~StyleEditorTest() override
    {
        editor.endSheet(-1);
        editor.setContentObject(nullptr);
    }
    QStringList names() const
    {
        QStringList result;
        for (const auto& entry : styles->styles())
            result << entry->styleName();
        return result;
    }
};

TEST_F(StyleEditorTest, OpensOnTheCurrentStyleWithCopiesKeptAside)
{
    ASSERT_TRUE(editor.isSheetRunning());
    EXPECT_EQ(editor.dimensionWithStyleController().selectedObject(), styles->styles()[1]);
    ASSERT_EQ(editor.editStyles().size(), 3U);
    EXPECT_NE(editor.editStyles()[0], styles->styles()[0]);
    EXPECT_EQ(editor.editStyles()[2]->styleName(), "c");
}

TEST_F(StyleEditorTest, CancelPutsTheOpeningEntriesBackAndPostsNothing)
{
    editor.dimensionWithStyleController().add();
    editor.dimensionWithStyleController().setSelectionIndex(0);
    editor.dimensionWithStyleController().remove();
    ASSERT_EQ(styles->stylesCount(), 3);
    ASSERT_NE(names(), QStringList({"a", "b", "c"}));

    editor.buttonAction(false);
    EXPECT_EQ(names(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(styles->currentIndex(), 1);
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(doc.document->isDocumentEdited()) << "the edits were counted when made";
}

TEST_F(StyleEditorTest, OkMakesTheSelectedEntryCurrent)
{
    KRVArrayController& list = editor.dimensionWithStyleController();
    list.remove();                               // the current one, b
    list.setSelectedObject(styles->styles()[0]); // a
    editor.buttonAction(true);
    EXPECT_EQ(names(), QStringList({"a", "c"}));
    EXPECT_EQ(styles->currentIndex(), 0);
    EXPECT_EQ(posts, 1);
}

TEST_F(StyleEditorTest, OkWithoutASelectionAndTheIndexPastTheEndTakesTheLast)
{
    editor.buttonAction(false);
    styles->setCurrentIndex(2);
    command.actionCommandWithEvent(nullptr, doc.document->drawWindowController()->currentView());
    KRVArrayController& list = editor.dimensionWithStyleController();
    list.remove(); // c, the current one
    list.clearSelection();
    editor.buttonAction(true);
    EXPECT_EQ(names(), QStringList({"a", "b"}));
    EXPECT_EQ(styles->currentIndex(), 1);
    EXPECT_EQ(posts, 1);
}

TEST_F(StyleEditorTest, TheSampleFollowsKerningExpansionAndSlant)
{
    KRVArrayController& list = editor.dimensionWithStyleController();
    list.setValueForKeyPath(2.5, QStringLiteral("selection.kerningPoint"));
    list.setValueForKeyPath(0.25, QStringLiteral("selection.expansion"));
    list.setValueForKeyPath(0.5, QStringLiteral("selection.stringSlant"));
    ASSERT_TRUE(editor.textAttributedView().attributes());
    // The kerning is kept in millimetres and set in points.
    EXPECT_FLOAT_EQ(editor.textAttributedView().attributes()->kern,
                    float(2.5 * KRVPointsPerMillimetre));
    EXPECT_FLOAT_EQ(editor.textAttributedView().attributes()->expansion, 0.25f);
    EXPECT_FLOAT_EQ(editor.textAttributedView().attributes()->obliqueness, 0.5f);
}

} // namespace
