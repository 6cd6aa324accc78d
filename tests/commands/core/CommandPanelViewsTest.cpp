/*
 * Drives the one shared command view controller through tool changes, window changes and typed
 * values, then checks what the command box, the fields and the stored settings show. Stub commands
 * supply just a name and a view name, and a stub window supplies the two widgets the controller is
 * handed. A tool and a window may arrive in either order: the controller remembers the tool and
 * puts its view into the box of whichever window is attached. Since the controller outlives each
 * test, the fixture detaches it and resets its values before and after every one.
 */
#include "../../ui/controls/ResourceListSupport.h"

#include "commands/core/KRVArrangeShapesActions.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandBox.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/core/KRVEyedropperSwitches.h"
#include "commands/create/KRVShapeOfStarView.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTable.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVStylePopUpButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Titles are compared through the string table rather than with literals, so the checks hold
// whatever text the table returns for the running language.
QString localizedCommandName(const char* name)
{
    return pf::StringTable::localizedString(QLatin1String(name),
                                            QStringLiteral("LocalizableCommandName"));
}

// A tool reduced to the two strings the panel tests depend on. An empty view name makes a tool
// without options: the box then shows its title and no view.
class ViewNamingCommand : public KRVCommand {
public:
    ViewNamingCommand(const QString& name, const QString& viewName) : m_viewName(viewName)
    {
        setCommandName(name);
    }
    QString commandViewName() const override { return m_viewName; }

private:
    QString m_viewName;
};

// Logs the arrange actions in one vector, so kind and order are checked together: a matrix action
// stores its cell number, while the offsets store 100 and 200, far from the cell used here.
class ArrangeCommand : public KRVCommand, public KRVArrangeShapesActions {
public:
    ArrangeCommand() { setCommandName(QStringLiteral("arrangeShapes")); }
    QString commandViewName() const override { return QStringLiteral("arrangeShapesView"); }
    void arrangeMatrixAction(int cell) override { calls.push_back(cell); }
    void offsetYAction() override { calls.push_back(100); }
    void offsetXAction() override { calls.push_back(200); }
    std::vector<int> calls;
};

// Where Tab from the widget goes: the next widget of the focus chain that takes the focus
// by Tab.
QWidget* nextTabStop(QWidget* from)
{
    // The focus chain is a ring, so the walk ends on coming back to the start. Visibility is not
    // tested, because these windows are never shown and such a test would reject every field.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            return w;
    return nullptr;
}

// A document window as the panel sees it: a command box container and a graphic view.
struct PanelTestWindow {
    // The child widgets belong to the window through their parent and die with it. The window
    // itself is a local of the test body, so it is already destroyed when TearDown runs and
    // detaches the panel.
    PanelTestWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        commandBox = new QWidget(&window);
        new QVBoxLayout(commandBox);
        graphicView = new QWidget(&window);
        graphicView->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(commandBox);
        layout->addWidget(graphicView);
    }
    // Looked up on each call because the window does not create the box itself; the result is null
    // until the panel has put one into the container.
    KRVCommandBox* box() const { return commandBox->findChild<KRVCommandBox*>(); }
    // Null means either that there is no box or that the box is empty. Tests that need to tell the
    // two apart also read the box's title.
    QWidget* shownView() const { return box() ? box()->commandView() : nullptr; }

    QWidget window;
    QWidget* commandBox = nullptr;
    QWidget* graphicView = nullptr;
};

class CommandPanelViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Detaching comes first, so that the change to select and the reset of the values happen
        // with no window attached.
        panel().mainWindowResigned();
        panel().receiveCurrentCommandDidChange(select);
        panel().resetValues();
    }
    void TearDown() override
    {
        panel().mainWindowResigned();
        // The switches are a local of one test while the panel keeps a plain pointer to them, so
        // the pointer is dropped here as well before the next test starts.
        panel().setEyedropperSwitches(nullptr);
        panel().resetValues();
    }
    static KRVCommandViewController& panel()
    {
        return KRVCommandViewController::sharedCommandViewController();
    }
    // Attaches the window without a document, which is enough for tests about views, titles and
    // focus. The dimension style test needs styles and passes its document directly.
    void makeMain(PanelTestWindow& window)
    {
        panel().setCurrentDocument(nullptr, window.commandBox, window.graphicView);
    }

    std::shared_ptr<KRVCommand> select =
        std::make_shared<ViewNamingCommand>(QStringLiteral("select"), QString());
    std::shared_ptr<KRVCommand> line = std::make_shared<ViewNamingCommand>(
        QStringLiteral("createLineByMouse"), QStringLiteral("createLengthAndAngleView"));
    std::shared_ptr<KRVCommand> offset = std::make_shared<ViewNamingCommand>(
        QStringLiteral("offsetTransformate"), QStringLiteral("offsetCopyView"));
};

