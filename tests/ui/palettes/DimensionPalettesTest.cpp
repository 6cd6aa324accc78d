/*
 * Edits dimensions through their palettes and checks the geometry, the attached style and the undo
 * steps that result. A test builds dimensions with a style of their own, places them and hands
 * edit() a script that ticks, types and presses a button. The palette works on a copy, so nothing
 * may reach the placed objects before OK, and nothing at all after Cancel. Some keys belong to the
 * dimension and others to its style, and in plural mode only ticked keys are written to the
 * targets. The last tests follow the measured points of straight dimensions while their length
 * changes about a chosen anchor.
 */
#include "EditPaletteFixture.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAnnotationStyle.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/Alert.h"
#include "support/PointExpectations.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVDimensionEditPaletteController.h"
#include "ui/palettes/KRVSDimensionEditPaletteController.h"

#include <QComboBox>

#include <cmath>

namespace {

using DimensionPalettesTest = EditPaletteFixture;
using Button = KRVEditPaletteController::Button;

// A kind with a new style of its kind attached.
template <class Dimension> std::shared_ptr<Dimension> withStyle()
{
    auto dimension = std::make_shared<Dimension>();
    auto style = Dimension::StyleClass::make();
    // The link is made in both directions: the style is told its dimension and the dimension is
    // given its style.
    style->setDimension(dimension);
    dimension->setDimensionStyle(style);
    return dimension;
}

// Measured from a to b, the dimension line from a moved by the offset, the text following it.
std::shared_ptr<KRVStraightDimension> straight(KRVPoint a, KRVPoint b, double offset = -10)
{
    auto dimension = withStyle<KRVStraightDimension>();
    dimension->setPoint0(a);
    dimension->setPoint1(b);
    // The offset is taken along y whatever the slope, so for a slanted dimension it is not the
    // distance square to the line.
    dimension->setPoint2({a.x, a.y + offset, 0});
    // Length and angle are set by hand to agree with the two points: from {0, 50} to {30, 90} they
    // are 50 and about 53.13 degrees.
    dimension->setDistance(std::hypot(b.x - a.x, b.y - a.y));
    dimension->setAngle(std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI);
    return dimension;
}

// In plural mode ticks each key first; then types the texts and presses the button.
EditPaletteFixture::Script set(std::vector<std::pair<const char*, QString>> values,
                               Button button = Button::OK)
{
    // Values and button are captured by copy, as the script is called only after this function has
    // returned.
    return [values, button](KRVEditPaletteController& palette) {
        for (const auto& [key, text] : values) {
            if (palette.plural())
                EditPaletteFixture::tick(palette, QLatin1String(key));
            EXPECT_TRUE(EditPaletteFixture::type(palette, QLatin1String(key), text)) << key;
        }
        palette.buttonAction(button);
    };
}

} // namespace

TEST_F(DimensionPalettesTest, PluralWithNothingTickedOnlyRefreshesTheTexts)
{
    const auto first = straight({0, 0, 0}, {100, 0, 0});
    const auto second = straight({0, 50, 0}, {40, 50, 0});
    place({first, second});
    // A stale text rectangle far away: the bounds hold it until the caches are dropped.
    for (const auto& dimension : {first, second}) {
        // The rectangle ends at x = 510 while the dimensions are only 100 and 40 long, so a limit
        // of 400 tells stale bounds from fresh ones.
        dimension->setCurrentStringRect({{500, 500}, {10, 10}});
        dimension->setCurrentStringSize({99, 99});
        dimension->makeRealBounds();
        // Proves that the stale rectangle really entered the bounds; without this the check after
        // the edit could pass for no reason.
        ASSERT_GT(dimension->realBounds().size.width, 400);
    }
    edit([](KRVEditPaletteController& palette) {
        ASSERT_TRUE(palette.plural());
        palette.buttonAction(Button::OK);
    });
    EXPECT_FALSE(undo().canUndo()) << "no value was written";
    EXPECT_DOUBLE_EQ(first->distance(), 100);
    EXPECT_DOUBLE_EQ(second->distance(), 40);
    for (const auto& dimension : {first, second}) {
        EXPECT_LT(dimension->realBounds().size.width, 400) << "bounds rebuilt from fresh caches";
        EXPECT_LT(dimension->currentStringSize().width, 99);
    }
}

