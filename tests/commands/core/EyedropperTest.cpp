/*
 * Exercises the tool that picks attributes up from one shape and puts them on others. Picking has
 * two parts, keeping the source with setObject and working out with getAttributesFromShape which
 * of twelve attribute groups it has; a click does both. Applying then copies a group only if it is
 * enabled, its switch is on and the target can take it. The first tests call these steps directly,
 * and the later ones go through the command manager or through clicks in a view.
 */
#include "CommandTestSupport.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVEyedropperToolCommand.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShadowValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tool = KRVEyedropperToolCommand;

std::shared_ptr<KRVPolygon> eyedropperLine()
{
    auto line = std::make_shared<KRVPolygon>();
    line->outLine()->appendPoint({0, 0, 0});
    line->outLine()->appendPoint({10, 0, 0});
    line->makeRealBounds();
    return line;
}

// Gives the annotation a style object of its own, so that a change seen on the target can only
// have come from the tool and not from a style both sides hold.
template <class Dimension, class Style> std::shared_ptr<Dimension> eyedropperDimension()
{
    auto dimension = std::make_shared<Dimension>();
    dimension->setDimensionStyle(std::make_shared<Style>());
    return dimension;
}

// Writes one digit for each group in index order, '1' for enabled. For example "111001000000"
// means groups 0, 1, 2 and 5, and a failing comparison shows at once which group differs.
std::string enabledGroups(const KRVEyedropperSwitches& switches)
{
    std::string shown;
    for (int group = 0; group < KRVEyedropperSwitches::count; ++group)
        shown += switches.isEnabled(group) ? '1' : '0';
    return shown;
}

TEST(Eyedropper, PickingASourceEnablesTheGroupsItHas)
{
    const struct {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        // Line width, dash, stroke, fill, hatch, shadow, font, spacing, position, number
        // format, arrows, dimension lines.
        std::string enabled;
    } rows[] = {
        {"group", std::make_shared<KRVGroup>(), "000000000000"},
        {"part", std::make_shared<KRVPart>(), "000000000000"},
        {"image", std::make_shared<KRVImage>(), "000111000000"},
        {"two-point line", eyedropperLine(), "111001000000"},
        {"letter", std::make_shared<KRVLetter>(), "001000110000"},
        {"text area", std::make_shared<KRVText>(), "111111000000"},
        {"straight dimension",
         eyedropperDimension<KRVStraightDimension, KRVStraightDimensionStyle>(), "111000111111"},
        {"leader note", eyedropperDimension<KRVLeaderNote, KRVLeaderNoteStyle>(), "111000111010"},
    };
    // One tool goes through all the rows, so a pick must also switch groups off. After the text
    // area's "111111000000" the straight dimension has to clear fill, hatch and shadow to give
    // "111000111111".
    Tool tool;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tool.getAttributesFromShape(*row.shape);
        EXPECT_EQ(enabledGroups(tool.switches()), row.enabled);
    }
    // Groups are numbered 0 to 11, so 12 is one past the end and has to be refused even for a
    // shape that has attributes.
    EXPECT_FALSE(Tool::respondsWithShape(*eyedropperLine(), 12));
}

TEST(Eyedropper, OnlyUsableSwitchedOnGroupsTravel)
{
    Tool tool;
    auto source = std::make_shared<KRVLetter>();
    source->setFontName(QStringLiteral("Serif"));
    source->setFontSize(21);
    source->setKerning(3);
    tool.setObject(source);
    tool.getAttributesFromShape(*source);
    // Checked and enabled are separate states: the letter has a spacing, so the group stays
    // enabled, but with its switch off the kerning of 3 must not travel.
    tool.switches().setChecked(Tool::CharacterSpacing, false);

    KRVLetter letter;
    tool.setAttributesToShape(letter);
    EXPECT_EQ(letter.fontName(), QStringLiteral("Serif"));
    EXPECT_EQ(letter.fontSize(), 21);
    EXPECT_EQ(letter.kerning(), 0) << "its switch is off";

    // A text area does not take the font group.
    EXPECT_FALSE(Tool::respondsWithShape(KRVText(), Tool::Font));

    // Before a source is picked nothing can be applied.
    Tool fresh;
    fresh.willBecomeCurrentCommandAtView(nullptr);
    KRVLetter untouched;
    // Setting the object alone is not a pick. No group has been enabled, because
    // getAttributesFromShape was not called, so applying must leave the letter as it was.
    fresh.setObject(source);
    fresh.setAttributesToShape(untouched);
    EXPECT_NE(untouched.fontName(), QStringLiteral("Serif"));
}

