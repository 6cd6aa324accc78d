#include "MenuTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "commands/core/KRVToolButton.h"
#include "commands/core/KRVToolPanelController.h"
#include "platform/Alert.h"
#include "platform/Bundle.h"
#include "platform/EventPump.h"
#include "platform/HookScope.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVItemCell.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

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
    // Holds the button until its row opens, drags to the row's cell of that index and
    // releases there; the release the row takes ends the press. Answers whether the button
    // announced its tool.
    static bool holdAndReleaseOverCell(KRVToolButton& button, int index)
    {
        // Where the cell will lie, in the panel window's coordinates.
        const QPoint rowOrigin = button.mapToGlobal(button.rect().center());
        const QPoint cell = panel().window().mapFromGlobal(rowOrigin + QPoint(index * 32 + 16, 16));
        pf::ScriptedEvents script;
        script.mouse(pf::EventType::LeftMouseDragged, cell).mouse(pf::EventType::LeftMouseUp, cell);
        QSignalSpy chosen(&button, &KRVToolButton::toolSelected);
        QTest::mousePress(&button, Qt::LeftButton);
        return chosen.wait(10000);
    }
};

// The line width, dash and hatch pop-ups show their border only while the mouse is inside.
TEST_F(ToolPanel, PopUpsShowTheirBorderOnlyWhileTheMouseIsInside)
{
    for (const KRVItemPopUpButton::Kind kind :
         {KRVItemPopUpButton::Kind::LineWidth, KRVItemPopUpButton::Kind::Dash,
          KRVItemPopUpButton::Kind::Hatch}) {
        KRVItemPopUpButton* popUp = panel().itemPopUp(int(kind));
        ASSERT_NE(popUp, nullptr);
        const KRVItemCell* cell = KRVItemCell::cellOfControl(*popUp);
        ASSERT_NE(cell, nullptr);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(popUp, &enter);
        EXPECT_TRUE(cell->showBorder());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(popUp, &leave);
        EXPECT_FALSE(cell->showBorder());
    }
}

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

// A tool chosen in the panel works in the drawing: the document window takes the keys back,
// as after a palette's OK, and its short-cuts need no click on the drawing first.
TEST_F(ToolPanel, AChosenToolLeavesTheKeysWithTheDrawing)
{
    const auto document = KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    KRVDrawWindowController& controller = *document->drawWindowController();
    controller.showWindow();
    QWidget* drawing = controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(drawing));
    // The click on the panel gives it the keyboard, as the window system does.
    panel().window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel().window()));

    QTest::mouseClick(panel().toolButtonAt(0, 0), Qt::LeftButton);
    EXPECT_EQ(currentName(), QStringLiteral("panelToolA"));
    EXPECT_TRUE(eventually([&] { return QApplication::activeWindow() == drawing; }));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), drawing);

    document->updateChangeCount(pf::UndoManager::Change::Cleared);
    document->close();
    QCoreApplication::processEvents();
}

