/*
 * Checks that a dimension can be taken apart into a group of plain shapes that look like it. Some
 * tests hand a dimension straight to convertShapesFromDimension through groupOf and compare the
 * classes, colours, dash and layer of the children, whose order is part of what is checked. The
 * last two run the command as a tool instead: it takes its input from the selection of a view and
 * leaves its result in the section, so these tests look at the layer's list, the undo stack and
 * the beeps.
 */
#include "commands/modify/KRVConvertDimensionToShapesCommand.h"

#include "../core/CommandTestSupport.h"
#include "annotations/LeaderTestSupport.h"
#include "annotations/MeasuringDimensionSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLayerItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using Children = KRVGroup::Children;

// Measured (0, 0) to (100, 0), the line 10 below, red, dashed, on a layer of its own.
struct StraightInSection : annotationtest::KindInSection<KRVStraightDimension> {
    // Layer and dash are initialised after the base, which addLayers needs, and before the
    // constructor body, whose lambda hands both to the dimension.
    std::shared_ptr<KRVLayerItem> layer = addLayers({"Dims"})[0];
    std::shared_ptr<KRVDashItem> dash = std::make_shared<KRVDashItem>();

    StraightInSection(int arrow1Code, int arrow2Code)
    {
        set([&](KRVStraightDimension& d, KRVDimensionStyle& s) {
            d.setPoint0(KRVMakePoint(0, 0));
            d.setPoint1(KRVMakePoint(100, 0));
            d.setPoint2(KRVMakePoint(0, -10));
            // Distance and angle are set to agree with the two points: 100 along x, angle 0.
            d.setDistance(100);
            d.setAngle(0);
            d.setLayerItem(layer);
            d.setStrokeColor(pf::Color::redColor());
            d.setDashItem(dash);
            // With both support lines on, the group holds three lines, children 0 to 2 in the
            // tests below.
            s.setIsSupportLine1(true);
            s.setIsSupportLine2(true);
            s.setArrow1StyleCode(arrow1Code);
            s.setArrow2StyleCode(arrow2Code);
        });
    }
};

// Expects exactly one shape and returns it as a group, or null when nothing was made or the shape
// is of another class. The check is an EXPECT because an ASSERT cannot be used in a function that
// returns a value.
std::shared_ptr<KRVGroup> groupOf(KRVDimension& dimension)
{
    const std::vector<std::shared_ptr<KRVShape>> made =
        KRVConvertDimensionToShapesCommand().convertShapesFromDimension(dimension);
    EXPECT_EQ(made.size(), 1u);
    return made.empty() ? nullptr : std::dynamic_pointer_cast<KRVGroup>(made[0]);
}

// The kinds of the children, by class, in order.
std::vector<std::string> kindsOf(const KRVGroup& group)
{
    // A child of a class not foreseen here is entered under its runtime type name, so a failed
    // comparison shows what turned up instead of dropping it.
    std::vector<std::string> kinds;
    for (const auto& child : group.children()) {
        if (dynamic_cast<const KRVLetter*>(child.get()))
            kinds.push_back("letter");
        else if (dynamic_cast<const KRVSpline*>(child.get()))
            kinds.push_back("spline");
        else if (dynamic_cast<const KRVPolygon*>(child.get()))
            kinds.push_back("polygon");
        else
            kinds.push_back(typeid(*child).name());
    }
    return kinds;
}

} // namespace

TEST(DimensionToShapes, StraightDimensionGivesLineSupportsArrowsAndText)
{
    // Code 4 is a round mark, drawn as a spline; code 1 a triangle with a white fill.
    StraightInSection fixture(4, 1);
    const auto group = groupOf(*fixture.dimension);
    ASSERT_TRUE(group);
    // Children 0 to 2 are the lines, 3 and 4 the arrows in the order of their codes, 5 the text.
    // The loops and casts below pick children by these indices.
    EXPECT_EQ(kindsOf(*group), (std::vector<std::string>{"polygon", "polygon", "polygon", "spline",
                                                         "polygon", "letter"}));
    const Children& c = group->children();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c[i]->dashItem(), fixture.dash) << "the lines keep the dash";
        EXPECT_EQ(c[i]->strokeColor(), pf::Color::redColor());
        EXPECT_EQ(c[i]->layerItem(), fixture.layer);
    }
    for (std::size_t i = 3; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(c[i]->dashItem()) << "arrows are never dashed";
        EXPECT_EQ(c[i]->strokeColor(), pf::Color::redColor());
        EXPECT_EQ(c[i]->layerItem(), fixture.layer);
    }
    EXPECT_TRUE(KRVFillIsNil(c[3]->fillColor())) << "fill code 0: none";
    EXPECT_EQ(c[4]->fillColor(), KRVFill(pf::Color::whiteColor())) << "fill code 1: white";
    const auto letter = std::dynamic_pointer_cast<KRVLetter>(c[5]);
    // The text is compared with what the dimension itself shows at the moment, not with a fixed
    // number, so it holds whatever number format the style uses.
    EXPECT_EQ(letter->line(), fixture.dimension->currentString());
    EXPECT_EQ(letter->fontName(), fixture.dimension->fontName());
    EXPECT_EQ(letter->fontSize(), fixture.dimension->fontSize());
    EXPECT_EQ(group->layerItem(), fixture.layer);
    EXPECT_EQ(group->sectionItem(), fixture.section);
    EXPECT_FALSE(fixture.stepRecorded()) << "making the group is no step";
}

