/*
 * Drives the colour button with synthetic presses, drags, releases and drops, and checks the
 * colour it holds, the swatch it paints and the number of actions it sends. HostedControl supplies
 * a shown window with a button set to blue and counts its colorPicked signals. A pick opens the
 * grid window, follows the mouse in screen coordinates and ends with the release. That grid and
 * the colour panel are single shared objects, so a test has to finish its pick or disconnect its
 * button before it ends.
 */
#include "ColorPickSupport.h"

#include "platform/Color.h"
#include "platform/ColorPanel.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVColorMatrix.h"
#include "ui/controls/KRVColorMatrixController.h"
#include "ui/controls/KRVObservedValues.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>

#include <map>

namespace {

using tralm::test::cellCentre;
using tralm::test::dragTo;
using tralm::test::HostedControl;
using tralm::test::pressAt;
using tralm::test::releaseAt;

// Values a button can be bound to: one colour, or a selection marker, under a key path.
struct ObservedColor : KRVObservedValues {
    // One value answers for every key path, so a test can bind any path without preparing the
    // model for it.
    QVariant value;
    // Keyed by the observer's address: registering the same observer again replaces its handler,
    // and removal ignores the key path.
    std::map<const void*, Handler> observers;

    QVariant valueForKeyPath(const QString&) const override { return value; }
    void addObserverForKeyPath(const void* observer, const QString&, Handler handler) override
    {
        observers[observer] = std::move(handler);
    }
    void removeObserverForKeyPath(const void* observer, const QString&) override
    {
        observers.erase(observer);
    }
    // Stores the value before telling anyone, because a handler is passed only a key path and has
    // to read the new value back from the model.
    void change(const QVariant& newValue)
    {
        value = newValue;
        // Walks a copy, so a handler may add or remove observers without upsetting the loop. One
        // removed during the round is still called once more.
        const auto copy = observers;
        for (const auto& [observer, handler] : copy)
            handler(QStringLiteral("currentFillColor"));
    }
};

struct ColorButtonTest : ::testing::Test {
    // Must stay ahead of the two references below, which are bound to parts of it; members are
    // initialised in the order of declaration.
    HostedControl<KRVColorButton> host;
    KRVColorButton& button = *host.control;
    int& actions = host.actions;
    KRVColorMatrix& grid()
    {
        return KRVColorMatrixController::sharedColorMatrixController().colorMatrix();
    }
    // Press at the centre, drag to the grid cell's middle, release there.
    void pick(int row, int column)
    {
        pressAt(button, host.centre());
        // Read after the press, since it is the press that opens the grid and settles where it
        // stands.
        const QPoint at = button.popUpTopLeft() + cellCentre(row, column);
        dragTo(button, at);
        releaseAt(button, at);
    }
    // A drag entering the button, then its drop there (Qt sends the drop to where the drag
    // entered).
    void drop(QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &dropped);
    }
    // The colour in the middle of the swatch, where the no-colour diagonal crosses.
    QColor swatchMiddle()
    {
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        button.render(&image);
        return image.pixelColor(button.rect().center());
    }
};

// The limits are loose, because the diagonal's edges blend with whatever lies under it.
bool isRed(const QColor& color)
{
    return color.red() > 150 && color.green() < 80 && color.blue() < 80;
}

TEST_F(ColorButtonTest, ReleasingOnACellTakesItsColourAndSendsTheAction)
{
    pick(2, 3);
    ASSERT_TRUE(button.selectedColor().has_value());
    // Row 2, column 3 corresponds to entry 23, that is 2 * 10 + 3 with ten colours to a row.
    EXPECT_EQ(*button.selectedColor(), KRVColorMatrix::colorList().at(23));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(KRVColorMatrixController::sharedColorMatrixController().myWindow().isVisible());
}

TEST_F(ColorButtonTest, TheClearSquareGivesTheClearColourWithoutTheDiagonal)
{
    pick(0, 0);
    // The clear colour is a real value, unlike the empty optional that means no colour. Only the
    // latter gets the red diagonal.
    ASSERT_TRUE(button.selectedColor().has_value());
    EXPECT_EQ(*button.selectedColor(), pf::Color::clearColor());
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(isRed(swatchMiddle())) << swatchMiddle().name().toStdString();
}

TEST_F(ColorButtonTest, PressAndReleaseAtTheCentreGivesNoColourAndStillSendsTheAction)
{
    // Picks a cell first, so that there is a colour and a remembered row for the second gesture to
    // reset. Each of the two releases sends an action, which makes 2.
    pick(4, 4);
    pressAt(button, host.centre());
    releaseAt(button, host.globalCentre());
    EXPECT_FALSE(button.selectedColor().has_value());
    EXPECT_EQ(grid().oldRow(), -1);
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(isRed(swatchMiddle())) << swatchMiddle().name().toStdString();
}

TEST_F(ColorButtonTest, ADisabledButtonIgnoresThePress)
{
    button.setEnabled(false);
    pressAt(button, host.centre());
    releaseAt(button, host.globalCentre());
    EXPECT_EQ(actions, 0);
    // Still the blue set by HostedControl.
    EXPECT_EQ(*button.selectedColor(), pf::Color(0, 0, 1));
}

