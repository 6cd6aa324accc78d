#include "platform/ToolWindows.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two document windows and a tool window that follows the owner; no owner before or after.
struct ToolWindowsTest : ::testing::Test {
    std::unique_ptr<QWidget> first = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> second = std::make_unique<QWidget>();
    QWidget tool{nullptr, Qt::Tool};

    ToolWindowsTest()
    {
        first->show();
        second->show();
        pf::keepAboveOwnerWindow(tool);
    }
    ~ToolWindowsTest() override { pf::setToolWindowOwner(nullptr); }

    QWindow* ownerOfTool() const
    {
        return tool.windowHandle() ? tool.windowHandle()->transientParent() : nullptr;
    }
};

TEST_F(ToolWindowsTest, AToolWindowIsShownAboveTheOwnerAndFollowsANewOneWhereItIs)
{
    pf::setToolWindowOwner(first.get());
    tool.setGeometry(40, 50, 120, 90);
    tool.show();
    EXPECT_EQ(ownerOfTool(), first->windowHandle());
    EXPECT_EQ(pf::toolWindowOwner(), first.get());

    pf::setToolWindowOwner(second.get());
    EXPECT_EQ(ownerOfTool(), second->windowHandle());
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.geometry(), QRect(40, 50, 120, 90));
}

TEST_F(ToolWindowsTest, AHiddenToolWindowStaysHiddenAndTakesTheOwnerWhenShown)
{
    pf::setToolWindowOwner(first.get());
    tool.show();
    tool.hide();
    pf::setToolWindowOwner(second.get());
    EXPECT_FALSE(tool.isVisible());
    tool.show();
    EXPECT_EQ(ownerOfTool(), second->windowHandle());
}

// A closed document window leaves the tool windows shown later to the application as a whole.
TEST_F(ToolWindowsTest, AGoneOwnerLeavesNone)
{
    pf::setToolWindowOwner(first.get());
    first.reset();
    EXPECT_EQ(pf::toolWindowOwner(), nullptr);
    tool.show();
    EXPECT_EQ(ownerOfTool(), nullptr);
}

} // namespace
