#include "EditPaletteFixture.h"

#include "shapes/KRVMarker.h"
#include "ui/controls/KRVMarkerPopUpButton.h"
#include "ui/palettes/KRVMarkerCreatePaletteController.h"

namespace {

using MarkerPaletteTest = EditPaletteFixture;
using Button = KRVEditPaletteController::Button;

KRVMarkerCreatePaletteController& markerPalette()
{
    return KRVMarkerCreatePaletteController::sharedMarkerCreatePaletteController();
}

std::shared_ptr<KRVMarker> marker(KRVPoint centre, long code, float scale, float angle)
{
    auto shape = std::make_shared<KRVMarker>();
    shape->setCenterOPoint(centre);
    shape->setMarkerCode(code);
    shape->setMarkerScale(scale);
    shape->setRotatedAngle(angle);
    return shape;
}

// Chooses the figure of the code in the pop-up, as a click on its picture does.
void chooseCode(long code)
{
    KRVMarkerPopUpButton& popUp = markerPalette().markerPopUpButton();
    const int index = popUp.findData(QVariant::fromValue(qint64(code)));
    ASSERT_GE(index, 0);
    popUp.setCurrentIndex(index);
    emit popUp.activated(index);
}

TEST_F(MarkerPaletteTest, PluralWithOnlyTheScaleTickedChangesOnlyTheScales)
{
    const auto a = marker({0, 0, 0}, 1, 1, 0);
    const auto b = marker({20, 0, 0}, 2, 1.5f, 30);
    const auto c = marker({40, 0, 0}, 5, 0.5f, 90);
    place({a, b, c});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_TRUE(palette.plural());
        EXPECT_FALSE(markerPalette().isCreationMode());
        tick(palette, QStringLiteral("markerScale"));
        EXPECT_TRUE(type(palette, QStringLiteral("markerScale"), QStringLiteral("3")));
        EXPECT_TRUE(type(palette, QStringLiteral("rotatedAngle"), QStringLiteral("10")));
        chooseCode(7);
        palette.buttonAction(Button::OK);
    });
    const struct {
        const char* name;
        std::shared_ptr<KRVMarker> shape;
        long code;
        float angle;
    } rows[] = {{"first", a, 1, 0}, {"second", b, 2, 30}, {"third", c, 5, 90}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(row.shape->markerScale(), 3);
        EXPECT_EQ(row.shape->markerCode(), row.code);
        EXPECT_FLOAT_EQ(row.shape->rotatedAngle(), row.angle);
    }
    undo().undo();
    EXPECT_FLOAT_EQ(b->markerScale(), 1.5f);
    EXPECT_FLOAT_EQ(c->markerScale(), 0.5f);
}

// A scale text the field refused once reached the marker as 0 on OK: an invisible marker.
TEST_F(MarkerPaletteTest, OKRefusesWhileAFieldHoldsRejectedText)
{
    const struct {
        const char* name;
        int markers;
    } rows[] = {{"single", 1}, {"plural", 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShapeList shapes;
        for (int i = 0; i < row.markers; ++i)
            shapes.push_back(marker({double(i) * 10, 0, 0}, 2, 2, 0));
        place(shapes);
        bool refused = false;
        edit([&](KRVEditPaletteController& palette) {
            if (palette.plural())
                tick(palette, QStringLiteral("markerScale"));
            KRVRealTextField* scale = palette.fieldForKey(QStringLiteral("markerScale"));
            scale->setFocus();
            scale->setText(QStringLiteral("abc"));
            palette.buttonAction(Button::OK);
            refused = palette.isRunning();
            palette.buttonAction(Button::Cancel);
        });
        EXPECT_TRUE(refused);
        for (const auto& shape : shapes)
            EXPECT_FLOAT_EQ(std::static_pointer_cast<KRVMarker>(shape)->markerScale(), 2);
        EXPECT_FALSE(undo().canUndo());
        EXPECT_TRUE(undo().isUndoRegistrationEnabled());
    }
}

TEST_F(MarkerPaletteTest, AnEditAfterACreationRunsInEditMode)
{
    const auto shape = marker({0, 0, 0}, 1, 1, 0);
    place({shape});
    markerPalette().window();
    markerPalette().setIsCreationMode(true);
    edit([](KRVEditPaletteController& palette) {
        EXPECT_FALSE(markerPalette().isCreationMode());
        chooseCode(4);
        EXPECT_TRUE(type(palette, QStringLiteral("rotatedAngle"), QStringLiteral("45")));
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(shape->markerCode(), 4);
    EXPECT_FLOAT_EQ(shape->rotatedAngle(), 45);
    EXPECT_FLOAT_EQ(shape->markerScale(), 1);
}

TEST_F(MarkerPaletteTest, CreationModeWritesEveryValueIntoTheHandedMarker)
{
    // The new marker is the tool's, not among the section's shapes nor selected.
    const auto created = marker({0, 0, 0}, 1, 1, 0);
    created->setSectionItem(section);
    markerPalette().window();
    markerPalette().setIsCreationMode(true);
    markerPalette().setEditShape(created);
    script = [](KRVEditPaletteController& palette) {
        EXPECT_FALSE(palette.plural());
        chooseCode(3);
        EXPECT_TRUE(type(palette, QStringLiteral("markerScale"), QStringLiteral("2")));
        EXPECT_TRUE(type(palette, QStringLiteral("rotatedAngle"), QStringLiteral("45")));
        palette.buttonAction(Button::OK);
    };
    EXPECT_EQ(markerPalette().runModal(), KRVEditPaletteController::okCode);
    markerPalette().setEditShape(nullptr);
    EXPECT_EQ(created->markerCode(), 3);
    EXPECT_FLOAT_EQ(created->markerScale(), 2);
    EXPECT_FLOAT_EQ(created->rotatedAngle(), 45);
    EXPECT_TRUE(undo().isUndoRegistrationEnabled());
}

} // namespace
