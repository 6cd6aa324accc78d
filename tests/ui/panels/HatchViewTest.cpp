/*
 * Checks the hatch preview against lists of hatches and parts, and the dash preview only for what
 * happens when its list is destroyed. The fixture binds one hatch and its parts to two array
 * controllers, so a test drives the view by changing selections or values there and reads back the
 * bounds width, the scale, rendered pixels or the model. The view also reports each magnification
 * to a receiver, which keeps them in order for the tests to read. The fit is also tested alone, as
 * a static function from frame width and step to bounds width.
 */
#include "platform/Color.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineWidthItem.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/panels/KRVDashView.h"
#include "ui/panels/KRVHatchItemEditNibController.h"
#include "ui/panels/KRVHatchView.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A line hatch of two parts (pitches 10 and 4) shown through an items and a parts list.
struct HatchViewTest : ::testing::Test {
    KRVArrayController items;
    KRVArrayController parts;
    std::shared_ptr<KRVHatchItem> hatch = KRVHatchItem::make();
    std::shared_ptr<KRVLineWidthItem> width = std::make_shared<KRVLineWidthItem>();
    std::vector<double> reported;
    // Last: it goes before the lists it observes and what it reports to.
    KRVHatchView view;

    HatchViewTest()
    {
        view.resize(200, 200);
        // Set before the lists are bound and filled, so that no magnification reported during the
        // setup or later is missed.
        view.setMagnificationReceiver([this](double m) { reported.push_back(m); });
        width->setLineWidth(1.0);
        auto second = std::make_shared<KRVHatchPart>();
        second->setHatch(hatch);
        // The first part is the one the new hatch already holds; the list is replaced by that part
        // and the second, which makes the indices 0 and 1 used throughout.
        hatch->setHatchParts({hatch->hatchPartAtIndex(0), second});
        for (const auto& part : hatch->hatchParts())
            part->setLineWidthItem(width);
        hatch->hatchPartAtIndex(0)->setHatchPitch(10);
        hatch->hatchPartAtIndex(0)->setHatchDegree(0);
        second->setHatchPitch(4);
        second->setHatchDegree(90);
        second->setStrokeColor(pf::Color(0, 0, 1));
        view.bindValue(&items);
        view.bindPartsValue(&parts);
        items.setContent({hatch});
        parts.setContent({hatch->hatchParts().begin(), hatch->hatchParts().end()});
    }
    // Paints the view into an image without showing it. The transparent fill gives every pixel a
    // known value where the view paints nothing.
    QImage rendered()
    {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        view.render(&image);
        return image;
    }
    // Counts the pixels whose red, green and blue each differ by less than 24 from the wanted
    // colour, which leaves room for blended edges. Alpha is not compared: a transparent pixel
    // reads as 0, 0, 0 and would count as black.
    static int countNear(const QImage& image, QColor wanted)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - wanted.red()) < 24 &&
                    std::abs(c.green() - wanted.green()) < 24 &&
                    std::abs(c.blue() - wanted.blue()) < 24)
                    ++count;
            }
        return count;
    }
};

TEST_F(HatchViewTest, SelectingAHatchFitsTwoOfItsNarrowestStepsAndTheLabelFollows)
{
    items.setSelectionIndex(0);
    EXPECT_EQ(view.editHatchItem(), hatch);
    // The narrower pitch, 4 mm, decides: two steps are 8 mm or 22.68 points, and going down from
    // 200 by twos the first width not above that is 22.
    EXPECT_DOUBLE_EQ(view.boundsWidth(), 22);
    // The scale is the bounds width over the view's width, 22 / 200; its inverse, 9.09, is the "9
    // times" of the label.
    EXPECT_NEAR(view.viewScale(), 0.11, 1e-12);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(KRVHatchItemEditNibController::magnificationText(reported.back()), "9 times");

    items.clearSelection();
    EXPECT_FALSE(view.editHatchItem());
    EXPECT_DOUBLE_EQ(view.boundsWidth(), 22) << "no selection keeps the scale";
}

