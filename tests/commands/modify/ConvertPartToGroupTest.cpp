#include "commands/modify/KRVConvertPartToGroupCommand.h"

#include "shapes/PartTestSupport.h"

#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"

using parttest::PlacedPart;

// The definition of bounds (10, 20, 40 × 30) placed at (100, 50), turned by 90 degrees and
// twice as long along its own x: its shapes land where the part shows them.
TEST(ConvertPartToGroup, CopiesArePlacedAsThePartPlacesItsDefinition)
{
    PlacedPart placed(parttest::definitionOf({{{10, 20, 0}, {40, 30}}}), KRVMakePoint(100, 50), 90,
                      2, 1);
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
    EXPECT_NEAR(bounds.origin.x, 70, 1e-9);
    EXPECT_NEAR(bounds.origin.y, 50, 1e-9);
    EXPECT_NEAR(bounds.size.width, 30, 1e-9);
    EXPECT_NEAR(bounds.size.height, 80, 1e-9);
    // The definition and the document are as they were.
    EXPECT_EQ(placed.item->shapes().front()->realBounds().origin.x, 10);
    placed.undo().endEventGroup();
    EXPECT_FALSE(placed.undo().canUndo());
}

TEST(ConvertPartToGroup, APartWithoutDefinitionGivesAnEmptyGroup)
{
    PlacedPart placed(nullptr);
    const std::shared_ptr<KRVGroup> group =
        KRVConvertPartToGroupCommand::convertPart(*placed.part, placed.document);
    EXPECT_TRUE(group->children().empty());
}