TEST_F(CommandPanelViewsTest, EveryViewHasItsRecordAndLoopEnds)
{
    // Each row gives a view and the fields at the two ends of its tab loop. Null ends mean a view
    // without number fields; equal ends, as for angleView, mean a loop of one field.
    const struct {
        const char* view;
        const char* first;
        const char* last;
    } rows[] = {
        {"createRectangleView", "width", "height"},
        {"arrangeShapesView", "offsetY", "offsetX"},
        {"angleView", "angleA", "angleA"},
        {"createDoubleLineView", "lineWidth", "lineWidth"},
        {"listCopyView", "copyNumber", "copyNumber"},
        {"measurementView", nullptr, nullptr},
        {"offsetCopyView", "offsetDistance", "offsetDistance"},
        {"createDimensionView", nullptr, nullptr},
        {"createWithRadiusView", "radius", "radius"},
        {"createLengthAndAngleView", "length", "angleB"},
        {"addEdgeByMouseView", "edgeDistance1", "edgeFlatness"},
        {"createInsulatorView", "insHeight", "insRadius"},
        {"createShapeOfStarView", "numberOfPoints", "ratioOfLength"},
        {"eyedropperToolView", nullptr, nullptr},
        {"createRectangleWithRadiusView", "wF", "rF"},
    };
    const auto& records = panel().commandViewsDic();
    // The loop below finds a missing record, but only this count finds an extra one. A new view
    // therefore needs both a row in the table and a new number here.
    EXPECT_EQ(records.size(), 15);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.view);
        // A name that is not in the table yields a default record, so the view pointer is asserted
        // before the ends are compared.
        const KRVCommandViewRecord record = records.value(QLatin1String(row.view));
        ASSERT_NE(record.commandView, nullptr);
        EXPECT_EQ(record.fistControl,
                  row.first ? panel().fieldForKey(QLatin1String(row.first)) : nullptr);
        EXPECT_EQ(record.lastControl,
                  row.last ? panel().fieldForKey(QLatin1String(row.last)) : nullptr);
    }
    // Having a record is not enough to be found by name: measurementView has one with a widget,
    // yet the lookup gives null. The lack of fields is not the reason, as eyedropperToolView has
    // none either and is found.
    EXPECT_NE(panel().commandViewFromName(QStringLiteral("eyedropperToolView")), nullptr);
    EXPECT_EQ(panel().commandViewFromName(QStringLiteral("measurementView")), nullptr);
    EXPECT_EQ(panel().commandViewFromName(QStringLiteral("noSuchView")), nullptr);
}

TEST_F(CommandPanelViewsTest, FieldsAndSettingsAreBoundBothWays)
{
    panel().setDouble(12.5, QStringLiteral("distance"));
    EXPECT_EQ(panel().fieldForKey(QStringLiteral("distance"))->text(), QStringLiteral("12.5"));

    KRVRealTextField* count = panel().fieldForKey(QStringLiteral("copyNumber"));
    count->setText(QStringLiteral("3.9"));
    // Ending the edit checks the text and stores the value. Read as an integer, 3.9 gives 3: the
    // fraction is cut off, not rounded up to 4.
    EXPECT_TRUE(count->textShouldEndEditing());
    EXPECT_EQ(panel().integerForKey(QStringLiteral("copyNumber")), 3);

    KRVRealTextField* radius = panel().fieldForKey(QStringLiteral("radius"));
    // The comma counts as a group separator, so this reads as 1000.5 and not as 1.
    radius->setText(QStringLiteral("1,000.5"));
    EXPECT_TRUE(radius->textShouldEndEditing());
    EXPECT_DOUBLE_EQ(panel().doubleForKey(QStringLiteral("radius")), 1000.5);

    // Text that is no number is refused and stores nothing.
    for (const char* typed : {"abc", "1.2.3", "", "-"}) {
        SCOPED_TRACE(typed);
        radius->setText(QLatin1String(typed));
        EXPECT_FALSE(radius->textShouldEndEditing());
        EXPECT_DOUBLE_EQ(panel().doubleForKey(QStringLiteral("radius")), 1000.5);
    }
}

