#include "EditPaletteFixture.h"

#include "shapes/KRVGroup.h"
#include "ui/palettes/KRVGroupEditPaletteController.h"

#include <QComboBox>

namespace {

using GroupPaletteTest = EditPaletteFixture;
using Button = KRVEditPaletteController::Button;

const QString groupBlendKey = QStringLiteral("blendMode");
const QString groupDrawKey = QStringLiteral("drawMode");
constexpr unsigned long groupMultiply = 1;
constexpr unsigned long groupDifference = 10;

std::shared_ptr<KRVGroup> twoSquareGroup(unsigned long drawMode, unsigned long blendMode)
{
    auto shape = std::make_shared<KRVGroup>();
    shape->addChild(EditPaletteFixture::rectangle({{0, 0, 0}, {20, 20}}));
    shape->addChild(EditPaletteFixture::rectangle({{10, 10, 0}, {20, 20}}));
    shape->setDrawMode(drawMode);
    shape->setBlendMode(blendMode);
    return shape;
}

QComboBox& groupPopUp(KRVEditPaletteController& palette, const QString& key)
{
    return *qobject_cast<QComboBox*>(palette.controlForKey(key));
}

// Chooses the entry of the value, as the user does.
void chooseGroupMode(KRVEditPaletteController& palette, const QString& key, unsigned long value)
{
    QComboBox& box = groupPopUp(palette, key);
    const int index = box.findData(QVariant::fromValue(value));
    ASSERT_GE(index, 0);
    box.setCurrentIndex(index);
    emit box.activated(index);
}

} // namespace

TEST_F(GroupPaletteTest, PopUpsShowTheGroupsModesAndThereIsNoDrawer)
{
    const auto shape = twoSquareGroup(KRVGroupDrawModeMask, groupDifference);
    place({shape});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_EQ(groupPopUp(palette, groupBlendKey).count(), 16);
        EXPECT_EQ(groupPopUp(palette, groupDrawKey).count(), 4);
        EXPECT_EQ(groupPopUp(palette, groupBlendKey).currentData().toULongLong(), groupDifference);
        EXPECT_EQ(groupPopUp(palette, groupDrawKey).currentData().toULongLong(),
                  KRVGroupDrawModeMask);
        palette.toggleBottomDrawer();
        EXPECT_FALSE(palette.isDrawerOpen());
        palette.buttonAction(Button::Cancel);
    });
}

TEST_F(GroupPaletteTest, BlendingIsSetUpInOneUndoStep)
{
    const auto shape = twoSquareGroup(KRVGroupDrawModeNormal, 0);
    place({shape});
    edit([](KRVEditPaletteController& palette) {
        chooseGroupMode(palette, groupBlendKey, groupMultiply);
        chooseGroupMode(palette, groupDrawKey, KRVGroupDrawModeBlend);
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(shape->blendMode(), groupMultiply);
    EXPECT_EQ(shape->drawMode(), KRVGroupDrawModeBlend);
    undo().undo();
    EXPECT_EQ(shape->blendMode(), 0u);
    EXPECT_EQ(shape->drawMode(), KRVGroupDrawModeNormal);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(GroupPaletteTest, PluralDrawModeOnlyKeepsEachBlendMode)
{
    const auto first = twoSquareGroup(KRVGroupDrawModeNormal, groupMultiply);
    const auto second = twoSquareGroup(KRVGroupDrawModeClip, groupDifference);
    place({first, second});
    edit([](KRVEditPaletteController& palette) {
        tick(palette, groupDrawKey);
        chooseGroupMode(palette, groupBlendKey, 0);
        chooseGroupMode(palette, groupDrawKey, KRVGroupDrawModeBlend);
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(first->drawMode(), KRVGroupDrawModeBlend);
    EXPECT_EQ(second->drawMode(), KRVGroupDrawModeBlend);
    EXPECT_EQ(first->blendMode(), groupMultiply);
    EXPECT_EQ(second->blendMode(), groupDifference);
    undo().undo();
    EXPECT_EQ(first->drawMode(), KRVGroupDrawModeNormal);
    EXPECT_EQ(second->drawMode(), KRVGroupDrawModeClip);
}
