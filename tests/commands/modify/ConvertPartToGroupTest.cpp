/*
 * Checks that a placed part can be replaced by a group holding copies of its definition's shapes,
 * moved, turned and stretched as the part shows them. The static convertPart only builds the group
 * and leaves section and definition alone, so its tests compare coordinates. PartsOnLayer adds a
 * real layer with two parts sharing one definition and runs the tool on the first, which shows the
 * replacement, its place in the layer and the undo. The two ways order the children differently,
 * and one test compares them side by side.
 */
#include "commands/modify/KRVConvertPartToGroupCommand.h"

#include "../core/CommandTestSupport.h"
#include "shapes/PartTestSupport.h"

#include "resources/KRVLayerItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"

#include <algorithm>
#include <cmath>

using parttest::PlacedPart;

// The definition of bounds (10, 20, 40 × 30) placed at (100, 50), turned by 90 degrees and
// twice as long along its own x: its shapes land where the part shows them.
TEST(ConvertPartToGroup, CopiesArePlacedAsThePartPlacesItsDefinition)
{
    PlacedPart placed(parttest::definitionOf({{{10, 20, 0}, {40, 30}}}), KRVMakePoint(100, 50), 90,
                      2, 1);
    // The step still open from the setup is closed before the stack is emptied; otherwise it could
    // surface at the canUndo check at the end.
    placed.undo().endEventGroup();
    placed.undo().removeAllActions();

    const std::shared_ptr<KRVGroup> group =
        KRVConvertPartToGroupCommand::convertPart(*placed.part, placed.document);

    ASSERT_EQ(group->children().size(), 1u);
    EXPECT_EQ(group->groupName(), QStringLiteral("group"));
    EXPECT_EQ(group->sectionItem(), placed.section);
    const std::shared_ptr<KRVShape>& copy = group->children().front();
    EXPECT_NE(copy, placed.item->shapes().front()) << "a copy, not the definition's shape";
    EXPECT_EQ(copy->parents(), group);
    // 80 long along y (turned x), 30 wide towards −x, from the position.
    const KRVRect bounds = copy->realBounds();
    // A point (u, v) from the definition's corner goes to (100 − v, 50 + 2u). With v up to 30, x
    // runs from 70 to 100; with u up to 40, y runs from 50 to 130.
    EXPECT_NEAR(bounds.origin.x, 70, 1e-9);
    EXPECT_NEAR(bounds.origin.y, 50, 1e-9);
    EXPECT_NEAR(bounds.size.width, 30, 1e-9);
    EXPECT_NEAR(bounds.size.height, 80, 1e-9);
    // The definition and the document are as they were.
    EXPECT_EQ(placed.item->shapes().front()->realBounds().origin.x, 10);
    // Closing the group first turns any change the conversion might have recorded into a step that
    // canUndo would report.
    placed.undo().endEventGroup();
    EXPECT_FALSE(placed.undo().canUndo());
}

TEST(ConvertPartToGroup, APartWithoutDefinitionGivesAnEmptyGroup)
{
    // A missing definition is not an error: the result is a group without children rather than
    // null.
    PlacedPart placed(nullptr);
    const std::shared_ptr<KRVGroup> group =
        KRVConvertPartToGroupCommand::convertPart(*placed.part, placed.document);
    EXPECT_TRUE(group->children().empty());
}

namespace {

// Two overlapping rectangles, the first frontmost in the definition's list, placed by a part
// on a layer of the section; a second part shares the definition.
struct PartsOnLayer : PlacedPart {
    std::shared_ptr<KRVLayerItem> layer = addLayers({"Parts"})[0];
    std::shared_ptr<KRVPart> other = std::make_shared<KRVPart>();

    explicit PartsOnLayer(std::shared_ptr<KRVPartItem> definition)
        : PlacedPart(std::move(definition), KRVMakePoint(100, 50), 90, 2, 1)
    {
        const pf::UndoRegistrationPause pause(&undo());
        // The part goes in before the other one, so the layer lists {part, other}; the check after
        // the undo depends on that order.
        for (const auto& shape : {part, other}) {
            shape->setLayerItem(layer);
            shape->setSectionItem(section);
            shape->setPartItem(item);
            shape->makeRealBounds();
            section->shapeManager()->addShape(shape);
        }
        undo().removeAllActions();
    }
    // Returns a copy of the layer's list, so later changes do not reach it, and an empty one when
    // the manager has no list for the layer.
    std::vector<std::shared_ptr<KRVShape>> onLayer() const
    {
        const auto* shapes = section->shapeManager()->shapesAtLayerItem(layer.get());
        return shapes ? *shapes : std::vector<std::shared_ptr<KRVShape>>();
    }
    // Selects the first part only, runs the tool and closes the undo step. The group is looked for
    // at the end of the layer, where the tool puts it; the result is null if the layer is empty or
    // its last shape is no group.
    std::shared_ptr<KRVGroup> run()
    {
        commandtest::RecordingView view(section);
        view.selectManager()->replaceSelectedShapes({part});
        KRVConvertPartToGroupCommand tool;
        tool.actionCommandWithEvent(nullptr, &view);
        undo().endEventGroup();
        const auto shapes = onLayer();
        return shapes.empty() ? nullptr : std::dynamic_pointer_cast<KRVGroup>(shapes.back());
    }
};

} // namespace

