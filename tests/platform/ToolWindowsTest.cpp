#include "platform/ToolWindows.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A document window and a tool window with a button that follows it.
struct ToolWindowsTest : ::testing::Test {
    std::unique_ptr<QWidget> document = std::make_unique<QWidget>();
    QWidget tool{nullptr, Qt::Tool};
    QPushButton* button = new QPushButton(QStringLiteral("Apply"), &tool);
    int clicks = 0;

    ToolWindowsTest()
    {
        new QVBoxLayout(&tool);
        tool.layout()->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        document->resize(400, 300);
        document->show();
        pf::keepAboveOwnerWindow(tool);
        pf::setToolWindowOwner(document.get());
        tool.show();
    }
    ~ToolWindowsTest() override { pf::setToolWindowOwner(nullptr); }
};

TEST_F(ToolWindowsTest, TheOwnerIsTheDocumentWindowUntilItGoes)
{
    EXPECT_EQ(pf::toolWindowOwner(), document.get());
    document.reset();
    EXPECT_EQ(pf::toolWindowOwner(), nullptr);
    tool.hide();
    tool.show();
    EXPECT_TRUE(tool.isVisible());
}

// Only the window manager hears of the owner: for Qt a tool window stays a window of its own,
// which a sheet on the document window does not block.
TEST_F(ToolWindowsTest, ASheetOnTheDocumentWindowLeavesTheToolWindowWorking)
{
    EXPECT_EQ(tool.windowHandle()->transientParent(), nullptr);
    QDialog sheet(document.get());
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // Through the window, as the window system hands a click to the program.
    QTest::mouseClick(tool.windowHandle(), Qt::LeftButton, {},
                      button->mapTo(&tool, button->rect().center()));
    EXPECT_EQ(clicks, 1);
}

} // namespace