TEST(Eyedropper, ArrowsTravelByHowManyEachSideHas)
{
    Tool tool;
    // The note has one arrow and the straight dimension two, so the single arrow has to fill both
    // ends: scale 2.5, style 3 and position 2 are expected in arrow 1 and again in arrow 2.
    auto note = eyedropperDimension<KRVLeaderNote, KRVLeaderNoteStyle>();
    auto noteStyle = note->styleAs<KRVSingleArrowStyle>();
    noteStyle->setArrow1Scale(2.5f);
    noteStyle->setArrow1StyleCode(3);
    noteStyle->setArrow1Position(2);
    auto straight = eyedropperDimension<KRVStraightDimension, KRVStraightDimensionStyle>();
    tool.setObject(note);
    tool.getAttributesFromShape(*note);
    tool.setAttributesToShape(*straight);
    const auto straightStyle = straight->styleAs<KRVDimensionStyle>();
    EXPECT_EQ(straightStyle->arrow1Scale(), 2.5f);
    EXPECT_EQ(straightStyle->arrow1StyleCode(), 3);
    EXPECT_EQ(straightStyle->arrow1Position(), 2);
    EXPECT_EQ(straightStyle->arrow2Scale(), 2.5f);
    EXPECT_EQ(straightStyle->arrow2StyleCode(), 3);
    EXPECT_EQ(straightStyle->arrow2Position(), 2);

    // From the straight dimension to a balloon: the first arrow only, and no number format or
    // dimension lines.
    straightStyle->setArrow1StyleCode(5);
    // The two ends now differ, 5 and 7, so the 5 found on the balloon shows which end was taken.
    straightStyle->setArrow2StyleCode(7);
    straightStyle->setIsSupportLine1(!straightStyle->isSupportLine1());
    auto balloon = eyedropperDimension<KRVBalloon, KRVBalloonStyle>();
    tool.setObject(straight);
    tool.getAttributesFromShape(*straight);
    tool.setAttributesToShape(*balloon);
    EXPECT_EQ(balloon->styleAs<KRVSingleArrowStyle>()->arrow1StyleCode(), 5);
}

TEST(Eyedropper, ANumberFormatIsCopiedNotShared)
{
    Tool tool;
    auto source = eyedropperDimension<KRVStraightDimension, KRVStraightDimensionStyle>();
    auto target = eyedropperDimension<KRVStraightDimension, KRVStraightDimensionStyle>();
    source->styleAs<KRVDimensionStyle>()->setNumberFormatter(
        KRVNumberFormatter(QStringLiteral("#,##0.00")));
    tool.setObject(source);
    tool.getAttributesFromShape(*source);
    tool.setAttributesToShape(*target);
    ASSERT_TRUE(target->styleAs<KRVDimensionStyle>()->numberFormatter());
    EXPECT_EQ(target->styleAs<KRVDimensionStyle>()->numberFormatter()->stringForObjectValue(1234.5),
              QStringLiteral("1,234.50"));
    // The source gets another format after the copy. The target must go on writing 1234.5 as
    // "1,234.50"; if both held the same style, this change would show up in its text.
    source->styleAs<KRVDimensionStyle>()->setNumberFormatter(
        KRVNumberFormatter(QStringLiteral("0")));
    EXPECT_EQ(target->styleAs<KRVDimensionStyle>()->numberFormatter()->stringForObjectValue(1234.5),
              QStringLiteral("1,234.50"));
}

TEST(Eyedropper, AShadowlessSourceTakesTheTargetsShadowAway)
{
    Tool tool;
    auto source = eyedropperLine();
    auto target = eyedropperLine();
    // The target starts with a shadow and the source has none. Having no shadow is itself an
    // attribute that travels, so applying must remove the target's shadow and not skip the group.
    target->shadowValue()->setShadowBlurRadius(12);
    target->setHasShadow(true);
    ASSERT_TRUE(target->hasShadow());
    tool.setObject(source);
    tool.getAttributesFromShape(*source);
    tool.setAttributesToShape(*target);
    EXPECT_FALSE(target->hasShadow());

    source->setHasShadow(true);
    source->shadowValue()->setShadowBlurRadius(4);
    // There is no second pick here, yet the new shadow with blur radius 4 arrives. Values are read
    // from the kept source when they are applied; the pick only settles which groups are enabled.
    tool.setAttributesToShape(*target);
    EXPECT_TRUE(target->hasShadow());
    EXPECT_EQ(target->shadowValue()->shadowBlurRadius(), 4);
    EXPECT_NE(target->shadowValue(), source->shadowValue()) << "the target keeps its own copy";
}

