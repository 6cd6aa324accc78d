/*
 * Checks the picture of the selection that is shown while dragging: its size and margin, its turn
 * with the sheet, its clipping to the visible part, its colours and what it draws for texts and
 * dimensions. Each test selects shapes in a ShownSelection and calls makeDraggingImageToRect,
 * which fills in the display rect and leaves the picture in the view. The rect excludes the margin
 * of 4 pixels that the picture has on each side, so positions taken from it are shifted by 4
 * before pixels are read.
 */
#include "SelectionViewSupport.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/TextStorage.h"

#include <algorithm>
#include <cmath>

namespace {

using selectiontest::ShownSelection;

// Keeps the sheets' background colour for the test's lifetime.
struct SheetBackground {
    // The old colour is saved in the initializer, before the body replaces it. Make this before
    // the ShownSelection, so that the view is built with the new colour.
    explicit SheetBackground(pf::Color color)
        : previous(KRVAppDelegate::sharedAppDelegate().backGroundColor())
    {
        KRVAppDelegate::sharedAppDelegate().setBackGroundColor(color);
    }
    ~SheetBackground() { KRVAppDelegate::sharedAppDelegate().setBackGroundColor(previous); }
    std::optional<pf::Color> previous;
};

TEST(DraggingImage, ThePictureIsTheSelectionAtScreenResolutionWithAMargin)
{
    ShownSelection shown(2);
    const auto a = shown.square({0, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({a});
    NSRect rect;
    shown.view().makeDraggingImageToRect(rect);
    const NSRect expected = shown.section->convertRectToDisplayFromInner(a->realBounds());
    EXPECT_NEAR(rect.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(rect.size.width, expected.size.width, 1e-9);
    // The view is at zoom 2, so the picture has twice the rect's width plus 4 on either side.
    EXPECT_FLOAT_EQ(shown.view().draggingImageSize().width, 2 * expected.size.width + 8);
    EXPECT_FLOAT_EQ(shown.view().draggingImageSize().height, 2 * expected.size.height + 8);
    EXPECT_FALSE(shown.view().draggingImage().isNull());

    // Moved: the picture's rect follows the mouse's displacement from the start, its margin
    // outside.
    const NSRect moved =
        shown.view().moveDraggingImageWithCurPoint({130, 90}, rect.origin, {100, 100}, 0.5);
    // The mouse went from {100, 100} to {130, 90}, a displacement of +30 and −10. The margin
    // shrinks with the scale, 4 · 0.5 = 2, and is taken off the origin so that the shape itself
    // stays under the mouse.
    EXPECT_NEAR(moved.origin.x, rect.origin.x + 30 - 4 * 0.5, 1e-6);
    EXPECT_NEAR(moved.origin.y, rect.origin.y - 10 - 4 * 0.5, 1e-6);
    EXPECT_NEAR(moved.size.width, 0.5 * shown.view().draggingImageSize().width, 1e-6);
}

// On a turned sheet the picture shows the selection as the view does: turned with the sheet,
// filling the rect that covers it.
TEST(DraggingImage, OnATurnedSheetThePictureIsTurnedWithIt)
{
    ShownSelection shown;
    // The angle takes effect in the conversions once setTransform() has been called.
    shown.section->setAngle(90);
    shown.section->setTransform();
    // A bar 40 mm long and 4 mm across the sheet's x axis: upright on the screen.
    const auto bar = shown.square({0, 0, 0}, 4);
    // Moves the two right corners of the 4 mm square out to x = 40. The cached values must be
    // cleared before the bounds are made again, or they could still be those of the square.
    bar->outLine()->replacePointAtIndex(1, {40, 0, 0});
    bar->outLine()->replacePointAtIndex(2, {40, 4, 0});
    bar->clearCacheValue();
    bar->makeRealBounds();
    shown.selection().replaceSelectedShapes({bar});
    NSRect rect;
    shown.view().makeDraggingImageToRect(rect);
    const NSRect expected = shown.section->convertRectToDisplayFromInner(bar->realBounds());
    EXPECT_NEAR(rect.size.width, expected.size.width, 1e-9);
    EXPECT_GT(rect.size.height, 5 * rect.size.width) << "upright on the screen";
    const QImage picture = shown.view().draggingImage();
    ASSERT_FALSE(picture.isNull());
    // Its outline runs down both long sides of the picture, inside the margin of 4.
    const double ratio = picture.devicePixelRatio();
    // Looks two pixels to each side, as rounding and the line's width can shift the outline a
    // little. Positions are in the picture's own units and are multiplied by the pixel ratio to
    // reach real pixels.
    const auto inked = [&](double x, double y) {
        for (int dx = -2; dx <= 2; ++dx)
            if (picture.pixelColor(int(x * ratio) + dx, int(y * ratio)).alpha() > 0)
                return true;
        return false;
    };
    const double height = shown.view().draggingImageSize().height;
    // Starts and stops 8 away from the ends, so that the short sides cannot pass for the long
    // ones.
    for (double y = 8; y < height - 8; y += 8) {
        EXPECT_TRUE(inked(4, y)) << "left side at " << y;
        EXPECT_TRUE(inked(4 + rect.size.width, y)) << "right side at " << y;
    }
}

TEST(DraggingImage, ASelectionFarLargerThanTheWindowIsPicturedWhereVisible)
{
    ShownSelection shown;
    const auto huge = shown.square({-1000, -1000, 0}, 3000);
    shown.selection().replaceSelectedShapes({huge});
    NSRect rect;
    shown.view().makeDraggingImageToRect(rect);
    const NSRect visible = shown.view().visibleRect();
    EXPECT_TRUE(KRVDisplayRectContainsRect(visible, rect));
    // The margins take 8 of the 9 pixels; the last one leaves room for rounding up.
    EXPECT_LE(shown.view().draggingImage().width(), visible.size.width + 9);
}

TEST(DraggingImage, TheOutlineIsLightOnADarkSheetAndDarkOnALightOne)
{
    const struct {
        const char* name;
        double background;
        bool light;
    } rows[] = {{"dark sheet", 0.2, true}, {"light sheet", 0.9, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SheetBackground background(pf::Color::fromWhite(row.background));
        ShownSelection shown;
        shown.selection().replaceSelectedShapes({shown.square({0, 0, 0}, 20)});
        NSRect rect;
        shown.view().makeDraggingImageToRect(rect);
        const QImage& picture = shown.view().draggingImage();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Skips the empty background and the half-covered pixels at the edges of lines,
                // whose colour says little about the outline.
                if (pixel.alpha() < 200)
                    continue;
                ++drawn;
                EXPECT_EQ(pixel.lightness() > 128, row.light);
            }
        // Without this, an empty picture would pass, since the loop would have compared nothing.
        EXPECT_GT(drawn, 0);
    }
}

TEST(DraggingImage, TheTurnRunsCounterClockwiseFromTheFirstPoint)
{
    const NSPoint centre{50, 50};
    const NSPoint first{60, 50};
    EXPECT_DOUBLE_EQ(KRVGraphicView::draggingImageAngle(first, first, centre), 0);
    EXPECT_NEAR(KRVGraphicView::draggingImageAngle({50, 60}, first, centre), 90, 1e-9);
    // A touch clockwise of the start, about 0.57 degrees, must come out near 359.43 and not as a
    // negative angle.
    const double clockwise = KRVGraphicView::draggingImageAngle({60, 49.9}, first, centre);
    EXPECT_LT(clockwise, 360);
    EXPECT_GT(clockwise, 359);

    ShownSelection shown;
    shown.selection().replaceSelectedShapes({shown.square({0, 0, 0}, 20)});
    NSRect rect;
    shown.view().makeDraggingImageToRect(rect);
    // A half turn about the picture's own corner puts the rect on the other side of it.
    const NSRect turned = shown.view().rotateDraggingImageWithCurPoint(
        {rect.origin.x - 10, rect.origin.y}, rect.origin, {rect.origin.x + 10, rect.origin.y},
        rect.origin, 1);
    // The mouse goes from 10 right of the corner to 10 left of it, which is 180 degrees. The rect
    // then reaches from the corner down and to the left, so its origin lies a full width and
    // height away; the 1 is tolerance.
    EXPECT_LT(turned.origin.x, rect.origin.x - rect.size.width + 1);
    EXPECT_LT(turned.origin.y, rect.origin.y - rect.size.height + 1);
}

} // namespace

namespace {

// The largest alpha of the picture in the 5 by 5 pixels around the section point, as the
// picture of the shapes made with the rect maps it.
int alphaAround(const QImage& picture, const KRVSectionItem& section, NSRect rect, double zoom,
                KRVPoint p)
{
    // Finds the section point at the picture's lower-left corner and measures p from there. The
    // offset is scaled but not turned, so this holds only for a sheet without an angle.
    const KRVPoint o = section
                           .convertRectToInnerFromDisplay({{rect.origin.x, rect.origin.y, 0},
                                                           {rect.size.width, rect.size.height}})
                           .origin;
    const double k = zoom * 2.83464566929132 / section.scaleFactor();
    // Adds the margin of 4 to the scaled offset. With o at {0, 0}, zoom 2 and scale factor 1, k is
    // about 5.67, so a point 15 up lies 4 + 85 = 89 pixels above the bottom row; y is flipped
    // because image rows count down.
    const int x = int(std::lround(4 + (p.x - o.x) * k));
    const int y = picture.height() - 1 - int(std::lround(4 + (p.y - o.y) * k));
    int alpha = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (picture.valid(x + dx, y + dy))
                alpha = std::max(alpha, picture.pixelColor(x + dx, y + dy).alpha());
    return alpha;
}

} // namespace

TEST(DraggingImage, TextAreasShowTheirTextAndDimensionsTheirLinesAndTextFrames)
{
    ShownSelection shown(2);

    // A text area: the frame and the text inside it, not only an outline.
    auto area = std::make_shared<KRVText>();
    {
        // Keeps the building of the shape out of the undo history. The pause ends with the block,
        // before the shape is added to the section.
        const pf::UndoRegistrationPause pause(&shown.undo());
        area->setSectionItem(shown.section);
        area->setRectangle({{0, 0, 0}, {60, 30}});
        pf::TextAttributes attributes;
        attributes.fontName = QStringLiteral("Osaka");
        attributes.fontSize = 24;
        area->setContents(pf::TextStorage(QStringLiteral("HHH"), attributes));
        area->setLayerItem(shown.layers[0]);
        area->makeRealBounds();
    }
    shown.section->addShapes({area});
    shown.selection().replaceSelectedShapes({area});
    NSRect rect;
    shown.view().makeDraggingImageToRect(rect);
    const QImage textPicture = shown.view().draggingImage();
    // Within the frame, clear of it by 5 pixels.
    int inside = 0;
    for (int y = 9; y < textPicture.height() - 9; ++y)
        for (int x = 9; x < textPicture.width() - 9; ++x)
            inside += textPicture.pixelColor(x, y).alpha() > 200 ? 1 : 0;
    EXPECT_GT(inside, 0) << "the text";
    // {0, 15} is the middle of the left side of the 60 by 30 frame, away from the corners.
    EXPECT_GT(alphaAround(textPicture, *shown.section, rect, 2, {0, 15, 0}), 100) << "the frame";

    // A straight dimension: its line and the frame its text stands in.
    auto dimension = std::make_shared<KRVStraightDimension>();
    {
        const pf::UndoRegistrationPause pause(&shown.undo());
        dimension->setSectionItem(shown.section);
        const auto style = KRVStraightDimensionStyle::make();
        // Style and dimension are linked in both directions before the points are set and the
        // bounds are made.
        style->setDimension(dimension);
        dimension->setDimensionStyle(style);
        dimension->setPoint0(KRVMakePoint(0, 50));
        dimension->setPoint1(KRVMakePoint(100, 50));
        dimension->setPoint2(KRVMakePoint(0, 40));
        dimension->setDistance(100);
        dimension->setAngle(0);
        dimension->setLayerItem(shown.layers[0]);
        dimension->makeRealBounds();
    }
    shown.section->addShapes({dimension});
    shown.selection().replaceSelectedShapes({dimension});
    shown.view().makeDraggingImageToRect(rect);
    const QImage dimensionPicture = shown.view().draggingImage();
    // Point 2 puts the dimension line at y = 40, and x = 50 is halfway between the measured points
    // at 0 and 100.
    EXPECT_GT(alphaAround(dimensionPicture, *shown.section, rect, 2, {50, 40, 0}), 100)
        << "the dimension line";
    const KRVRect text = dimension->currentStringRect();
    // The string rect is in the text's own coordinates, so the middle of its left side must go
    // through the string's transform to become a section point.
    const KRVPoint textLeft =
        KRVTransformPoint(dimension->currentStringTransform(),
                          {text.origin.x, text.origin.y + text.size.height / 2, 0});
    EXPECT_GT(alphaAround(dimensionPicture, *shown.section, rect, 2, textLeft), 100)
        << "the text's frame";
}
