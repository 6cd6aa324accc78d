/*
 * Draws palette controls into images and checks single pixels or the balance of dark ones, then
 * sends mouse events to the same controls and checks what changes. The helpers turn a widget into
 * an image, compare a pixel with a grey level and find where the dark pixels lie. The palettes
 * come from shared controllers whose state outlives a test, so the drawer state and the move angle
 * are put back after use. The direction buttons are clicked inside a modal run, since their effect
 * is the code that the run returns.
 */
#include "ui/controls/KRVDirectionIndicatorButton.h"
#include "ui/controls/KRVDrawFrameCell.h"
#include "ui/controls/KRVDrawerIndicatorButton.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVArcEditPaletteController.h"
#include "ui/palettes/KRVCircleCreatePaletteController.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"
#include "ui/palettes/KRVGLOperationPaletteController.h"
#include "ui/palettes/KRVGroupEditPaletteController.h"
#include "ui/palettes/KRVRectangleEditPaletteController.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The cells of the controls as the palettes show them: the drawer buttons, the start and end
// of a move along an edge, the anchor points of the edit palettes and the palettes' pop-ups.

namespace {

// Renders the widget as it is at the time of the call, so a change of state needs a new picture.
// The fixed format gives the pixel checks an alpha channel whatever format the grab has.
QImage picture(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The grey level of a cell colour given as white 0 to 1.
int grey(double white)
{
    // Rounds to the nearest of the 256 levels: 0.6 gives 153.
    return int(std::lround(white * 255));
}

// Compares red, green and blue separately, so a tinted pixel of the right brightness fails. Each
// channel may be off by 3 levels, and the trace names the pixel in a failure.
void expectGrey(const QImage& image, QPoint at, int expected)
{
    SCOPED_TRACE(testing::Message() << "pixel " << at.x() << ", " << at.y());
    const QColor pixel = image.pixelColor(at);
    EXPECT_NEAR(pixel.red(), expected, 3);
    EXPECT_NEAR(pixel.green(), expected, 3);
    EXPECT_NEAR(pixel.blue(), expected, 3);
}

// The alpha test comes first in importance: a transparent pixel reads as 0, 0, 0 and would
// otherwise count as dark. The brightest channel must be under 100, so a strong colour such as
// pure red is not dark.
bool isDark(const QColor& pixel)
{
    return pixel.alpha() > 200 && std::max({pixel.red(), pixel.green(), pixel.blue()}) < 100;
}

// Where the dark pixels of the picture lie on average, from its centre.
QPointF darkCentroidFromCentre(const QImage& image)
{
    QPointF sum;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isDark(image.pixelColor(x, y))) {
                // The half steps take the middle of each pixel, which makes an evenly dark image
                // average out exactly at its centre.
                sum += QPointF(x + 0.5, y + 0.5);
                ++count;
            }
    // The result is in pixels with y growing downwards. An image without dark pixels gives 0, 0
    // rather than a division by zero, and that fails the direction checks that ask for more than
    // 1.
    return count ? sum / count - QRectF(image.rect()).center() : QPointF();
}

// One palette under test. The functions fetch the window and read the drawer state at each call,
// so a row shows the state after a click and not a stored one.
struct DrawerRow {
    const char* palette;
    std::function<QDialog&()> window;
    std::function<bool()> isOpen;
};

TEST(PaletteCells, EveryDrawerButtonWearsTheDrawerIndicatorAndAClickTogglesTheDrawer)
{
    auto& circle = KRVCircleCreatePaletteController::sharedCircleCreatePaletteController();
    auto& arc = KRVArcEditPaletteController::sharedArcEditPaletteController();
    const DrawerRow rows[] = {
        {"a numeric palette", [&]() -> QDialog& { return circle.window(); },
         [&] { return circle.isDrawerOpen(); }},
        {"an edit palette", [&]() -> QDialog& { return arc.window(); },
         [&] { return arc.isDrawerOpen(); }},
    };
    for (const DrawerRow& row : rows) {
        SCOPED_TRACE(row.palette);
        QDialog& window = row.window();
        window.show();
        auto* button = window.findChild<KRVDrawerIndicatorButton*>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        // The light frame over the button's own drawing, three pixels wide along its sides.
        const QImage image = picture(*button);
        const int middle = image.height() / 2;
        // Column 1 is the middle of the three frame columns on the left. On the right the frame
        // takes width - 3 to width - 1, so the next check reads its innermost column.
        expectGrey(image, {1, middle}, grey(0.6));
        expectGrey(image, {image.width() - 3, middle}, grey(0.6));

        // The drawer may be open or closed at the start, so only the change is checked. The second
        // click also leaves the shared palette as it was found.
        const bool before = row.isOpen();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_NE(row.isOpen(), before);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(row.isOpen(), before);
        window.hide();
    }
}

// The end button's arrow points along the edge, the start button's against it, at any angle.
TEST(PaletteCells, TheStartAndEndOfAMoveAlongAnEdgeAreArrowsTheWayTheyMove)
{
    auto& palette = KRVDAndDMovePaletteController::sharedDAndDMovePaletteController();
    palette.window();
    const struct {
        float angle;
        // Angles run anticlockwise while y in the picture grows downwards, so 90 points to 0, -1
        // and 225 to the lower left, -1, 1.
        QPointF toEnd;
    } rows[] = {{0, {1, 0}}, {90, {0, -1}}, {180, {-1, 0}}, {225, {-1, 1}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.angle);
        palette.setUpViewWithAngle(row.angle);
        const QPointF end = darkCentroidFromCentre(picture(palette.endButton()));
        const QPointF start = darkCentroidFromCentre(picture(palette.startButton()));
        // The arrow's head outweighs its shaft: the dark pixels lean to where it points.
        EXPECT_GT(QPointF::dotProduct(end, row.toEnd), 1);
        // The start arrow is measured against the same direction and must lean the opposite way,
        // by more than 1 in the dot product. Two arrows drawn alike would fail one of the two
        // checks.
        EXPECT_LT(QPointF::dotProduct(start, row.toEnd), -1);
    }
    // The controller is shared, so the angle goes back to 0.
    palette.setUpViewWithAngle(0);
}

TEST(PaletteCells, APressedDirectionButtonDarkensAndItsClickEndsTheRunItsWay)
{
    auto& palette = KRVDAndDMovePaletteController::sharedDAndDMovePaletteController();
    palette.window();
    palette.setUpViewWithAngle(0);
    KRVDirectionIndicatorButton& start = palette.startButton();
    // A point of the round face clear of either arrow.
    const QPoint face(6, 21);
    // The point must be light at rest, so that a dark pixel there during the press comes from the
    // press.
    EXPECT_FALSE(isDark(picture(start).pixelColor(face)));
    const struct {
        const char* name;
        KRVDirectionIndicatorButton& button;
        long code;
    } rows[] = {
        {"start", palette.startButton(), KRVDAndDMovePaletteController::startCode},
        {"end", palette.endButton(), KRVDAndDMovePaletteController::endCode},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool darkened = false;
        // The function plays the user during runModal below. The picture has to be taken between
        // press and release, while the button is still held down, and the release then completes
        // the click that ends the run.
        KRVModalPaletteController::ModalRunnerScope runner([&](KRVModalPaletteController&) {
            QTest::mousePress(&row.button, Qt::LeftButton, {}, face);
            darkened = isDark(picture(row.button).pixelColor(face));
            QTest::mouseRelease(&row.button, Qt::LeftButton, {}, face);
        });
        EXPECT_EQ(palette.runModal(), row.code);
        EXPECT_TRUE(darkened);
    }
}

TEST(PaletteCells, TheAnchorPointsArePositionIndicatorsWithTheDotOnTheChosenOne)
{
    auto& palette = KRVRectangleEditPaletteController::sharedRectangleEditPaletteController();
    QDialog& window = palette.window();
    window.show();
    auto* anchors = window.findChild<KRVAnchorMatrix*>();
    ASSERT_NE(anchors, nullptr);
    const long chosen = 1;
    const long other = 9;
    anchors->selectCellWithTag(chosen);
    // Takes a new picture for each question, so the answer follows the current selection. The
    // centre of the cell is where the dot is looked for.
    const auto dotAt = [&](long tag) {
        const QPoint centre = anchors->cellFrameWithTag(tag).center().toPoint();
        return isDark(picture(*anchors).pixelColor(centre));
    };
    EXPECT_TRUE(dotAt(chosen));
    EXPECT_FALSE(dotAt(other));

    // The first choice was made through the method, this one goes through the mouse. Both the
    // selected tag and the drawn dot must move from 1 to 9.
    QTest::mouseClick(anchors, Qt::LeftButton, {},
                      anchors->cellFrameWithTag(other).center().toPoint());
    EXPECT_EQ(anchors->selectedTag(), other);
    EXPECT_TRUE(dotAt(other));
    EXPECT_FALSE(dotAt(chosen));
    window.hide();
}

TEST(PaletteCells, ThePalettesPopUpsWearTheFrameAndStillOpenTheirList)
{
    auto& group = KRVGroupEditPaletteController::sharedGroupEditPaletteController();
    auto& booleans = KRVGLOperationPaletteController::sharedGLOperationPaletteController();
    const struct {
        const char* name;
        std::function<QDialog&()> window;
        const char* popUp;
    } rows[] = {
        {"an edit palette", [&]() -> QDialog& { return group.window(); }, "blendMode"},
        {"a palette of a tool", [&]() -> QDialog& { return booleans.window(); }, "flatness"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDialog& window = row.window();
        window.show();
        auto* popUp = window.findChild<QComboBox*>(QLatin1String(row.popUp));
        ASSERT_NE(popUp, nullptr);
        EXPECT_NE(KRVDrawFrameCell::cellOfControl(*popUp), nullptr);
        // Enabled comes last on purpose: the pop-up has to be enabled again for the mouse press
        // after the loop, as a disabled widget takes no mouse input.
        for (const bool enabled : {false, true}) {
            SCOPED_TRACE(enabled ? "enabled" : "disabled");
            popUp->setEnabled(enabled);
            const KRVDrawFrameCell::Colors colours =
                enabled ? KRVDrawFrameCell::normalColors() : KRVDrawFrameCell::paleColors();
            // The frame colour along the top, the base colour in the line under it.
            const QImage image = picture(*popUp);
            const int middle = image.width() / 2;
            // Only the red channel is handed over as the expected level, but the helper compares
            // all three channels with it, so the check holds only for grey colours.
            expectGrey(image, {middle, 0}, colours.frame.toQColor().red());
            expectGrey(image, {middle, image.height() - 1}, colours.base.toQColor().red());
        }
        QTest::mousePress(popUp, Qt::LeftButton);
        EXPECT_TRUE(popUp->view()->isVisible());
        // The list is a window of its own, so it is closed before the palette is hidden.
        popUp->hidePopup();
        window.hide();
    }
}

} // namespace
