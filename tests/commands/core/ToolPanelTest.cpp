#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVToolButton.h"
#include "commands/core/KRVToolPanelController.h"
#include "platform/Bundle.h"
#include "platform/EventPump.h"
#include "ui/controls/KRVColorButton.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

QVariantList toolPanelGroups(int count)
{
    QVariantList groups;
    for (int index = 0; index < count; ++index)
        groups.append(QVariant(QVariantList{QStringLiteral("panelTool%1").arg(index)}));
    return groups;
}

class ToolPanel : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QVariantList entries;
        for (const char* name : {"panelToolA", "panelToolB", "panelToolC", "panelToolD"})
            entries.append(QVariantMap{{QStringLiteral("className"), QStringLiteral("KRVCommand")},
                                       {QStringLiteral("commandName"), QLatin1String(name)}});
        manager().setUpCommandFromArray(entries);
    }
    void SetUp() override
    {
        panel().toolButtonsSetting(
            {QVariantList{QStringLiteral("panelToolA"), QStringLiteral("panelToolB"),
                          QStringLiteral("panelToolC")},
             QVariantList{QStringLiteral("panelToolD")}});
        panel().window().show();
    }
    void TearDown() override { panel().close(); }

    static KRVToolPanelController& panel()
    {
        return KRVToolPanelController::sharedToolPanelController();
    }
    static KRVCommandManager& manager()
    {
        return KRVAppDelegate::sharedAppDelegate().commandManager();
    }
    static QString currentName()
    {
        const auto command = manager().currentCommand();
        return command ? command->commandName() : QString();
    }
    // The buttons follow a switch once it is announced, a moment after it.
    static bool eventually(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, 10000);
    }
};

TEST_F(ToolPanel, ButtonsTwoPerRowTaggedByTheirPlace)
{
    for (const int groups : {14, 15}) {
        SCOPED_TRACE(groups);
        panel().toolButtonsSetting(toolPanelGroups(groups));
        ASSERT_EQ(panel().toolButtons().size(), 14u);
        for (int tag = 0; tag < 14; ++tag) {
            KRVToolButton* button = panel().toolButtonAt(tag / 2, tag % 2);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->property("tag").toInt(), tag);
            EXPECT_EQ(button->selectedCommandName(), QStringLiteral("panelTool%1").arg(tag));
        }
        EXPECT_EQ(panel().toolButtonAt(7, 0), nullptr);
    }
    panel().toolButtonsSetting(toolPanelGroups(1));
    EXPECT_TRUE(panel().toolButtons().empty());
}

TEST_F(ToolPanel, ShortClickSwitchesToTheShownTool)
{
    KRVToolButton* button = panel().toolButtonAt(0, 0);
    ASSERT_TRUE(button->hasPopUp());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(currentName(), QStringLiteral("panelToolA"));
    EXPECT_FALSE(button->popUpWindow()->isVisible());
    EXPECT_TRUE(eventually([&] {
        return panel().currentCell() == button && button->isHighlighted() &&
               button->selectedCommandName() == QStringLiteral("panelToolA");
    }));
}

TEST_F(ToolPanel, HoldDragAndReleasePicksAnAlternative)
{
    KRVToolButton* button = panel().toolButtonAt(0, 0);
    QWidget* row = button->popUpWindow();
    ASSERT_NE(row, nullptr);
    // Where the row's third cell will lie, in the panel window's coordinates.
    const QPoint rowOrigin = button->mapToGlobal(button->rect().center());
    const QPoint third = panel().window().mapFromGlobal(rowOrigin + QPoint(2 * 32 + 16, 16));

    pf::ScriptedEvents script;
    script.mouse(pf::EventType::LeftMouseDragged, third).mouse(pf::EventType::LeftMouseUp, third);
    // The row opens once the button is held; the release it takes ends the press.
    QSignalSpy chosen(button, &KRVToolButton::toolSelected);
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(chosen.wait(10000));
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(button->selectedCommandName(), QStringLiteral("panelToolC"));
    EXPECT_EQ(currentName(), QStringLiteral("panelToolC"));
    EXPECT_TRUE(button->hasPopUp()) << "the button keeps its corner triangle";
}

TEST_F(ToolPanel, ToolChosenElsewhereShowsOnItsButton)
{
    KRVToolButton* button = panel().toolButtonAt(0, 0);
    manager().changeCurrentCommandFromName(QStringLiteral("panelToolB"));
    EXPECT_TRUE(eventually(
        [&] { return button->isHighlighted() && button->selectedCommandName() == "panelToolB"; }));

    // A tool without a button leaves none highlighted.
    manager().changeCurrentCommandFromName(QStringLiteral("command"));
    EXPECT_TRUE(eventually([&] { return !button->isHighlighted(); }));
}

TEST_F(ToolPanel, ToolTipsNameTheToolAndItsKey)
{
    for (KRVToolButton* button : panel().toolButtons()) {
        const QString tip = panel().toolTipOfButton(*button);
        EXPECT_TRUE(tip.contains(QStringLiteral("shortCutKey:")));
        EXPECT_TRUE(tip.endsWith(u'?')) << tip.toStdString();
    }
}

// The bundle's tool panel offers these tools with icons of their own: not the stand-in for a
// missing picture, not a blank button.
TEST_F(ToolPanel, TheBundlesToolsShowTheirOwnIcons)
{
    QString error;
    panel().toolButtonsSetting(
        pf::Bundle::propertyList(QStringLiteral("toolButtonsList"), error).toList());
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    KRVToolButton blank;
    const QImage empty = blank.grab().toImage();
    const QImage peace = pf::Bundle::image(QStringLiteral("Peace"));
    for (const char* name : {"eyedropperTool", "changeCurrentLayer", "measurement"}) {
        SCOPED_TRACE(name);
        const QString commandName = QString::fromLatin1(name);
        const auto command = manager().commandFromName(commandName);
        ASSERT_TRUE(command);
        EXPECT_FALSE(command->iconImage().isNull());
        EXPECT_NE(command->iconImage(), peace);
        EXPECT_EQ(command->iconImage(), pf::Bundle::image(command->iconName()));
        KRVToolButton* shown = nullptr;
        for (KRVToolButton* button : panel().toolButtons())
            if (button->cells().contains(commandName))
                shown = button;
        ASSERT_TRUE(shown) << "on the panel";
        shown->setSelectCell(int(shown->cells().indexOf(commandName)));
        EXPECT_NE(shown->grab().toImage(), empty);
    }
}

TEST_F(ToolPanel, WithoutDocumentStrokeIsBlackAndFillIsNone)
{
    panel().setCurrentDocument(nullptr);
    EXPECT_FALSE(panel().fillColorButton()->selectedColor().has_value());
    ASSERT_TRUE(panel().strokeColorButton()->selectedColor().has_value());
    EXPECT_EQ(*panel().strokeColorButton()->selectedColor(), pf::Color(0, 0, 0, 1));
}

} // namespace