TEST_F(ToolPanel, HoldDragAndReleasePicksAnAlternative)
{
    KRVToolButton* button = panel().toolButtonAt(0, 0);
    QWidget* row = button->popUpWindow();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(holdAndReleaseOverCell(*button, 2));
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

// Tips once read "Line \nshortCutKey:1", and a group's row showed command names. They name
// the tool and its key as the menus show keys; the button's follows the tool it stands for.
TEST_F(ToolPanel, ToolTipsNameTheToolAndItsKeyInWords)
{
    KRVShortCutManager& keys = KRVAppDelegate::sharedAppDelegate().shortCutManager();
    const std::vector<KRVShortCutManager::Entry> kept = keys.shortCutDic();
    keys.setShortCutDic({{"createLineByMouse", "1"},
                         {"createArcByMouseThreePoints", "⇧8"},
                         {"makeStringsLarger", "⌘↑"},
                         {"delete", "⌫"}});
    const struct {
        const char* tool;
        const char* tip;
    } rows[] = {
        {"createLineByMouse", "Line (1)"},
        {"createArcByMouseThreePoints", "Arc through Three Points (Shift+8)"},
        {"makeStringsLarger", "Larger Text (Ctrl+Up)"},
        {"delete", "Delete (Backspace)"},
        {"createShapeOfStarByMouse", "Star"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        EXPECT_EQ(KRVToolPanelController::toolTipOfCommand(QString::fromLatin1(row.tool)),
                  QString::fromUtf8(row.tip));
    }

    panel().toolButtonsSetting({QVariantList{QStringLiteral("createLineByMouse"),
                                             QStringLiteral("createArcByMouseThreePoints")},
                                QVariantList{QStringLiteral("delete")}});
    const auto tipShown = [](QWidget& widget) {
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), widget.mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(&widget, &help);
        return QToolTip::text();
    };
    KRVToolButton* button = panel().toolButtonAt(0, 0);
    EXPECT_EQ(tipShown(*button), QStringLiteral("Line (1)"));
    button->setSelectCell(1);
    EXPECT_EQ(tipShown(*button), QStringLiteral("Arc through Three Points (Shift+8)"));
    ASSERT_TRUE(button->popUpCell(0));
    EXPECT_EQ(tipShown(*button->popUpCell(0)), QStringLiteral("Line (1)"));
    EXPECT_EQ(tipShown(*panel().toolButtonAt(0, 1)), QStringLiteral("Delete (Backspace)"));
    QToolTip::hideText();
    keys.setShortCutDic(kept);
}

// Every tool of the bundle's panel, each alternative of a group too, has a tip in words.
TEST_F(ToolPanel, EveryTipOfTheBundlesPanelReadsAsWords)
{
    QString error;
    const QVariantList groups =
        pf::Bundle::propertyList(QStringLiteral("toolButtonsList"), error).toList();
    ASSERT_FALSE(groups.isEmpty()) << error.toStdString();
    for (const QVariant& group : groups)
        for (const QVariant& name : group.toList()) {
            const QString tip = KRVToolPanelController::toolTipOfCommand(name.toString());
            EXPECT_TRUE(menutest::readsAsWords(tip))
                << name.toString().toStdString() << ": " << tip.toStdString();
        }
}

// Every tool the bundle's panel offers has an icon of its own, a drawing named after it: not
// the stand-in for a missing picture, not a blank button. Tools the registry has are
// available, the others are shown disabled.
TEST_F(ToolPanel, EveryToolOfTheBundlesPanelShowsItsOwnIcon)
{
    QString error;
    const QVariantList groups =
        pf::Bundle::propertyList(QStringLiteral("toolButtonsList"), error).toList();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(groups.size() % 2, 0) << "an odd last group would be left out";
    panel().toolButtonsSetting(groups);
    ASSERT_EQ(panel().toolButtons().size(), size_t(groups.size()));
    KRVToolButton blank;
    const QImage empty = blank.grab().toImage();
    const QImage peace = pf::Bundle::image(QStringLiteral("Peace"));
    for (KRVToolButton* button : panel().toolButtons()) {
        ASSERT_FALSE(button->cells().isEmpty());
        for (int index = 0; index < button->cells().size(); ++index) {
            const QString name = button->cells()[index];
            SCOPED_TRACE(name.toStdString());
            const auto command = manager().commandFromName(name);
            const QString iconName = command ? command->iconName() : name;
            EXPECT_TRUE(
                QFileInfo(pf::Bundle::path(QStringLiteral("images/%1.svg").arg(iconName))).isFile())
                << "drawn as " << iconName.toStdString() << ".svg";
            const QImage image = button->cellImage(index);
            ASSERT_FALSE(image.isNull());
            EXPECT_NE(image, peace);
            EXPECT_EQ(image, pf::Bundle::image(iconName));
            EXPECT_EQ(button->isCellAvailable(index), command != nullptr);
            button->setSelectCell(index);
            EXPECT_NE(button->grab().toImage(), empty);
        }
    }
}

// A tool the registry does not have is drawn, greyed; clicking it neither switches nor beeps,
// and the row of a group does not let it be picked.
TEST_F(ToolPanel, ToolsNotBuiltShowDisabledAndDoNothing)
{
    // The tool not built has a drawing in a bundle of the test's own.
    QTemporaryDir bundle;
    ASSERT_TRUE(QDir(bundle.path()).mkpath(QStringLiteral("images")));
    ASSERT_TRUE(QFile::copy(pf::Bundle::path(QStringLiteral("images/select.svg")),
                            bundle.filePath(QStringLiteral("images/notBuiltTool.svg"))));
    const QString kept = pf::Bundle::directory();
    pf::Bundle::setDirectory(bundle.path());
    panel().toolButtonsSetting(
        {QVariantList{QStringLiteral("panelToolA"), QStringLiteral("notBuiltTool")},
         QVariantList{QStringLiteral("notBuiltTool")}});
    // The same drawing as the icon of a tool that is there.
    KRVCommandManager registry;
    registry.setUpCommandFromArray({QVariantMap{{"className", "KRVCommand"},
                                                {"commandName", "notBuiltTool"},
                                                {"iconName", "notBuiltTool"}}});
    KRVToolButton built;
    built.setCells({QStringLiteral("notBuiltTool")}, &registry);
    pf::Bundle::setDirectory(kept);

    KRVToolButton* notBuilt = panel().toolButtonAt(0, 1);
    ASSERT_FALSE(notBuilt->cellImage(0).isNull());
    EXPECT_FALSE(notBuilt->isCellAvailable(0));
    ASSERT_TRUE(built.isCellAvailable(0));
    KRVToolButton blank;
    const QImage disabled = notBuilt->grab().toImage();
    EXPECT_NE(disabled, blank.grab().toImage()) << "its icon shows";
    EXPECT_NE(disabled, built.grab().toImage()) << "greyed";

    int beeps = 0;
    pf::HookScope<pf::BeepHook, &pf::setBeepHook> countBeeps{[&beeps] { ++beeps; }};
    manager().changeCurrentCommandFromName(QStringLiteral("panelToolD"));
    QSignalSpy chosen(notBuilt, &KRVToolButton::toolSelected);
    QTest::mouseClick(notBuilt, Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(currentName(), QStringLiteral("panelToolD"));
    EXPECT_EQ(beeps, 0);

    // Released over the tool not built, the row keeps the tool the button stood for.
    KRVToolButton* group = panel().toolButtonAt(0, 0);
    QWidget* row = group->popUpWindow();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(holdAndReleaseOverCell(*group, 1));
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(group->selectedCommandName(), QStringLiteral("panelToolA"));
    EXPECT_EQ(currentName(), QStringLiteral("panelToolA"));
    EXPECT_EQ(beeps, 0);
}

TEST_F(ToolPanel, WithoutDocumentStrokeIsBlackAndFillIsNone)
{
    panel().setCurrentDocument(nullptr);
    EXPECT_FALSE(panel().fillColorButton()->selectedColor().has_value());
    ASSERT_TRUE(panel().strokeColorButton()->selectedColor().has_value());
    EXPECT_EQ(*panel().strokeColorButton()->selectedColor(), pf::Color(0, 0, 0, 1));
}

} // namespace