TEST_F(DimensionPalettesTest, SpaceTickedGivesEveryTargetTheSamePaperLength)
{
    const auto first = straight({0, 0, 0}, {100, 0, 0});
    const auto second = straight({0, 50, 0}, {40, 50, 0});
    place({first, second});
    // The second target lies in a section drawn at 1:50.
    auto detail = KRVSectionItem::makeWithSectionManager(section->manager());
    // At 1:50 a paper length of 5 is stored as 5 * 50 = 250, while the value key still reads 5 for
    // both targets.
    detail->setScaleFactor(50);
    second->setSectionItem(detail);
    // The two corner values differ on purpose: if the palette wrote unticked keys as well, both
    // targets would end up with the same one.
    first->dimensionStyle()->setValueForKey(1.5f, QStringLiteral("corner1Value"));
    second->dimensionStyle()->setValueForKey(2.5f, QStringLiteral("corner1Value"));
    // Drops whatever the setup above has recorded before the edit begins.
    undo().removeAllActions();

    edit(set({{"space1Value", QStringLiteral("5")}}));
    const auto space = [](const std::shared_ptr<KRVStraightDimension>& d) {
        return d->styleAs<KRVDimensionStyle>();
    };
    EXPECT_FLOAT_EQ(space(first)->space1(), 5);
    EXPECT_FLOAT_EQ(space(second)->space1(), 250);
    EXPECT_FLOAT_EQ(space(second)->space1Value(), 5);
    EXPECT_FLOAT_EQ(space(first)->corner1Value(), 1.5f) << "unticked keys stay";
    EXPECT_FLOAT_EQ(space(second)->corner1Value(), 2.5f);
}

TEST_F(DimensionPalettesTest, FollowingLineOffKeepsEachTextWhereItIsDrawn)
{
    const auto level = straight({0, 0, 0}, {100, 0, 0});
    const auto slanted = straight({0, 50, 0}, {30, 90, 0}, 5);
    const auto placed = straight({200, 0, 0}, {260, 0, 0});
    place({level, slanted, placed});
    {
        // The pause lasts to the end of this block, so the setup leaves no undo steps but the edit
        // below is recorded as usual.
        const pf::UndoRegistrationPause pause(&undo());
        placed->setIsFollowingLine(false);
        placed->setNumOrigin({230, 30, 0});
        placed->setStringAngle(15);
    }
    struct Drawn {
        KRVPoint origin;
        double angle;
    };
    std::vector<Drawn> drawn;
    for (const auto& dimension : {level, slanted}) {
        Drawn now{dimension->numOrigin(), dimension->stringAngle()};
        // Works out where a following text is drawn and puts it into the origin and angle passed
        // in, which start as the stored values.
        dimension->makeNumOrigin(now.origin, now.angle);
        drawn.push_back(now);
    }
    // The two angles must differ, or writing one target's angle to both would go unnoticed.
    ASSERT_NE(drawn[0].angle, drawn[1].angle);

    edit([](KRVEditPaletteController& palette) {
        tick(palette, QStringLiteral("isFollowingLine"));
        palette.checkBoxForKey(QStringLiteral("isFollowingLine"))->setChecked(false);
        palette.buttonAction(Button::OK);
    });
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // The saved positions are in the order level, slanted; the third dimension was not
        // following the line and is checked on its own.
        const auto& dimension = i == 0 ? level : slanted;
        SCOPED_TRACE(i);
        EXPECT_FALSE(dimension->isFollowingLine());
        expectPoint(dimension->numOrigin(), drawn[i].origin, 1e-9);
        EXPECT_NEAR(dimension->stringAngle(), drawn[i].angle, 1e-9);
    }
    // This text was already placed freely, so switching the option off again must not replace its
    // own position and angle with computed ones.
    EXPECT_FALSE(placed->isFollowingLine());
    expectPoint(placed->numOrigin(), {230, 30, 0}, 1e-9);
    EXPECT_DOUBLE_EQ(placed->stringAngle(), 15);
}