TEST_F(CommandPanelViewsTest, PlacementPopUpsAndThePolygonSwitchFollowTheirSettings)
{
    const struct {
        const char* view;
        const char* key;
    } rows[] = {{"createDoubleLineView", "doubleLineIndex"},
                {"createInsulatorView", "insulatorIndex"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const QString key = QLatin1String(row.key);
        // The setting is read first and written back at the end of the round, so the test leaves
        // it as it was found.
        const long kept = panel().integerForKey(key);
        QWidget* view = panel().commandViewsDic().value(QLatin1String(row.view)).commandView;
        ASSERT_TRUE(view);
        // The control's object name is the key of its setting, so one string serves for both
        // lookups.
        auto* placement = view->findChild<QComboBox*>(key);
        ASSERT_TRUE(placement);
        EXPECT_EQ(placement->count(), 3);
        panel().setInteger(2, key);
        EXPECT_EQ(placement->currentIndex(), 2);
        // Changing the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is emitted by hand. Going from 2 to 0 makes the stored change
        // visible.
        placement->setCurrentIndex(0);
        emit placement->activated(0);
        EXPECT_EQ(panel().integerForKey(key), 0);
        panel().setInteger(kept, key);
    }
    const QString polygonKey = QStringLiteral("isPolygon");
    const long kept = panel().integerForKey(polygonKey);
    auto* polygon = panel()
                        .commandViewsDic()
                        .value(QStringLiteral("createDoubleLineView"))
                        .commandView->findChild<QCheckBox*>(polygonKey);
    ASSERT_TRUE(polygon);
    panel().setInteger(1, polygonKey);
    EXPECT_TRUE(polygon->isChecked());
    // Unlike the pop-up, a check box signals a change made from code too, so no signal has to be
    // emitted here.
    polygon->setChecked(false);
    EXPECT_EQ(panel().integerForKey(polygonKey), 0);
    panel().setInteger(kept, polygonKey);
}

TEST_F(CommandPanelViewsTest, InstalledViewShowsTheStoredValues)
{
    // Regression: installing a view used to show 0 in every number field while the setting
    // kept its value, and confirming the field then stored the 0.
    PanelTestWindow window;
    makeMain(window);
    // The value is stored before the tool is chosen, so the field must still hold it after its
    // view has been installed.
    panel().setDouble(10, QStringLiteral("offsetDistance"));
    panel().receiveCurrentCommandDidChange(offset);

    KRVRealTextField* distance = panel().fieldForKey(QStringLiteral("offsetDistance"));
    ASSERT_EQ(window.shownView(), distance->parentWidget());
    EXPECT_EQ(distance->text(), QStringLiteral("10"));
    // Confirming a field nobody has typed into has to write the same 10 back.
    EXPECT_TRUE(distance->textShouldEndEditing());
    EXPECT_DOUBLE_EQ(panel().doubleForKey(QStringLiteral("offsetDistance")), 10);
}

TEST_F(CommandPanelViewsTest, ToolSwitchesMoveTheBoxContentAndTheTabLoop)
{
    PanelTestWindow window;
    makeMain(window);
    panel().receiveCurrentCommandDidChange(line);
    EXPECT_EQ(window.shownView()->objectName(), QStringLiteral("createLengthAndAngleView"));
    // The graphic view is the fixed point of the tab loop: Tab leaves it for the first field of
    // the installed view, and the last field leads back to it.
    EXPECT_EQ(nextTabStop(window.graphicView), panel().fieldForKey(QStringLiteral("length")));

    panel().receiveCurrentCommandDidChange(offset);
    KRVRealTextField* distance = panel().fieldForKey(QStringLiteral("offsetDistance"));
    EXPECT_EQ(window.shownView()->objectName(), QStringLiteral("offsetCopyView"));
    EXPECT_EQ(window.box()->textField()->text(), localizedCommandName("offsetTransformate"));
    EXPECT_EQ(nextTabStop(window.graphicView), distance);
    // This view has a single field, so the loop is graphic view, offsetDistance, graphic view.
    EXPECT_EQ(distance->nextKeyView(), window.graphicView);
    // angleB ended the previous view's loop. Its link must be cut when that view leaves, or Tab
    // from it would still lead into this window.
    EXPECT_EQ(panel().fieldForKey(QStringLiteral("angleB"))->nextKeyView(), nullptr);

    // Select names no view: the box stays with the new title, its content goes, and the last field
    // is unlinked from the graphic view.
    panel().receiveCurrentCommandDidChange(select);
    EXPECT_EQ(window.shownView(), nullptr);
    EXPECT_EQ(window.box()->textField()->text(), localizedCommandName("select"));
    EXPECT_EQ(distance->nextKeyView(), nullptr);
}

TEST_F(CommandPanelViewsTest, SecondMainWindowTakesTheViews)
{
    PanelTestWindow first;
    PanelTestWindow second;
    makeMain(first);
    panel().receiveCurrentCommandDidChange(offset);
    // No tool change is sent after this, so the second window can only get its view and title from
    // the tool the panel remembers. There is one widget per view, so the first window has to lose
    // it.
    makeMain(second);
    EXPECT_EQ(first.shownView(), nullptr);
    EXPECT_EQ(first.box()->textField()->text(), QString());
    EXPECT_EQ(second.shownView()->objectName(), QStringLiteral("offsetCopyView"));

    // Closing a window that shows a view hands the view back to the panel.
    QWidget* view = second.shownView();
    {
        // The view moves to the third window and back to the second before the block ends and the
        // third is destroyed. The second must then show the very same widget, not a new one.
        PanelTestWindow third;
        makeMain(third);
        makeMain(second);
    }
    EXPECT_EQ(second.shownView(), view);
}

TEST_F(CommandPanelViewsTest, ToolChosenWithoutMainWindowShowsInTheNextOne)
{
    // Regression: a switch while no document window was main was dropped, and the next
    // window showed the previous tool's view and name.
    PanelTestWindow window;
    makeMain(window);
    panel().receiveCurrentCommandDidChange(line);
    panel().mainWindowResigned();
    EXPECT_EQ(window.shownView(), nullptr);

    // No box exists to update at this moment; the panel can only note the tool and use it when a
    // window is attached again.
    panel().receiveCurrentCommandDidChange(offset);
    makeMain(window);
    EXPECT_EQ(window.shownView()->objectName(), QStringLiteral("offsetCopyView"));
    EXPECT_EQ(window.box()->textField()->text(), localizedCommandName("offsetTransformate"));
}

// A document with the dimension styles of the names, the second one current.
struct StyledDocument {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    std::shared_ptr<KRVStyleManager> styles = KRVStyleManager::make();

    explicit StyledDocument(const QStringList& names)
    {
        // The managers are linked in both directions: the panel is given just the document and has
        // to reach the styles from there.
        document->setGeneralManager(general);
        general->setDocument(document);
        styles->setGeneral(general);
        general->setManager(styles);
        for (const QString& name : names)
            resourcelists::addStyleTemplate(*styles, name);
        // Index 1 needs at least two names. It differs from the pop-up's first entry, so showing
        // the current style cannot be confused with showing the first.
        styles->setCurrentIndex(1);
    }
};

TEST_F(CommandPanelViewsTest, TheDimensionViewPicksTheStyleOfTheDocumentWorkedOn)
{
    // The lists differ in names and length, so entries left over from the other document would
    // show up in the comparison.
    StyledDocument first({"a", "b"});
    StyledDocument second({"x", "y", "z"});
    PanelTestWindow window;
    auto* popUp = panel()
                      .commandViewsDic()
                      .value(QStringLiteral("createDimensionView"))
                      .commandView->findChild<KRVStylePopUpButton*>();
    ASSERT_TRUE(popUp);
    const auto entries = [popUp] {
        QStringList titles;
        for (int index = 0; index < popUp->count(); ++index)
            titles << popUp->itemText(index);
        return titles;
    };

    panel().setCurrentDocument(first.document, window.commandBox, window.graphicView);
    EXPECT_EQ(entries(), QStringList({"a", "b"}));
    EXPECT_EQ(popUp->currentText(), "b") << "the current style";
    popUp->setCurrentIndex(0);
    emit popUp->activated(0);
    EXPECT_EQ(first.styles->currentIndex(), 0);

    // The styles change (the style sheet's OK): the new list, the current one shown.
    resourcelists::addStyleTemplate(*first.styles, QStringLiteral("c"));
    first.styles->setCurrentIndex(2);
    // The pop-up is checked only after this post, which carries the style manager as its object;
    // the template and the index were changed before it, so one refresh picks up both.
    pf::NotificationCenter::defaultCenter().post(QStringLiteral("stylesDidChange"), first.styles);
    EXPECT_EQ(entries(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(popUp->currentText(), "c");

    panel().setCurrentDocument(second.document, window.commandBox, window.graphicView);
    EXPECT_EQ(entries(), QStringList({"x", "y", "z"}));
    popUp->setCurrentIndex(2);
    emit popUp->activated(2);
    EXPECT_EQ(second.styles->currentIndex(), 2);
    EXPECT_EQ(first.styles->currentIndex(), 2) << "the other document's choice stays";

    panel().mainWindowResigned();
    EXPECT_EQ(entries(), QStringList({"x", "y", "z"})) << "no main window keeps the list";
}

// Buttons are told apart by number: 4 passes its second argument on as the matrix cell, 5 runs
// offsetY and 7 runs offsetX. Number 12 matches no action and leaves the log at three entries.
TEST_F(CommandPanelViewsTest, ArrangeButtonsReachTheArrangeTool)
{
    auto arrange = std::make_shared<ArrangeCommand>();
    panel().receiveCurrentCommandDidChange(arrange);
    panel().buttonAction(4, 6);
    panel().buttonAction(5);
    panel().buttonAction(7);
    panel().buttonAction(12);
    EXPECT_EQ(arrange->calls, (std::vector<int>{6, 100, 200}));
    // Another tool has no such actions: nothing happens.
    panel().receiveCurrentCommandDidChange(offset);
    // The offset tool does not implement KRVArrangeShapesActions, so the press has no receiver,
    // and the arrange tool chosen earlier must not get it either.
    panel().buttonAction(5);
    EXPECT_EQ(arrange->calls.size(), 3u);
}

TEST_F(CommandPanelViewsTest, EyedropperCheckBoxesShowAndSetTheSwitches)
{
    KRVEyedropperSwitches switches;
    // Only switch 4 is turned off and only even ones are enabled, so box 3 shows checked but
    // disabled and box 4 the reverse. The checked state and the enabled state are thus tested
    // independently.
    switches.setChecked(4, false);
    for (int index = 0; index < KRVEyedropperSwitches::count; index += 2)
        switches.setEnabled(index, true);
    panel().setEyedropperSwitches(&switches);
    EXPECT_TRUE(panel().eyedropperCheckBox(3)->isChecked());
    EXPECT_FALSE(panel().eyedropperCheckBox(3)->isEnabled());
    EXPECT_TRUE(panel().eyedropperCheckBox(4)->isEnabled());
    EXPECT_FALSE(panel().eyedropperCheckBox(4)->isChecked());
    // A click on a disabled check box does nothing in Qt, so this works only because 4 was enabled
    // above.
    panel().eyedropperCheckBox(4)->click();
    EXPECT_TRUE(switches.isChecked(4));
    EXPECT_EQ(panel().eyedropperCheckBox(12), nullptr);

    switches.setEnabled(3, true);
    EXPECT_TRUE(panel().eyedropperCheckBox(3)->isEnabled()) << "the boxes follow the tool";

    // Without switches there is nothing to set, so a box that was enabled a moment ago becomes
    // disabled.
    panel().setEyedropperSwitches(nullptr);
    EXPECT_FALSE(panel().eyedropperCheckBox(4)->isEnabled());
}

TEST_F(CommandPanelViewsTest, StarPreviewFollowsTheSettings)
{
    KRVShapeOfStarView star(&panel());
    star.setFixedSize(100, 100);
    // The count and the ratio come from the values reset in SetUp: five points and an inner ratio
    // of 0.38. In a 100 by 100 widget the centre is (50, 50), the top corner lies at y = 50 - 49 =
    // 1, and the next corner is 49 * 0.38 = 18.62 from the centre.
    const QPainterPath path = star.previewPath();
    // Five points: ten corners and the closing point; the outer radius is 49, first at the
    // top.
    ASSERT_EQ(path.elementCount(), 11);
    EXPECT_NEAR(path.elementAt(0).x, 50, 1e-9);
    EXPECT_NEAR(path.elementAt(0).y, 1, 1e-9);
    EXPECT_NEAR(QLineF(QPointF(50, 50), path.elementAt(1)).length(), 49 * 0.38, 1e-9);

    // Three points make six corners and the closing point, seven elements. The path is computed
    // from the setting at each call, so the same widget follows the change.
    panel().setInteger(3, QStringLiteral("numberOfPoints"));
    EXPECT_EQ(star.previewPath().elementCount(), 7);
    // A typed count far too large draws nothing rather than hang.
    panel().setInteger(4'000'000'000L, QStringLiteral("numberOfPoints"));
    EXPECT_LE(star.previewPath().elementCount(), 2);
}

} // namespace
