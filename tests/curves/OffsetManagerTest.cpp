/*
 * Checks what an offset manager remembers during an offset: the original points filed by corner
 * index, the corner type, and which sub-paths it accepts. The corner type comes from the shared
 * command panel, so that test writes to a process-wide object and has to reset it before it ends.
 */
#include "commands/core/KRVCommandViewController.h"
#include "curves/KRVOffsetManager.h"
#include "curves/KRVVertexes.h"

#include <gtest/gtest.h>

namespace {

TEST(OffsetManagerTest, RecordsInnerCornersByIndex)
{
    KRVOffsetManager manager;
    EXPECT_EQ(manager.offsetRadius(), 0);
    EXPECT_EQ(manager.currentScale(), 1.0);
    EXPECT_TRUE(manager.isLeftSide());
    EXPECT_TRUE(manager.isOutLine());
    EXPECT_TRUE(KRVEqualPoints(manager.originalPointAtIndex(7), KRVNoPoint));
    EXPECT_FALSE(manager.containIndex(7));

    // A second point for an index replaces the first: after (1, 2) and (3, 4) the lookup gives (3,
    // 4). An index that was never set, such as 6, gives KRVNoPoint.
    manager.setIndex(7, KRVMakePoint(1, 2));
    manager.setIndex(7, KRVMakePoint(3, 4));
    EXPECT_TRUE(KRVEqualPoints(manager.originalPointAtIndex(7), KRVMakePoint(3, 4)));
    EXPECT_TRUE(manager.containIndex(7));
    EXPECT_EQ(manager.indexSet(), pf::IndexSet::fromList({7}));
    EXPECT_TRUE(KRVEqualPoints(manager.originalPointAtIndex(6), KRVNoPoint));

    manager.resetIndexes();
    EXPECT_FALSE(manager.containIndex(7));
    EXPECT_TRUE(manager.indexSet().isEmpty());
}

TEST(OffsetManagerTest, CornerTypeFollowsTheCommandPanel)
{
    auto& panel = KRVCommandViewController::sharedCommandViewController();
    KRVOffsetManager manager;
    // The 1 set here does not come back, because cornerType() follows the panel's lineJoinStyle,
    // which reads 0 until it is set.
    manager.setCornerType(1);
    EXPECT_EQ(manager.cornerType(), 0u);
    panel.setInteger(2, QStringLiteral("lineJoinStyle"));
    EXPECT_EQ(manager.cornerType(), 2u);
    // The panel outlives this test, so a 2 left in it would reach whatever runs next in the
    // process.
    panel.resetValues();
    EXPECT_EQ(manager.cornerType(), 0u);
}

TEST(OffsetManagerTest, AcceptsSubPathsByOrientationAndSide)
{
    KRVVertexes clockwise;
    clockwise.vertexes() = {KRVMakePoint(0, 0), KRVMakePoint(0, 10), KRVMakePoint(10, 10),
                            KRVMakePoint(10, 0)};
    KRVVertexes counterClockwise;
    counterClockwise.vertexes() = {KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(10, 10),
                                   KRVMakePoint(0, 10)};
    ASSERT_TRUE(clockwise.isClockwise());
    ASSERT_FALSE(counterClockwise.isClockwise());

    KRVOffsetManager manager;
    // The outline flag changes none of these answers; only the side, the orientation and the
    // second argument do.
    for (const bool outLine : {true, false}) {
        manager.setIsOutLine(outLine);
        manager.setIsLeftSide(false);
        EXPECT_TRUE(manager.aceptSubPathVertex(clockwise, true));
        EXPECT_FALSE(manager.aceptSubPathVertex(clockwise, false));
        EXPECT_TRUE(manager.aceptSubPathVertex(counterClockwise, true));
        EXPECT_TRUE(manager.aceptSubPathVertex(counterClockwise, false));
        manager.setIsLeftSide(true);
        EXPECT_TRUE(manager.aceptSubPathVertex(clockwise, false));
        EXPECT_FALSE(manager.aceptSubPathVertex(counterClockwise, true));
        EXPECT_TRUE(manager.aceptSubPathVertex(counterClockwise, false));
    }
}

} // namespace