TEST_F(DimensionPalettesTest, StyleNameRenamesEachOwnStyleAsOneUndoStep)
{
    const auto first = straight({0, 0, 0}, {100, 0, 0});
    const auto second = straight({0, 50, 0}, {40, 50, 0});
    first->dimensionStyle()->setStyleName(QStringLiteral("plan"));
    second->dimensionStyle()->setStyleName(QStringLiteral("detail"));
    place({first, second});
    // The style objects are held here so that the edit can be shown to change them in place
    // instead of attaching new ones.
    const auto firstStyle = first->dimensionStyle();
    const auto secondStyle = second->dimensionStyle();

    edit(set({{"styleName", QStringLiteral("site")}, {"space2Value", QStringLiteral("3")}}));
    ASSERT_EQ(first->dimensionStyle(), firstStyle) << "each target keeps its own style";
    ASSERT_EQ(second->dimensionStyle(), secondStyle);
    ASSERT_NE(firstStyle, secondStyle);
    EXPECT_EQ(firstStyle->styleName(), QStringLiteral("site"));
    EXPECT_EQ(secondStyle->styleName(), QStringLiteral("site"));

    // A single undo has to bring back both names and the space value, although the edit wrote to
    // two styles.
    undo().undo();
    EXPECT_EQ(firstStyle->styleName(), QStringLiteral("plan"));
    EXPECT_EQ(secondStyle->styleName(), QStringLiteral("detail"));
    EXPECT_FLOAT_EQ(first->styleAs<KRVDimensionStyle>()->space2Value(), 0);
    EXPECT_FALSE(undo().canUndo()) << "the names and values were one step";
    undo().redo();
    EXPECT_EQ(firstStyle->styleName(), QStringLiteral("site"));
    EXPECT_EQ(secondStyle->styleName(), QStringLiteral("site"));
}

TEST_F(DimensionPalettesTest, CancelAfterStyleEditsLeavesDimensionAndStyleAlone)
{
    const auto dimension = straight({0, 0, 0}, {100, 0, 0});
    dimension->dimensionStyle()->setStyleName(QStringLiteral("plan"));
    place({dimension});
    const auto style = dimension->styleAs<KRVDimensionStyle>();
    // The keys cover both sides, two in the style and one in the dimension itself, since either
    // could leak out of the copy.
    edit(set({{"styleName", QStringLiteral("other")},
              {"space1Value", QStringLiteral("7")},
              {"distance", QStringLiteral("12")}},
             Button::Cancel));
    EXPECT_EQ(dimension->dimensionStyle(), style);
    EXPECT_EQ(style->styleName(), QStringLiteral("plan"));
    EXPECT_FLOAT_EQ(style->space1(), 0);
    EXPECT_DOUBLE_EQ(dimension->distance(), 100);
    EXPECT_FALSE(undo().canUndo());
    // Undo registration must be on again after Cancel, otherwise later edits could not be undone.
    EXPECT_TRUE(undo().isUndoRegistrationEnabled());
}

