/*
 * Checks how the rectangle palette turns typed sizes, angles and radii into a new rectangle about
 * a chosen anchor point. Most edits go through one helper that builds a script of anchor, field
 * texts and OK, which the fixture then plays on the placed shapes. Results are read from the shape
 * itself, and for turned shapes from corner points that must be computed again after the edit.
 * Other tests cover the question asked about large radii, the swap of width and height, and the
 * state of the palette's own controls.
 */
#include "EditPaletteFixture.h"

#include "platform/Alert.h"
#include "support/PointExpectations.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVCreateRectFromShape.h"
#include "ui/palettes/KRVRectangleEditPaletteController.h"

namespace {

using RectanglePaletteTest = EditPaletteFixture;
using Button = KRVEditPaletteController::Button;

const QString width = QStringLiteral("rectWidth");
const QString height = QStringLiteral("rectHeight");
const QString angle = QStringLiteral("rotationAngle");

KRVRectangleEditPaletteController& rectanglePalette()
{
    return KRVRectangleEditPaletteController::sharedRectangleEditPaletteController();
}

// The user's part: the anchor, then each key's text, then OK.
EditPaletteFixture::Script change(long anchor, std::vector<std::pair<QString, QString>> values)
{
    // The script runs after this function has returned, so it holds copies of the anchor and the
    // texts. With several shapes selected each key is ticked as well, because a field without a
    // tick is not written.
    return [anchor, values](KRVEditPaletteController& palette) {
        rectanglePalette().anchorMatrix().selectCellWithTag(anchor);
        for (const auto& [key, text] : values) {
            if (palette.plural())
                EditPaletteFixture::tick(palette, key);
            EXPECT_TRUE(EditPaletteFixture::type(palette, key, text)) << key.toStdString();
        }
        palette.buttonAction(Button::OK);
    };
}

} // namespace