TEST(DimensionToShapes, ArrowOfFillCodeTwoTakesTheStrokeColourAndUserTextIsShown)
{
    StraightInSection fixture(6, 6);
    // This second call adds to the values set by the constructor. With isNumberString on, the
    // typed string has to win over the measured distance of 100.
    fixture.set([](KRVStraightDimension& d, KRVDimensionStyle&) {
        d.setIsNumberString(true);
        d.setNumberString(QStringLiteral("typed"));
    });
    const auto group = groupOf(*fixture.dimension);
    // The size is asserted first because the lines below index children 3 and 5 directly.
    ASSERT_EQ(group->children().size(), 6u);
    EXPECT_EQ(group->children()[3]->fillColor(), KRVFill(pf::Color::redColor()));
    EXPECT_EQ(std::dynamic_pointer_cast<KRVLetter>(group->children()[5])->line(),
              QStringLiteral("typed"));
}

TEST(DimensionToShapes, LeadersBalloonsAndArcsKeepTheirOwnParts)
{
    {
        SCOPED_TRACE("leader note: leader, arrow, text");
        // Three points make two segments, yet the leader counts as one polygon; the second polygon
        // is the arrow.
        annotationtest::LeaderInSection<KRVLeaderNote, KRVLeaderNoteStyle> note(
            {{0, 0, 0}, {10, 10, 0}, {30, 10, 0}});
        note.quietly([](KRVLeaderNote& n) { n.setNumberString(QStringLiteral("note")); });
        EXPECT_EQ(kindsOf(*groupOf(*note.shape)),
                  (std::vector<std::string>{"polygon", "polygon", "letter"}));
    }
    {
        SCOPED_TRACE("balloon: leader, circle, arrow, text");
        annotationtest::LeaderInSection<KRVBalloon, KRVBalloonStyle> balloon(
            {{0, 0, 0}, {40, 20, 0}});
        balloon.quietly([](KRVBalloon& b) { b.setNumberString(QStringLiteral("1")); });
        // The circle comes between leader and arrow, so the arrow is child 2 here but child 1 in
        // the leader note.
        EXPECT_EQ(kindsOf(*groupOf(*balloon.shape)),
                  (std::vector<std::string>{"polygon", "spline", "polygon", "letter"}));
    }
    {
        SCOPED_TRACE("angle dimension: the arc is a spline");
        annotationtest::KindInSection<KRVAngleDimension> angle;
        angle.set([](KRVAngleDimension& d, KRVDimensionStyle&) {
            d.setRadius(10);
            d.setStartAngle(30);
            d.setAngle(60);
        });
        const auto group = groupOf(*angle.dimension);
        // Calling front() on an empty list is undefined, hence the assertion before it.
        ASSERT_FALSE(group->children().empty());
        EXPECT_EQ(kindsOf(*group).front(), "spline");
    }
}

TEST(DimensionToShapes, ADimensionWithNothingToShowGivesAnEmptyGroup)
{
    // A balloon without a leader, a style or a text.
    SectionDocument document;
    auto bare = std::make_shared<KRVBalloon>();
    bare->setSectionItem(document.section);
    const auto group = groupOf(*bare);
    // Having nothing to draw still yields a group, not null.
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->children().empty());
}

TEST(DimensionToShapes, TheToolReplacesTheDimensionInOneUndoStep)
{
    StraightInSection fixture(1, 1);
    fixture.section->shapeManager()->addShape(fixture.dimension);
    // A polygon selected along with the dimension, but never added to the section: the tool has to
    // pass over it, and the layer must end up with one shape only.
    auto other = std::make_shared<KRVPolygon>();
    // Drops the step left by adding the dimension, so that the single undo below can only meet the
    // tool's own step.
    fixture.undo().removeAllActions();
    commandtest::RecordingView view(fixture.section);
    view.selectManager()->replaceSelectedShapes({fixture.dimension, other});

    KRVConvertDimensionToShapesCommand tool;
    tool.actionCommandWithEvent(nullptr, &view);
    fixture.undo().endEventGroup();
    // This points at the manager's own list and is read again after the undo, so the test relies
    // on the manager keeping that list in place while its contents change.
    const auto* onLayer = fixture.section->shapeManager()->shapesAtLayerItem(fixture.layer.get());
    ASSERT_TRUE(onLayer);
    ASSERT_EQ(onLayer->size(), 1u);
    const auto group = std::dynamic_pointer_cast<KRVGroup>(onLayer->front());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->children().size(), 6u);

    fixture.undo().undo();
    EXPECT_FALSE(fixture.undo().canUndo()) << "one step";
    ASSERT_EQ(onLayer->size(), 1u);
    // The very same dimension object comes back, not an equal copy.
    EXPECT_EQ(onLayer->front(), fixture.dimension);
}

TEST(DimensionToShapes, NothingSelectedBeeps)
{
    // The dimension exists but is not selected, and the tool goes by the selection alone.
    StraightInSection fixture(1, 1);
    commandtest::RecordingView view(fixture.section);
    commandtest::BeepCounter beeps;
    KRVConvertDimensionToShapesCommand tool;
    tool.actionCommandWithEvent(nullptr, &view);
    EXPECT_EQ(beeps.beeps, 1);
}
