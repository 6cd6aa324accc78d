/*
 * Runs the dash editing sheet against the dash manager of a test document and checks what its
 * widgets show, what OK writes back and what the preview draws. The fixture hands the manager to
 * the shared editor and opens the sheet; tests then pick an entry and change it by key path or
 * through the widgets. Edits stay on a copy until buttonAction(true). The preview is checked by
 * rendering it to an image and measuring the dash pattern in pixels.
 */
#include "../controls/ResourceListSupport.h"

#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "ui/panels/KRVDashItemEditNibController.h"
#include "ui/panels/KRVDashView.h"
#include "ui/panels/KRVEditSheets.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

using resourcelists::ResourceDocument;

namespace {

struct DashEditorTest : ::testing::Test {
    ResourceDocument doc;
    std::shared_ptr<KRVDashManager> dashes = doc.general->dashManager();
    // The editor is shared and outlives the fixture, so the destructor has to end the sheet and
    // detach this document's manager.
    KRVDashItemEditNibController& editor = sharedDashItemEditNibController();

    DashEditorTest()
    {
        editor.setContentObject(dashes);
        editor.beginSheet(nullptr, [](int) {});
    }
    ~DashEditorTest() override
    {
        editor.buttonAction(false);
        editor.setContentObject(nullptr);
    }
    void select(std::size_t entry) { editor.itemsController().setSelectionIndex(entry); }
    void set(const char* key, const QVariant& value)
    {
        // set("segment", 4) writes to the key path "selection.segment", so an entry has to be
        // selected first.
        editor.itemsController().setValueForKeyPath(value, QStringLiteral("selection.") +
                                                               QLatin1String(key));
    }
    std::vector<int> shownFields()
    {
        std::vector<int> shown;
        for (int i = 0; i < 10; ++i)
            if (!editor.dashField(i).isHidden())
                shown.push_back(i);
        return shown;
    }
    // The distance between the starts of the first two drawn runs along the line.
    int period()
    {
        KRVDashView& view = editor.dashView();
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        // Starting at -1 lets even a row without dark pixels become the best one, so the second
        // pass has a valid row to read.
        int best = -1, bestDark = -1;
        for (int y = 0; y < image.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 224;
            if (dark > bestDark)
                bestDark = dark, best = y;
        }
        std::vector<int> starts;
        bool wasDark = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool dark = qGray(image.pixel(x, best)) < 224;
            // A run starts where a dark pixel follows a light one: runs at columns 3 to 6 and 9 to
            // 12 give the starts 3 and 9, a period of 6.
            if (dark && !wasDark)
                starts.push_back(x);
            wasDark = dark;
        }
        return starts.size() < 2 ? 0 : starts[1] - starts[0];
    }
};

TEST_F(DashEditorTest, TheSegmentCountShowsThatManyLengthFields)
{
    ASSERT_FALSE(dashes->items().empty());
    select(0);
    set("segment", 4);
    EXPECT_EQ(editor.segmentBox().value(), 4);
    EXPECT_EQ(shownFields(), (std::vector<int>{0, 1, 2, 3}));
    const QColor grey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
    EXPECT_EQ(editor.dashField(0).palette().color(QPalette::Base), grey);
    EXPECT_EQ(editor.dashField(2).palette().color(QPalette::Base), grey);
    EXPECT_NE(editor.dashField(1).palette().color(QPalette::Base), grey);

    editor.segmentBox().setValue(6);
    EXPECT_EQ(shownFields(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(editor.itemsController().selectedObjectAs<KRVDashItem>()->segment(), 6);

    editor.segmentBox().setValue(99);
    EXPECT_EQ(editor.segmentBox().value(), 10) << "no count past the ten lengths";
}

TEST_F(DashEditorTest, OkWritesLengthsPhaseAndSegmentOfEachCopy)
{
    ASSERT_GE(dashes->items().size(), 2U);
    const auto item = dashes->items()[1];
    const QVariantList untouched = dashes->items()[0]->dashValue();
    select(1);
    editor.dashField(0).setText(QStringLiteral("4"));
    // setText does not emit editingFinished, so the signal is sent by hand to make the editor take
    // the text.
    emit editor.dashField(0).editingFinished();
    set("dash1", 2.0);
    set("segment", 2);
    set("phase", 0.0);
    EXPECT_NE(item->dashLength(0), 4.0) << "the copy was edited, not the item";
    editor.buttonAction(true);
    // The lengths travel as millimetres of single precision.
    EXPECT_NEAR(item->dashLength(0), 4.0, 1e-6);
    // One rounding to single precision moves a length of 4 by about 2.4e-7 at most, well inside
    // the tolerance.
    EXPECT_NEAR(item->dashLength(1), 2.0, 1e-6);
    EXPECT_EQ(item->segment(), 2);
    EXPECT_DOUBLE_EQ(item->phase(), 0.0);
    EXPECT_EQ(dashes->items()[0]->dashValue(), untouched);
}

TEST_F(DashEditorTest, PreviewDrawsTheSelectedDashAndZooms)
{
    select(0);
    set("dash0", 4.0);
    set("dash1", 2.0);
    set("segment", 2);
    set("phase", 0.0);
    KRVDashView& view = editor.dashView();
    ASSERT_EQ(view.editDashItem(), editor.itemsController().selectedObjectAs<KRVDashItem>());
    EXPECT_EQ(editor.timesString().text(), QStringLiteral("1.00"));
    // The lengths 4 and 2 repeat every 6 pixels at scale 1.00, so one unit of length takes one
    // pixel.
    EXPECT_EQ(period(), 6);

    view.enlargeScale();
    EXPECT_EQ(editor.timesString().text(), QStringLiteral("2.00"));
    EXPECT_EQ(period(), 12) << "twice as long on screen";
    view.reduceScale();
    EXPECT_EQ(view.timesText(), QStringLiteral("1.00"));
}

} // namespace