TEST_F(RectanglePaletteTest, ResizesAnUnturnedRectangleAboutItsAnchor)
{
    // Going from 100 by 50 to 60 by 30 frees 40 across and 20 up. Anchor 1 keeps the origin, 5
    // moves it by half, to 20, 10, and 9 by the whole, to 40, 20. 2 and 6 mix these: 20, 0 and 40,
    // 10. Tag 0 gives the same as 9.
    const struct {
        long anchor;
        KRVRect expected;
    } cases[] = {
        {5, {{20, 10, 0}, {60, 30}}}, {1, {{0, 0, 0}, {60, 30}}},  {9, {{40, 20, 0}, {60, 30}}},
        {0, {{40, 20, 0}, {60, 30}}}, {2, {{20, 0, 0}, {60, 30}}}, {6, {{40, 10, 0}, {60, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        const auto shape = rectangle({{0, 0, 0}, {100, 50}});
        EXPECT_EQ(createRectFromShape(shape.get(), c.anchor, 60, 30), c.expected);
    }
    // Without a shape the result is an empty rectangle, not a crash.
    EXPECT_EQ(createRectFromShape(nullptr, 5, 60, 30), KRVRect{});

    const auto shape = rectangle({{0, 0, 0}, {100, 50}});
    place({shape});
    edit(change(5, {{width, QStringLiteral("60")}, {height, QStringLiteral("30")}}));
    EXPECT_EQ(shape->rectangle(), (KRVRect{{20, 10, 0}, {60, 30}}));
    // Width and height were typed separately but are undone in a single step.
    undo().undo();
    EXPECT_EQ(shape->rectangle(), (KRVRect{{0, 0, 0}, {100, 50}}));
}

TEST_F(RectanglePaletteTest, TurnedRectangleKeepsItsAnchorPoint)
{
    const auto shape = rectangle({{0, 0, 0}, {100, 50}}, 30);
    place({shape});
    shape->makeCornerPoints();
    // Taken before the edit as the point that has to stay. The stored rectangle alone would not
    // show it, as the shape is turned by 30.
    const KRVPoint corner = shape->pAt0();
    edit(change(1, {{width, QStringLiteral("140")}}));
    EXPECT_NEAR(shape->rectangle().size.width, 140, 1e-9);
    EXPECT_NEAR(shape->rectangle().size.height, 50, 1e-9);
    EXPECT_EQ(shape->rotationAngle(), 30);
    // The corner points are those of the last call, so they are computed again for the new width
    // before the comparison.
    shape->makeCornerPoints();
    expectPoint(shape->pAt0(), corner, 1e-9);
}

TEST_F(RectanglePaletteTest, AngleTurnsAboutTheAnchor)
{
    const struct {
        long anchor;
        KRVPoint kept;
    } cases[] = {{5, {50, 25, 0}}, {1, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        const auto shape = rectangle({{0, 0, 0}, {100, 50}});
        place({shape});
        edit(change(c.anchor, {{angle, QStringLiteral("45")}}));
        EXPECT_EQ(shape->rotationAngle(), 45);
        shape->makeCornerPoints();
        // The middle of two opposite corners is the centre at any angle. Unturned, 0, 0 and 100,
        // 50 give 50, 25, the point expected to stay for anchor 5.
        const KRVPoint centre{(shape->pAt0().x + shape->pAt2().x) / 2,
                              (shape->pAt0().y + shape->pAt2().y) / 2, 0};
        expectPoint(c.anchor == 5 ? centre : shape->pAt0(), c.kept, 1e-9);
        EXPECT_NEAR(shape->rectangle().size.width, 100, 1e-9);
    }
}

TEST_F(RectanglePaletteTest, PluralWidthOnlyKeepsEachHeightAndAngle)
{
    const auto first = rectangle({{0, 0, 0}, {100, 50}});
    const auto second = rectangle({{200, 0, 0}, {30, 20}}, 20);
    place({first, second});
    second->makeCornerPoints();
    const KRVPoint secondCorner = second->pAt0();
    // Only the width is ticked, so the heights 50 and 20 and the second shape's angle of 20 must
    // survive.
    edit(change(1, {{width, QStringLiteral("70")}}));
    EXPECT_EQ(first->rectangle(), (KRVRect{{0, 0, 0}, {70, 50}}));
    EXPECT_NEAR(second->rectangle().size.width, 70, 1e-9);
    EXPECT_NEAR(second->rectangle().size.height, 20, 1e-9);
    EXPECT_EQ(second->rotationAngle(), 20);
    second->makeCornerPoints();
    expectPoint(second->pAt0(), secondCorner, 1e-9);
}

TEST_F(RectanglePaletteTest, RadiusOverHalfTheSizeAsksFirst)
{
    std::vector<QString> asked;
    // Stands for the second button, CANCEL. The presenter reads the variable by reference, so the
    // script can change the answer between two presses of OK.
    int answer = pf::Alert::FirstButtonReturn + 1;
    const pf::AlertPresenterScope presenter([&](const pf::Alert& alert) {
        asked.push_back(alert.messageText);
        EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("CANCEL")}));
        return answer;
    });
    const auto shape = rectangle({{0, 0, 0}, {50, 40}});
    place({shape});
    edit([&](KRVEditPaletteController& palette) {
        // Half of the width of 50 is 25, so 30 is too large and the question comes up.
        type(palette, QStringLiteral("radiusOfX"), QStringLiteral("30"));
        palette.buttonAction(Button::OK);
        // A refused question leaves the palette running and undo registration paused, as if OK had
        // not been pressed. The second press asks again, is accepted and ends the run.
        EXPECT_TRUE(palette.isRunning());
        EXPECT_TRUE(palette.isUndoRegistrationPaused());
        EXPECT_FALSE(undo().isUndoRegistrationEnabled());
        answer = pf::Alert::FirstButtonReturn;
        palette.buttonAction(Button::OK);
        EXPECT_FALSE(palette.isRunning());
    });
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], QStringLiteral("Some values of radius are over the size of the Rect."));
    // The radius is taken as typed and not cut down to 25.
    EXPECT_EQ(shape->radiusOfX(), 30);
    EXPECT_TRUE(undo().isUndoRegistrationEnabled());
    undo().undo();
    EXPECT_EQ(shape->radiusOfX(), 0);
}

TEST_F(RectanglePaletteTest, SwapChangesTheCopyOnly)
{
    const auto shape = rectangle({{0, 0, 0}, {100, 50}});
    place({shape});
    edit([&](KRVEditPaletteController& palette) {
        rectanglePalette().exchangeEachValue();
        EXPECT_EQ(palette.fieldForKey(width)->text(), QStringLiteral("50"));
        EXPECT_EQ(palette.fieldForKey(height)->text(), QStringLiteral("100"));
        // The fields already show 50 and 100 while the placed shape still has its width of 100:
        // nothing reaches it before OK.
        EXPECT_EQ(shape->rectangle().size.width, 100);
        rectanglePalette().anchorMatrix().selectCellWithTag(1);
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(shape->rectangle(), (KRVRect{{0, 0, 0}, {50, 100}}));
}

TEST_F(RectanglePaletteTest, RadiusBoxStartsCollapsedAndAnchorsTurnWithTheShape)
{
    auto& palette = rectanglePalette();
    EXPECT_FALSE(palette.isRadiusBoxShown());
    palette.extendAction();
    EXPECT_TRUE(palette.isRadiusBoxShown());
    // The second call folds the box again, which also leaves the shared palette as it was found.
    palette.extendAction();
    EXPECT_FALSE(palette.isRadiusBoxShown());

    const auto shape = rectangle({{0, 0, 0}, {100, 50}}, 30);
    place({shape});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_EQ(rectanglePalette().anchorMatrix().frameCenterRotation(), 30);
        palette.buttonAction(Button::Cancel);
    });
}