TEST(Eyedropper, ChoosingTheToolAgainForgetsTheSource)
{
    KRVCommandManager manager;
    // The tool is made by the manager from its class name, so choosing it below runs the same
    // steps as choosing it in the program.
    manager.setUpCommandFromArray({QVariantMap{
        {QStringLiteral("className"), QStringLiteral("KRVEyedropperToolCommand")},
        {QStringLiteral("commandName"), QStringLiteral("eyedropper")},
    }});
    const auto tool =
        std::dynamic_pointer_cast<Tool>(manager.commandFromName(QStringLiteral("eyedropper")));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->commandViewName(), QStringLiteral("eyedropperToolView"));
    manager.setCurrentCommand(tool, nullptr);
    auto source = eyedropperLine();
    tool->setObject(source);
    tool->getAttributesFromShape(*source);
    ASSERT_TRUE(tool->switches().isEnabled(Tool::LineWidth));

    // The tool is already the current one. Choosing it again must still reset it, which clears
    // both the kept source and the enabled groups.
    manager.setCurrentCommand(tool, nullptr);
    EXPECT_EQ(tool->object(), nullptr);
    EXPECT_EQ(enabledGroups(tool->switches()), "000000000000");
}

TEST(Eyedropper, AClickPicksTheShapeUnderItAndEmptySpaceForgetsIt)
{
    commandtest::ViewDocument doc;
    auto line = eyedropperLine();
    line->setLayerItem(doc.layers[0]);
    line->setSectionItem(doc.section);
    doc.section->addShapes({line});
    Tool tool;
    int changes = 0;
    tool.switches().setObserver([&](int) { ++changes; });
    // The point is given in the section's inner coordinates and converted to display coordinates,
    // because the tool receives a window position and finds the shape from that.
    const auto clickAt = [&](KRVPoint inner) {
        const NSPoint shown = doc.section->convertPointToDisplayFromInner(inner);
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.locationInWindow = QPointF(shown.x, shown.y);
        tool.actionCommandWithEvent(&event, &doc.view);
    };
    clickAt({5, 0, 0});
    EXPECT_EQ(tool.object(), line);
    EXPECT_EQ(enabledGroups(tool.switches()), "111001000000");
    // The observer is called once for each group that changes: "111001000000" has four ones, and
    // the eight groups that were off and stay off report nothing.
    EXPECT_EQ(changes, 4);

    // The line ends at x = 10, so this point is well clear of it and the click finds no shape.
    clickAt({500, 500, 0});
    EXPECT_EQ(tool.object(), nullptr);
    EXPECT_EQ(enabledGroups(tool.switches()), "000000000000");
}

TEST(Eyedropper, AnOptionClickOnTheSelectionPaintsItAll)
{
    commandtest::ViewDocument doc;
    // Moves the standard line to the height y and makes its bounds again, since those made by
    // eyedropperLine belong to the old points. The heights 0, 20 and 40 keep the lines apart, so a
    // click hits just one.
    const auto placed = [&](double y) {
        auto line = eyedropperLine();
        line->outLine()->replacePointAtIndex(0, {0, y, 0});
        line->outLine()->replacePointAtIndex(1, {10, y, 0});
        line->makeRealBounds();
        line->setLayerItem(doc.layers[0]);
        line->setSectionItem(doc.section);
        doc.section->addShapes({line});
        return line;
    };
    auto source = placed(0);
    auto first = placed(20);
    auto second = placed(40);
    const pf::Color red(1, 0, 0, 1);
    source->setStrokeColor(red);
    // The source is left out of the selection, so the plain click has to find it by position.
    doc.view.selectManager()->replaceSelectedShapes({first, second});
    Tool tool;
    const auto clickAt = [&](KRVPoint inner, quint64 modifiers) {
        const NSPoint shown = doc.section->convertPointToDisplayFromInner(inner);
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.locationInWindow = QPointF(shown.x, shown.y);
        event.modifierFlags = modifiers;
        tool.actionCommandWithEvent(&event, &doc.view);
    };
    clickAt({5, 0, 0}, 0);
    ASSERT_EQ(tool.object(), source);
    // Only the line at y = 40 is under the click. The one at y = 20 turns red as well because the
    // clicked line belongs to the selection, and the whole selection is painted.
    clickAt({5, 40, 0}, pf::AlternateKeyMask);
    EXPECT_EQ(first->strokeColor(), red);
    EXPECT_EQ(second->strokeColor(), red);
    EXPECT_EQ(tool.object(), source) << "applying keeps the source";
}

} // namespace
