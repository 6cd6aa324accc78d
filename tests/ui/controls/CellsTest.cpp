/*
 * Draws the cells of several controls into small transparent images and checks chosen pixels, so
 * no window has to be shown. The render helper supplies image and painter, expectGray demands an
 * opaque gray, and untouched demands that nothing was painted at a point. State such as the tag,
 * the highlight or the enabled flag is passed with each drawing, whereas the gradient button keeps
 * the mouse's presence in the cell and the direction cell keeps its first arrow path.
 */
#include "ui/controls/KRVCell.h"
#include "ui/controls/KRVDirectionIndicatorCell.h"
#include "ui/controls/KRVDrawFrameCell.h"
#include "ui/controls/KRVDrawerIndicatorCell.h"
#include "ui/controls/KRVGradientButtonCell.h"
#include "ui/controls/KRVPositionIndicatorCell.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <functional>

namespace {

// The drawing on a transparent image of the given size.
QImage render(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing them to alpha 0 is what lets untouched tell
    // painted from unpainted points.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// A gray level of the colour text form, as a byte.
int level(double white)
{
    // Rounds to the nearest byte: a third gives 85, and a half, 127.5, gives 128.
    return static_cast<int>(std::lround(white * 255));
}

// The colour may be off by 2 in each channel, but the alpha must be exactly 255. Sample points
// therefore have to lie well inside a shape, not on an edge blended with the transparent
// background.
void expectGray(const QImage& image, QPoint at, int expected)
{
    SCOPED_TRACE(testing::Message() << "pixel " << at.x() << ", " << at.y());
    const QColor pixel = image.pixelColor(at);
    EXPECT_EQ(pixel.alpha(), 255);
    EXPECT_NEAR(pixel.red(), expected, 2);
    EXPECT_NEAR(pixel.green(), expected, 2);
    EXPECT_NEAR(pixel.blue(), expected, 2);
}

// Looks at the alpha alone, so paint of any colour counts as a touch, however faint.
bool untouched(const QImage& image, QPoint at)
{
    return image.pixelColor(at).alpha() == 0;
}

TEST(Cells, SelectedListCellShowsAWhiteTitleOnTheSelectionColour)
{
    KRVCell cell;
    QFont font;
    // A size in pixels keeps the title independent of the screen's resolution, and 14 fits the
    // frame height of 20.
    font.setPixelSize(14);
    cell.setFont(font);
    cell.setTitle(QStringLiteral("WWW"));
    const QRectF frame(0, 0, 80, 20);
    const QColor selection = QGuiApplication::palette().color(QPalette::Highlight);
    // Counts only pure, opaque white. Blended glyph edges are left out, so the test asks for more
    // than zero and not for an exact number.
    auto whitePixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(Qt::white);
        return count;
    };

    const QImage plain =
        render({80, 20}, [&](QPainter& p) { cell.drawInteriorWithFrame(p, frame, false); });
    EXPECT_TRUE(untouched(plain, {1, 1})) << "no selection colour";
    EXPECT_EQ(whitePixels(plain), 0);

    const QImage selected =
        render({80, 20}, [&](QPainter& p) { cell.drawInteriorWithFrame(p, frame, true); });
    EXPECT_EQ(selected.pixelColor(1, 1), selection);
    EXPECT_GT(whitePixels(selected), 0) << "the title in white";
}

TEST(Cells, DirectionArrowPointsToPlusXForTagZero)
{
    // Inside the upper barb of the arrow head; the barb of the other arrow is its mirror.
    const QPoint rightBarb(13, 6), leftBarb(7, 6);
    // The sample points lie three pixels to either side of x = 10, the middle of this frame; a
    // frame of another size would need other points.
    const QRectF frame(0, 0, 20, 20);
    KRVDirectionIndicatorCell toPlusX;
    const QImage plus =
        render({20, 20}, [&](QPainter& p) { toPlusX.drawWithFrame(p, frame, {.tag = 0}); });
    expectGray(plus, rightBarb, level(1.0 / 3));
    EXPECT_TRUE(untouched(plus, leftBarb));

    KRVDirectionIndicatorCell toMinusX;
    const QImage minus =
        render({20, 20}, [&](QPainter& p) { toMinusX.drawWithFrame(p, frame, {.tag = 1}); });
    expectGray(minus, leftBarb, level(1.0 / 3));
    EXPECT_TRUE(untouched(minus, rightBarb));

    // Highlighting paints behind the arrow too. The left barb's point, empty in the normal
    // drawing, takes the dark gray 85, and the arrow turns from 85 to the lighter 170.
    const QImage pressed = render({20, 20}, [&](QPainter& p) {
        toPlusX.drawWithFrame(p, frame, {.highlighted = true, .tag = 0});
    });
    expectGray(pressed, rightBarb, level(2.0 / 3));
    expectGray(pressed, leftBarb, level(1.0 / 3));
}

TEST(Cells, DirectionArrowIsBuiltOnceWhateverFrameComesLater)
{
    // The path is kept from the first call. The 40 by 40 frame still returns the arrow made for 20
    // by 20, whose tip is at 20 - 1 = 19, so one cell object cannot serve frames of different
    // sizes.
    KRVDirectionIndicatorCell cell;
    const QRectF first = cell.arrow1PathWithCellFrame({0, 0, 20, 20}).boundingRect();
    EXPECT_EQ(cell.arrow1PathWithCellFrame({0, 0, 40, 40}).boundingRect(), first);
    EXPECT_DOUBLE_EQ(first.right(), 19) << "the tip at the right edge less one";
}

TEST(Cells, DisabledFramePopUpTakesThePaleColours)
{
    KRVDrawFrameCell cell;
    const QRectF frame(0, 0, 40, 20);
    // The base line is the last of the 20 pixel rows and y = 0 the first; the point at y = 2 lies
    // below the top line, in the gradient.
    const QPoint baseLine(20, 19), nearTop(20, 2);
    const QImage enabled =
        render({40, 20}, [&](QPainter& p) { cell.drawWithFrame(p, frame, true); });
    expectGray(enabled, baseLine, level(0.82));
    expectGray(enabled, {20, 0}, level(0.46));
    const QImage disabled =
        render({40, 20}, [&](QPainter& p) { cell.drawWithFrame(p, frame, false); });
    expectGray(disabled, baseLine, level(0.75));
    expectGray(disabled, {20, 0}, level(0.65));
    // Only the order of the two shades is tested, so the gradient's exact colours may change
    // without breaking this.
    EXPECT_GT(enabled.pixelColor(nearTop).red(), disabled.pixelColor(nearTop).red())
        << "the paler gradient";
}

TEST(Cells, HoverBorderShowsOnlyWhileTheMouseIsInsideAnEnabledButton)
{
    KRVGradientButtonCell cell;
    const QRectF frame(0, 0, 30, 20);
    // Refers to the cell, so each call shows the hover state at that moment.
    auto draw = [&](bool enabled) {
        return render({30, 20},
                      [&](QPainter& p) { cell.drawWithFrame(p, frame, {.enabled = enabled}); });
    };
    EXPECT_TRUE(untouched(draw(true), {0, 10})) << "the mouse is outside";
    cell.mouseEntered();
    expectGray(draw(true), {0, 10}, level(0.5));
    // The mouse is still inside here: being disabled is enough to hide the border.
    EXPECT_TRUE(untouched(draw(false), {0, 10})) << "disabled";
    cell.mouseExited();
    EXPECT_TRUE(untouched(draw(true), {0, 10}));
}

TEST(Cells, PositionIndicatorShowsADotWhenOn)
{
    KRVPositionIndicatorCell cell;
    const QRectF frame(0, 0, 20, 20);
    const QImage on =
        render({20, 20}, [&](QPainter& p) { cell.drawWithFrame(p, frame, {.on = true}); });
    expectGray(on, {10, 10}, level(1.0 / 3));
    const QImage off = render({20, 20}, [&](QPainter& p) { cell.drawWithFrame(p, frame, {}); });
    EXPECT_TRUE(untouched(off, {10, 10}));
    // Switched off, the indicator loses only its dot. The outline near the top edge is still
    // drawn, at gray 128.
    expectGray(off, {10, 1}, level(0.5));
}

TEST(Cells, DrawerIndicatorFramesTheButtonInLightGray)
{
    KRVDrawerIndicatorCell cell;
    const QImage image = render({30, 20}, [&](QPainter& p) {
        cell.drawWithFrame(p, {0, 0, 30, 20});
    });
    // The first point is on the left edge and the second in the interior, which must stay clear
    // because the cell draws a frame and no filling.
    expectGray(image, {1, 10}, level(0.6));
    EXPECT_TRUE(untouched(image, {14, 10}));
}

} // namespace