TEST_F(ColorButtonTest, TheGridStaysInsideTheRightAndBottomEdgesOnly)
{
    // Near the right edge 750 + 140 would reach 890, so the left side moves to 800 - 140 = 660;
    // near the bottom the top moves to 600 - 140 = 460. Each axis is corrected on its own, and
    // negative positions are not pulled back.
    const QRect visible(0, 0, 800, 600);
    const QSize grid(140, 140);
    const struct {
        const char* name;
        QPoint centre;
        QPoint topLeft;
    } rows[] = {
        {"room to spare", {100, 100}, {100, 100}},
        {"near the right edge", {750, 100}, {660, 100}},
        {"near the bottom edge", {100, 550}, {100, 460}},
        {"near the bottom right corner", {790, 590}, {660, 460}},
        {"past the left and top edges: left alone", {-20, -30}, {-20, -30}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVColorMatrixController::popUpTopLeft(row.centre, grid, visible), row.topLeft);
    }
}

TEST_F(ColorButtonTest, AButtonAtTheScreensCornerOpensTheGridInsideIt)
{
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // Leaves little room to the right of the button and below it, so the grid has to shift to fit.
    host.window->move(visible.bottomRight() - QPoint(60, 40));
    pressAt(button, host.centre());
    const QWidget& popUp = KRVColorMatrixController::sharedColorMatrixController().myWindow();
    EXPECT_TRUE(visible.contains(QRect(button.popUpTopLeft(), popUp.size())));
    EXPECT_TRUE(popUp.isVisible());
    // Ends the pick, as the shared grid would otherwise carry it into the next test.
    releaseAt(button, host.globalCentre());
}

TEST_F(ColorButtonTest, TheSwatchIsInsetThreeUpToFortyWideAndFourBeyond)
{
    // The inset applies to both sides: 40 - 2 * 3 = 34 by 20 - 2 * 3 = 14. At a width of 41 it
    // becomes 4, giving 33 by 12, so the swatch shrinks although the button grew.
    EXPECT_EQ(KRVColorButton::swatchRect(QRectF(0, 0, 40, 20)), QRectF(3, 3, 34, 14));
    EXPECT_EQ(KRVColorButton::swatchRect(QRectF(0, 0, 41, 20)), QRectF(4, 4, 33, 12));
}

TEST_F(ColorButtonTest, ADroppedColourIsStoredOpaqueAndSendsTheAction)
{
    QMimeData translucent;
    // The alpha of one half is replaced by 1, while red, green and blue are kept.
    translucent.setColorData(QColor::fromRgbF(1, 0, 0, 0.5));
    drop(translucent);
    ASSERT_TRUE(button.selectedColor().has_value());
    EXPECT_EQ(*button.selectedColor(), pf::Color(1, 0, 0, 1));
    EXPECT_EQ(actions, 1);

    QMimeData text;
    // Text is refused even when it names a colour: neither the stored colour nor the action count
    // changes.
    text.setText(QStringLiteral("red"));
    drop(text);
    EXPECT_EQ(*button.selectedColor(), pf::Color(1, 0, 0, 1));
    EXPECT_EQ(actions, 1);
}

TEST_F(ColorButtonTest, TheBindingShowsTheModelOneWayUntilUnbound)
{
    ObservedColor model;
    button.bind(KRVColorButton::selectedColorBinding, &model, QStringLiteral("currentFillColor"));
    model.change(QVariant::fromValue(pf::Color(0, 1, 0)));
    EXPECT_EQ(*button.selectedColor(), pf::Color(0, 1, 0));
    // A marker empties the button, because several different values have no single colour to show.
    // A value of an unrelated type, as in the string below, is ignored and leaves the last colour
    // in place.
    model.change(QVariant::fromValue(KRVSelectionMarker::MultipleValues));
    EXPECT_FALSE(button.selectedColor().has_value());
    model.change(QVariant::fromValue(pf::Color(0, 1, 0)));
    model.change(QStringLiteral("not a colour"));
    EXPECT_EQ(*button.selectedColor(), pf::Color(0, 1, 0));

    // The pick changes the button alone; the model keeps its string, so nothing is written back
    // through the binding.
    pick(2, 3);
    EXPECT_EQ(model.value, QVariant(QStringLiteral("not a colour")));

    // Takes the button's handler out of the model, which is a local and goes before the button
    // does. The yellow set afterwards no longer arrives, and the picked colour stays.
    button.unbind(KRVColorButton::selectedColorBinding);
    EXPECT_TRUE(model.observers.empty());
    model.change(QVariant::fromValue(pf::Color(1, 1, 0)));
    EXPECT_EQ(*button.selectedColor(), KRVColorMatrix::colorList().at(23));
}

TEST_F(ColorButtonTest, OnlyButtonsBoundToTheFillOrStrokeSetterOfferTheColourPanel)
{
    ObservedColor model;
    const struct {
        const char* keyPath;
        bool menu;
    } rows[] = {{"setFillColor", true}, {"setStrokeColor", true}, {"currentFillColor", false}};
    EXPECT_FALSE(button.hasContextMenu());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyPath);
        button.bind(KRVColorButton::selectedColorBinding, &model, QString::fromLatin1(row.keyPath));
        EXPECT_EQ(button.hasContextMenu(), row.menu);
        // Each row starts from an unbound button, so the menu depends on that row's key path
        // alone.
        button.unbind(KRVColorButton::selectedColorBinding);
    }
}

TEST_F(ColorButtonTest, TheColourPanelEntryConnectsTheButtonToThePanel)
{
    button.showColorPanel();
    pf::ColorPanel& panel = pf::ColorPanel::sharedColorPanel();
    EXPECT_EQ(panel.connectedControl(), &button);
    // A change in the panel's dialog acts on the connected button like a pick: it sets the colour
    // and sends one action.
    panel.dialog().setCurrentColor(QColor(0, 255, 0));
    EXPECT_EQ(*button.selectedColor(), pf::Color(0, 1, 0));
    EXPECT_EQ(actions, 1);
    // The shared panel outlives the button, so the connection is cut before the fixture destroys
    // it.
    panel.disconnectControl(&button);
}

} // namespace
