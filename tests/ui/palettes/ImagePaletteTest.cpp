#include "EditPaletteFixture.h"

#include "shapes/KRVImage.h"
#include "support/PointExpectations.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVImageEditPaletteController.h"

#include <QImage>

namespace {

using ImagePaletteTest = EditPaletteFixture;
using Button = KRVEditPaletteController::Button;

const QString imageFractionKey = QStringLiteral("fraction");
const QString imageWidthKey = QStringLiteral("rectWidth");
const QString imageNaturalKey = QStringLiteral("naturalSize");

KRVImageEditPaletteController& imagePalette()
{
    return KRVImageEditPaletteController::sharedImageEditPaletteController();
}

// A picture of 200 × 100 points (pixels at 72 an inch) in the rectangle.
std::shared_ptr<KRVImage> placedImage(const KRVRect& rect, double angle = 0)
{
    QImage raster(200, 100, QImage::Format_ARGB32);
    raster.fill(Qt::red);
    QString error;
    auto shape = std::make_shared<KRVImage>();
    shape->setImage(KRVPicture::pictureWithImage(raster, error));
    shape->setRectangle(rect);
    shape->setRotationAngle(angle);
    return shape;
}

KRVPoint imageTopRight(KRVImage& shape)
{
    shape.makeCornerPoints();
    return shape.pAt2();
}

} // namespace

TEST_F(ImagePaletteTest, NaturalSizeKeepsTheAnchorAndTheCopysVerticalFlip)
{
    const auto shape = placedImage({{10, 20, 0}, {50, 50}});
    shape->setFlippedHorizontally(true);
    shape->setFlippedVertically(true);
    place({shape});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_FALSE(imagePalette().naturalCheckBox().isChecked());
        imagePalette().naturalCheckBox().setChecked(true);
        imagePalette().anchorMatrix().selectCellWithTag(9);
        palette.buttonAction(Button::OK);
    });
    // 200 × 100 points at 1:1.
    EXPECT_NEAR(shape->rectWidth(), 70.5556, 1e-3);
    EXPECT_NEAR(shape->rectHeight(), 35.2778, 1e-3);
    expectPoint(imageTopRight(*shape), {60, 70, 0}, 1e-9);
    EXPECT_FALSE(shape->flippedHorizontally());
    EXPECT_TRUE(shape->flippedVertically());

    // The switch is off again at the next opening: the typed width counts.
    edit([](KRVEditPaletteController& palette) {
        EXPECT_FALSE(imagePalette().naturalCheckBox().isChecked());
        EXPECT_TRUE(type(palette, imageWidthKey, QStringLiteral("30")));
        palette.buttonAction(Button::OK);
    });
    EXPECT_NEAR(shape->rectWidth(), 30, 1e-9);
}

TEST_F(ImagePaletteTest, PluralWritesOnlyTheTickedKeys)
{
    const struct {
        const char* name;
        bool naturalBox;
        QStringList ticked;
        bool naturalSizes;
        bool opacityChanged;
    } cases[] = {
        {"natural switch without its key", true, {imageFractionKey}, false, true},
        {"opacity only", false, {imageFractionKey}, false, true},
        {"natural switch with its key", true, {imageNaturalKey}, true, false},
        {"natural key without the switch", false, {imageNaturalKey}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto first = placedImage({{0, 0, 0}, {40, 30}});
        const auto second = placedImage({{100, 0, 0}, {20, 60}}, 30);
        second->setFlippedVertically(true);
        place({first, second});
        const KRVRect secondRect = second->rectangle();
        edit([&](KRVEditPaletteController& palette) {
            imagePalette().naturalCheckBox().setChecked(c.naturalBox);
            for (const QString& key : c.ticked)
                tick(palette, key);
            type(palette, imageFractionKey, QStringLiteral("0.25"));
            type(palette, imageWidthKey, QStringLiteral("99"));
            palette.buttonAction(Button::OK);
        });
        for (const auto& shape : {first, second}) {
            EXPECT_EQ(shape->fraction(), c.opacityChanged ? 0.25f : 1.0f);
            if (c.naturalSizes) {
                EXPECT_NEAR(shape->rectWidth(), 70.5556, 1e-3);
            }
        }
        if (!c.naturalSizes) {
            EXPECT_EQ(first->rectangle(), (KRVRect{{0, 0, 0}, {40, 30}}));
            EXPECT_NEAR(second->rectangle().size.width, secondRect.size.width, 1e-9);
            EXPECT_NEAR(second->rectangle().size.height, secondRect.size.height, 1e-9);
        }
        EXPECT_EQ(second->rotationAngle(), 30);
        // The natural size clears the mirror; nothing else touches it.
        EXPECT_EQ(second->flippedVertically(), !c.naturalSizes);
    }
}

TEST_F(ImagePaletteTest, OneUndoRestoresTheRectangleAndTheOpacity)
{
    const auto shape = placedImage({{10, 20, 0}, {40, 30}});
    place({shape});
    edit([](KRVEditPaletteController& palette) {
        imagePalette().anchorMatrix().selectCellWithTag(5);
        type(palette, imageWidthKey, QStringLiteral("60"));
        type(palette, imageFractionKey, QStringLiteral("0.5"));
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(shape->rectangle(), (KRVRect{{0, 20, 0}, {60, 30}}));
    EXPECT_EQ(shape->fraction(), 0.5f);
    undo().undo();
    EXPECT_EQ(shape->rectangle(), (KRVRect{{10, 20, 0}, {40, 30}}));
    EXPECT_EQ(shape->fraction(), 1.0f);
    EXPECT_FALSE(undo().canUndo());
    undo().redo();
    EXPECT_EQ(shape->rectangle(), (KRVRect{{0, 20, 0}, {60, 30}}));
    EXPECT_EQ(shape->fraction(), 0.5f);
}

TEST_F(ImagePaletteTest, ShapesThatAreNoImagesAreLeftAlone)
{
    const auto picture = placedImage({{0, 0, 0}, {40, 30}});
    const auto other = rectangle({{100, 0, 0}, {40, 30}});
    place({picture});
    section->addShapes({other});
    undo().removeAllActions();
    edit([&](KRVEditPaletteController& palette) {
        type(palette, imageWidthKey, QStringLiteral("10"));
        palette.applyEditPropertiesToShapes({other, picture});
        palette.buttonAction(Button::Cancel);
    });
    EXPECT_EQ(other->rectangle(), (KRVRect{{100, 0, 0}, {40, 30}}));
    EXPECT_EQ(picture->rectWidth(), 10);
}