TEST_F(DimensionPalettesTest, SingleModeWritesTheKindsGeometry)
{
    const auto radius = withStyle<KRVRadiusDimension>();
    radius->setRadius(10);
    const auto angle = withStyle<KRVAngleDimension>();
    angle->setRadius(10);
    angle->setAngle(45);
    // Rows without a check read the typed key back as a number. The centre is typed as a text of
    // three coordinates, which has no single number to compare, so it brings its own check.
    const struct {
        const char* name;
        std::shared_ptr<KRVDimension> dimension;
        const char* key;
        QString text;
        std::function<void()> check;
    } rows[] = {
        {"straight distance", straight({0, 0, 0}, {100, 0, 0}), "distance", "40", nullptr},
        {"straight angle", straight({0, 0, 0}, {100, 0, 0}), "angle", "30", nullptr},
        {"radius", radius, "radius", "12", [&] { EXPECT_DOUBLE_EQ(radius->radius(), 12); }},
        {"angle centre", angle, "centerPointValue", "{1.5, -2, 0}",
         [&] {
             expectPoint(angle->centerOPoint(), {1.5, -2, 0}, 1e-9);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row places its own dimension, so the palette opens for one target at a time and no
        // key has to be ticked.
        place({row.dimension});
        edit(set({{row.key, row.text}}));
        if (row.check)
            row.check();
        else
            EXPECT_DOUBLE_EQ(row.dimension->valueForKey(QLatin1String(row.key)).toDouble(),
                             row.text.toDouble());
    }
}

TEST_F(DimensionPalettesTest, EmptiedFieldsShowTheCopysValueAgain)
{
    const auto dimension = straight({0, 0, 0}, {100, 0, 0});
    // Set before the dimension is placed, so the palette's copy begins with 3 and has a value to
    // fall back on.
    dimension->dimensionStyle()->setValueForKey(3.0f, QStringLiteral("space1Value"));
    place({dimension});
    edit([](KRVEditPaletteController& palette) {
        // Style keys and dimension keys are refilled by different methods, so each row carries the
        // one that fits its key.
        const struct {
            const char* key;
            const char* shown;
            void (KRVEditPaletteController::*refill)(const QString&);
        } rows[] = {
            {"space1Value", "3", &KRVEditPaletteController::setNilValueInStyleForKey},
            {"distance", "100", &KRVEditPaletteController::setNilValueInDimensionForKey},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.key);
            KRVRealTextField& field = *palette.fieldForKey(QLatin1String(row.key));
            field.setText(QString());
            // An emptied field must still be allowed to end its editing; the refill called next
            // then puts the copy's value back as text.
            EXPECT_TRUE(field.textShouldEndEditing());
            (palette.*row.refill)(QLatin1String(row.key));
            EXPECT_EQ(field.text(), QLatin1String(row.shown));
        }
        palette.buttonAction(Button::Cancel);
    });
    EXPECT_FLOAT_EQ(dimension->styleAs<KRVDimensionStyle>()->space1Value(), 3);
}

TEST_F(DimensionPalettesTest, ControlsShowTheirKeysThroughTheirConversions)
{
    const auto dimension = straight({0, 0, 0}, {100, 0, 0});
    place({dimension});
    edit([](KRVEditPaletteController& palette) {
        // A cast to a reference throws if the opened palette is of another family, which ends the
        // test at once instead of going on with a null pointer.
        auto& family = dynamic_cast<KRVDimensionEditPaletteController&>(palette);
        // The slant is typed in degrees, and the sample follows the copy.
        EXPECT_TRUE(type(palette, QStringLiteral("stringSlant"), QStringLiteral("10")));
        // The copy holds radians: 10 degrees are about 0.1745.
        EXPECT_NEAR(palette.editValue(QStringLiteral("stringSlant")).toDouble(), 10 * M_PI / 180,
                    1e-6);
        EXPECT_NEAR(family.textAttributedView().stringSlant(), 10 * M_PI / 180, 1e-6);

        // The text offsets apply only off the placement's middle column or row.
        const struct {
            const char* placement;
            bool width;
            bool height;
        } rows[] = {{"1", true, true}, {"2", false, true}, {"4", true, false}, {"5", false, false}};
        // The rows are typed one after another into the same copy, so the last one, 5, is the
        // placement that OK writes and the end of the test expects.
        for (const auto& row : rows) {
            SCOPED_TRACE(row.placement);
            EXPECT_TRUE(
                type(palette, QStringLiteral("stringPlacement"), QLatin1String(row.placement)));
            EXPECT_EQ(palette.fieldForKey(QStringLiteral("strSpaceWidth"))->isEnabled(), row.width);
            EXPECT_EQ(palette.fieldForKey(QStringLiteral("strSpaceHeight"))->isEnabled(),
                      row.height);
        }

        // The arrowheads are chosen by picture; the entry's data is the code.
        auto* arrows = palette.window().findChild<QComboBox*>(QStringLiteral("arrow2StyleCode"));
        ASSERT_TRUE(arrows);
        // Enough entries are required for the last one to be a real choice rather than the entry
        // shown at the start.
        ASSERT_GT(arrows->count(), 3);
        const int last = arrows->count() - 1;
        // Emitted by hand because a combo box sends this signal only for a choice by the user, not
        // when its index is set from code.
        emit arrows->activated(last);
        EXPECT_EQ(family.editStyle()->valueForKey(QStringLiteral("arrow2StyleCode")).toInt(),
                  arrows->itemData(last).toInt());
        palette.buttonAction(Button::OK);
    });
    EXPECT_NEAR(dimension->stringSlant(), 10 * M_PI / 180, 1e-6);
    EXPECT_EQ(dimension->stringPlacement(), 5u);
}

namespace {

// How far `to` lies from `from` along the unit direction, and across it.
double alongBy(KRVPoint from, KRVPoint to, KRVPoint direction)
{
    // The third point lies one unit from `from`, which makes the product a signed length: from {0,
    // 0} to {3, 4} along x it is 3.
    return KRVDotProductOfPoints(from, to, {from.x + direction.x, from.y + direction.y, 0});
}
double acrossBy(KRVPoint from, KRVPoint to, KRVPoint direction)
{
    // Zero when `to` lies on the line through `from` in the given direction. The tests compare it
    // only with zero, so its sign does not matter to them.
    return KRVCrossProductOfPoints(from, {from.x + direction.x, from.y + direction.y, 0}, to);
}

// Measuring `length` along the direction from a, the second measured point 4 further away
// from the dimension line than the first, the line 10 off to the clockwise side.
std::shared_ptr<KRVStraightDimension> measuredAlong(KRVPoint a, double degrees, double length)
{
    // For 0 degrees, a = {5, 7} and length 40, along is {1, 0} and across is {0, -1}: the second
    // point becomes {45, 11} and the line starts at {5, -3}. The measured points are then 10 and
    // 14 away from the line, so a move towards it cannot hide.
    const double r = degrees * M_PI / 180;
    const KRVPoint along{std::cos(r), std::sin(r), 0}, across{std::sin(r), -std::cos(r), 0};
    auto dimension = withStyle<KRVStraightDimension>();
    dimension->setPoint0(a);
    dimension->setPoint1(
        {a.x + length * along.x - 4 * across.x, a.y + length * along.y - 4 * across.y, 0});
    dimension->setPoint2({a.x + 10 * across.x, a.y + 10 * across.y, 0});
    // The length counts along the direction only: 40 here, although the two points are about 40.2
    // apart.
    dimension->setDistance(length);
    dimension->setAngle(degrees);
    return dimension;
}

} // namespace

TEST_F(DimensionPalettesTest, LengthMovesTheMeasuredPointsAlongTheDirectionAboutTheAnchor)
{
    const struct {
        const char* name;
        double degrees;
    } directions[] = {
        {"horizontal", 0},
        {"vertical", 90},
        {"at a right angle to a slanted edge", 120},
    };
    // The tag is the anchor cell to select: 0 keeps the start, 1 the middle of the dimension line,
    // 2 the end.
    const struct {
        const char* name;
        long tag;
    } anchors[] = {{"start", 0}, {"middle", 1}, {"end", 2}};
    for (const auto& direction : directions) {
        for (const auto& anchor : anchors) {
            SCOPED_TRACE(testing::Message() << direction.name << ", about the " << anchor.name);
            const auto dimension = measuredAlong({5, 7, 0}, direction.degrees, 40);
            place({dimension});
            // Taken before the edit, because both the edit and the undo at the end are measured
            // against these positions.
            const KRVFourPoints before{dimension->point0(), dimension->point1(),
                                       dimension->point2(), dimension->point3()};
            edit([&](KRVEditPaletteController& palette) {
                auto& straight =
                    KRVSDimensionEditPaletteController::sharedSDimensionEditPaletteController();
                EXPECT_DOUBLE_EQ(straight.anchorMatrix().frameCenterRotation(), direction.degrees)
                    << "the anchors are drawn turned to the dimension";
                // The anchor is chosen before the new length is typed and applied, since it
                // decides which end has to give way.
                straight.anchorMatrix().selectCellWithTag(anchor.tag);
                EXPECT_TRUE(type(palette, QStringLiteral("distance"), QStringLiteral("60")));
                palette.buttonAction(Button::OK);
            });
            const double r = direction.degrees * M_PI / 180;
            const KRVPoint along{std::cos(r), std::sin(r), 0};
            const KRVPoint p0 = dimension->point0(), p1 = dimension->point1(),
                           p2 = dimension->point2(), p3 = dimension->point3();
            EXPECT_DOUBLE_EQ(dimension->distance(), 60);
            // Measured along the direction rather than straight from point to point, because the 4
            // across between the points must survive the change.
            EXPECT_NEAR(alongBy(p0, p1, along), 60, 1e-9) << "the points measure the length";
            // Extension lines square to the dimension line, which keeps its offset.
            EXPECT_NEAR(alongBy(p0, p2, along), 0, 1e-9);
            EXPECT_NEAR(alongBy(p1, p3, along), 0, 1e-9);
            // Each point moved along the direction only.
            for (const auto& [now, was] :
                 {std::pair{p0, before[0]}, std::pair{p1, before[1]}, std::pair{p2, before[2]}})
                EXPECT_NEAR(acrossBy(was, now, along), 0, 1e-9);
            // Going from 40 to 60 adds 20: about the start the far side moves by 20, about the
            // middle each side by 10, about the end the near side moves back by 20. For the
            // horizontal case the first x is then 5, -5 or -15.
            switch (anchor.tag) {
            case 0:
                expectPoint(p0, before[0], 1e-9);
                expectPoint(p2, before[2], 1e-9);
                break;
            case 1:
                expectPoint(KRVMidPoint(p2, p3), KRVMidPoint(before[2], before[3]), 1e-9);
                break;
            default:
                expectPoint(p1, before[1], 1e-9);
                expectPoint(p3, before[3], 1e-9);
                break;
            }
            // One step must restore the length together with all the points it moved.
            undo().undo();
            EXPECT_DOUBLE_EQ(dimension->distance(), 40);
            expectPoint(dimension->point0(), before[0], 1e-9);
            expectPoint(dimension->point1(), before[1], 1e-9);
            expectPoint(dimension->point2(), before[2], 1e-9);
        }
    }
}

TEST_F(DimensionPalettesTest, PluralLengthKeepsEachDirectionAndANegativeLengthIsRefused)
{
    const auto across = measuredAlong({0, 0, 0}, 0, 40);
    const auto up = measuredAlong({50, 0, 0}, 90, 20);
    place({across, up});
    edit([](KRVEditPaletteController& palette) {
        // With the end kept, the first start moves in from {0, 0} to {10, 0} as 40 shrinks to 30,
        // and the second moves back from {50, 0} to {50, -10} as 20 grows to 30.
        KRVSDimensionEditPaletteController::sharedSDimensionEditPaletteController()
            .anchorMatrix()
            .selectCellWithTag(2);
        tick(palette, QStringLiteral("distance"));
        type(palette, QStringLiteral("distance"), QStringLiteral("30"));
        palette.buttonAction(Button::OK);
    });
    EXPECT_DOUBLE_EQ(across->distance(), 30);
    EXPECT_DOUBLE_EQ(up->distance(), 30);
    expectPoint(across->point0(), {10, 0, 0}, 1e-9);
    expectPoint(up->point0(), {50, -10, 0}, 1e-9);
    undo().removeAllActions();

    int beeps = 0;
    // The hook counts in a local variable, so the previous hook has to be put back before this
    // test ends.
    const pf::BeepHook previous = pf::setBeepHook([&beeps] { ++beeps; });
    // The field accepts the text -5; the refusal comes when OK applies it to each target, and both
    // keep their length of 30.
    edit(set({{"distance", QStringLiteral("-5")}}));
    pf::setBeepHook(previous);
    EXPECT_EQ(beeps, 2) << "one for each dimension";
    EXPECT_DOUBLE_EQ(across->distance(), 30);
    EXPECT_DOUBLE_EQ(up->distance(), 30);
}