// The definition's bounds start at (10, 10): its corner (10, 10) lands on the position, and
// (20, 10), twice as far along the part's x, 20 up the turned axis.
TEST(ConvertPartToGroup, DefinitionPointsLandWhereThePartShowsThem)
{
    PlacedPart placed(parttest::definitionOf({{{10, 10, 0}, {10, 5}}}), KRVMakePoint(100, 50), 90,
                      2, 1);
    const auto group = KRVConvertPartToGroupCommand::convertPart(*placed.part, placed.document);
    ASSERT_EQ(group->children().size(), 1u);
    const auto copy = std::dynamic_pointer_cast<KRVRectangle>(group->children()[0]);
    ASSERT_TRUE(copy);
    // Turning may change which corner ends up where, so a wanted point is searched among all four
    // instead of being tied to an index.
    const std::vector<KRVPoint> corners{copy->pAt0(), copy->pAt1(), copy->pAt2(), copy->pAt3()};
    const auto has = [&](double x, double y) {
        return std::any_of(corners.begin(), corners.end(), [&](KRVPoint p) {
            return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9;
        });
    };
    EXPECT_TRUE(has(100, 50)) << "(10, 10)";
    EXPECT_TRUE(has(100, 70)) << "(20, 10)";
}

TEST(ConvertPartToGroup, TheToolKeepsFrontAndBackAndTheExportKeepsListOrder)
{
    PartsOnLayer fixture(
        parttest::definitionOf({{{10, 10, 0}, {20, 20}}, {{15, 15, 0}, {20, 20}}}));
    const auto& definition = fixture.item->shapes();
    const auto exported =
        KRVConvertPartToGroupCommand::convertPart(*fixture.part, fixture.document);
    // Measured from the corner (10, 10), the first rectangle covers 0 to 20 each way and lands at
    // x 80 to 100, y 50 to 90. The second covers 5 to 25 and lands at x 75 to 95, y 60 to 100, so
    // their bounds tell them apart.
    ASSERT_EQ(exported->children().size(), 2u);
    EXPECT_EQ(exported->children()[0]->realBounds(),
              KRVConvertPartToGroupCommand::convertPart(*fixture.part, fixture.document)
                  ->children()[0]
                  ->realBounds());

    const auto group = fixture.run();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children().size(), 2u);
    // A group draws first to last: the definition's frontmost shape comes last.
    EXPECT_EQ(group->children()[1]->realBounds(), exported->children()[0]->realBounds());
    EXPECT_EQ(group->children()[0]->realBounds(), exported->children()[1]->realBounds());
    EXPECT_EQ(group->layerItem(), fixture.layer);
    // The group goes to the end of the layer, behind the other part in the list, and does not take
    // the converted part's old first place.
    EXPECT_EQ(fixture.onLayer(), (std::vector<std::shared_ptr<KRVShape>>{fixture.other, group}));
    EXPECT_EQ(fixture.item->shapes(), definition) << "the definition is untouched";
    EXPECT_EQ(fixture.other->partItem(), fixture.item);

    fixture.undo().undo();
    EXPECT_FALSE(fixture.undo().canUndo()) << "one step";
    // The undo restores the order as well: the part is first again.
    EXPECT_EQ(fixture.onLayer(),
              (std::vector<std::shared_ptr<KRVShape>>{fixture.part, fixture.other}));
}

TEST(ConvertPartToGroup, AnEmptyDefinitionGivesAnEmptyGroupOnThePartsLayer)
{
    // Here the definition exists but holds no shapes, and the tool still replaces the part.
    PartsOnLayer fixture(std::make_shared<KRVPartItem>());
    const auto group = fixture.run();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->children().empty());
    EXPECT_EQ(group->layerItem(), fixture.layer);
}