TEST(HatchViewFit, WalksByTwoPointsInClosedForm)
{
    struct Row {
        const char* name;
        double frame, step, width;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The factor 5.66929133858264 is two steps of one millimetre in points, 2 × 72 / 25.4. A step
    // of 10 gives 56.69, so 20 climbs by twos to 58. The third row's two steps lie just above the
    // frame of 20, which forces a single climb to 22.
    const Row rows[] = {
        {"down to the first width not above two steps", 200, 4, 22},
        {"up to the first width not below two steps", 20, 10, 58},
        {"up at least once", 20, 20.0 / 5.66929133858264 + 1e-9, 22},
        {"pitch 0 keeps the view's size: scale 1", 200, 0, 200},
        {"a negative pitch keeps it", 200, -3, 200},
        {"no number keeps it", 200, std::nan(""), 200},
        {"an infinite pitch keeps it", 200, inf, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(KRVHatchView::fittedBoundsWidth(row.frame, row.step), row.width);
    }
    // A pitch typed or read as 1e12 mm: the walk of 2-point steps would never end.
    const double huge = KRVHatchView::fittedBoundsWidth(200, 1e12);
    EXPECT_GE(huge, 1e12 * 5.66929133858264);
    // One walking step of 2 points is the most the result may overshoot; the extra half point
    // allows for rounding at this size.
    EXPECT_LT(huge, 1e12 * 5.66929133858264 + 2.5);
}

TEST_F(HatchViewTest, ZoomHalvesAndDoublesWithinSixteenPowersOfTwo)
{
    view.setBoundsWidth(100);
    view.enlargeScale();
    view.enlargeScale();
    // Enlarging halves the bounds width, 100 to 50 to 25; the three reductions then double it to
    // 200, the view's own width, which is scale 1.
    EXPECT_DOUBLE_EQ(view.boundsWidth(), 25);
    for (int i = 0; i < 3; ++i)
        view.reduceScale();
    EXPECT_DOUBLE_EQ(view.boundsWidth(), 200);
    EXPECT_EQ(KRVHatchItemEditNibController::magnificationText(reported.back()), "1/1 times");

    // From scale 1, 16 doublings reach the upper limit and 32 halvings lead from there to the
    // lower one, so both loops run well past their limits.
    for (int i = 0; i < 40; ++i)
        view.reduceScale();
    EXPECT_DOUBLE_EQ(view.viewScale(), std::ldexp(1.0, 16));
    for (int i = 0; i < 80; ++i)
        view.enlargeScale();
    EXPECT_DOUBLE_EQ(view.viewScale(), std::ldexp(1.0, -16));
}

TEST_F(HatchViewTest, TheCurrentPartDrawsInItsColourTheOthersInLightGrey)
{
    const QColor blue(0, 0, 255);
    const QColor grey = pf::Color::lightGrayColor().toQColor();
    items.setSelectionIndex(0);
    // At scale 1 the 200 points hold about 7 steps of the 10 mm part and 17 of the 4 mm part, so
    // both have lines in sight.
    view.setBoundsWidth(200);

    parts.setSelectionIndex(1);
    // The selection in the parts list is carried into the hatch itself, not just into the picture.
    EXPECT_EQ(hatch->currentHatchPartIndex(), 1U);
    QImage image = rendered();
    EXPECT_GT(countNear(image, blue), 0) << "the selected part in its colour";
    EXPECT_GT(countNear(image, grey), 0) << "the other part in light grey";
    EXPECT_GT(countNear(image, QColor(255, 0, 0)), 0) << "the centre disc";

    parts.setSelectionIndex(0);
    image = rendered();
    EXPECT_EQ(countNear(image, blue), 0) << "a part not selected is grey";
}

TEST_F(HatchViewTest, SwitchingTheKindRefitsToThePatternStep)
{
    hatch->setXStep(30);
    hatch->setYStep(20);
    items.setSelectionIndex(0);
    // The pattern steps of 30 and 20 do not count while the hatch is of the line kind; the 4 mm
    // pitch still decides.
    EXPECT_DOUBLE_EQ(view.boundsWidth(), 22);
    // The change is made through the list's selection, and the view must refit without a new
    // selection. The fit starts again from the view's width of 200 and comes down to 112; climbing
    // from the present 22 would have ended at 114.
    items.setValueForKeyPath(1, QStringLiteral("selection.hatchKind"));
    EXPECT_DOUBLE_EQ(view.boundsWidth(), 112) << "two steps of 20 mm: 113.4 points";
}

TEST_F(HatchViewTest, ADroppedColourBecomesOpaqueOnTheCurrentPartOrThePattern)
{
    items.setSelectionIndex(0);
    parts.setSelectionIndex(1);
    // Whether the view takes the data when it enters, and then the drop.
    auto drop = [this](const QMimeData& data) {
        // The enter has to come first: Qt delivers a drop to the widget that accepted the drag.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        return enter.isAccepted();
    };
    auto colour = [](const QColor& color) {
        auto data = std::make_unique<QMimeData>();
        data->setColorData(color);
        return data;
    };
    // The temporary data lives until the whole expression ends, so it outlasts both events. The
    // alpha of 128 must come out as 1, on the part selected in the list.
    EXPECT_TRUE(drop(*colour(QColor(255, 0, 0, 128))));
    EXPECT_EQ(hatch->hatchPartAtIndex(1)->strokeColor(), pf::Color(1, 0, 0, 1));

    // With kind 1 the same drop goes to the pattern colour, though a part is still selected.
    hatch->setHatchKind(1);
    EXPECT_TRUE(drop(*colour(QColor(0, 255, 0, 10))));
    EXPECT_EQ(hatch->patternColor(), pf::Color(0, 1, 0, 1));

    QMimeData text;
    text.setText(QStringLiteral("red"));
    EXPECT_FALSE(drop(text));
    EXPECT_EQ(hatch->patternColor(), pf::Color(0, 1, 0, 1));
}

// A list may go before the previews that follow it (a sheet's controls are torn down in any
// order): the previews forget it and unbind, and their own end, without reaching it.
TEST(PreviewLifetime, AListGoneFirstLeavesThePreviewsUnbound)
{
    KRVHatchView hatchView;
    KRVDashView dashView;
    {
        KRVArrayController list;
        hatchView.bindValue(&list);
        // One list serves both bindings of the hatch view, so its end has to release both.
        hatchView.bindPartsValue(&list);
        dashView.bindValue(&list);
        ASSERT_EQ(dashView.observable(), &list);
    }
    EXPECT_EQ(dashView.observable(), nullptr);
    // Unbinding after the list has gone must be harmless, as must the views' destructors, which
    // run when the test returns.
    hatchView.unbindValue();
    hatchView.unbindPartsValue();
    dashView.unbindValue();
}

} // namespace
