/*
 * Plays mouse presses, drags and releases on colour wells and checks the resulting colour, the
 * number of actions sent and the link to the shared colour panel. Pressing a shape colour well
 * opens a pop-up with a matrix of colours and a row for the colour panel, and the place of the
 * release decides the outcome: a cell sets its colour, the row connects the well to the panel, and
 * a point outside leaves no colour. The pop-up and the panel are shared by all tests, so each test
 * has to end its press and give up its connection.
 */
#include "ColorPickSupport.h"

#include "platform/Color.h"
#include "platform/ColorPanel.h"
#include "ui/controls/KRVColorMatrix.h"
#include "ui/controls/KRVColorWell.h"
#include "ui/controls/KRVRectInVisibleFrame.h"
#include "ui/controls/KRVShapeColorCell.h"
#include "ui/controls/KRVShapeColorMatrixController.h"
#include "ui/controls/KRVShapeColorWell.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

using tralm::test::cellCentre;
using tralm::test::dragTo;
using tralm::test::HostedControl;
using tralm::test::pressAt;
using tralm::test::releaseAt;

struct ShapeColorWellTest : ::testing::Test {
    HostedControl<KRVShapeColorWell> host;
    KRVShapeColorWell& well = *host.control;
    int& actions = host.actions;
    // This body runs before the hosted well is destroyed, so the shared colour panel is not left
    // connected to a well that is gone.
    ~ShapeColorWellTest() override { well.deactivate(); }
    static KRVShapeColorMatrixController& popUp()
    {
        return KRVShapeColorMatrixController::sharedShapeColorMatrixController();
    }
    // Adds the row's place inside the pop-up to the pop-up's place on the screen. It makes sense
    // only after a press has opened the pop-up.
    QPoint onTheRow() const
    {
        return well.popUpTopLeft() + popUp().colorPanelControl().geometry().center();
    }
    QPoint onCell(int row, int column) const
    {
        return well.popUpTopLeft() + popUp().colorMatrix().pos() + cellCentre(row, column);
    }
    // The bevel's grey just under the top edge.
    int bevelTop()
    {
        QImage image(well.size(), QImage::Format_ARGB32);
        well.render(&image);
        // The bevel is grey, with equal channels, so red alone gives its brightness.
        return image.pixelColor(well.width() / 2, 1).red();
    }
};

TEST_F(ShapeColorWellTest, RectInVisibleFrameMovesARectangleInsideTheFrame)
{
    // The frame ends at x = 800 and y = 600. A right edge at 700 + 150 = 850 is 50 too far, giving
    // x = 650. For the rectangle larger than the frame, the right edge fixes x at 800 - 900 = -100
    // and the top edge fixes y at 20.
    const QRect frame(0, 20, 800, 580);
    const struct {
        const char* name;
        QRect rect;
        QPoint topLeft;
    } rows[] = {
        {"inside stays", {100, 100, 150, 160}, {100, 100}},
        {"a right overhang moves left", {700, 100, 150, 160}, {650, 100}},
        {"a left overhang moves right", {-30, 100, 150, 160}, {0, 100}},
        {"a top overhang moves down", {100, 0, 150, 160}, {100, 20}},
        {"a bottom overhang moves up", {100, 500, 150, 160}, {100, 440}},
        {"larger than the frame: right and top edges", {-50, -50, 900, 700}, {-100, 20}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect moved = KRVRectInVisibleFrame(frame, row.rect);
        EXPECT_EQ(moved.topLeft(), row.topLeft);
        EXPECT_EQ(moved.size(), row.rect.size());
    }
}

TEST_F(ShapeColorWellTest, ReleasingOnACellSetsTheColourAndSendsTheAction)
{
    // The list is read in rows of ten, so row 2, column 3 is entry 2 * 10 + 3 = 23.
    const struct {
        const char* name;
        int row, column;
        pf::Color expected;
    } rows[] = {
        {"a colour of the list", 2, 3, KRVColorMatrix::colorList().at(23)},
        {"the clear square", 0, 0, pf::Color::clearColor()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        actions = 0;
        // The pop-up is open only between press and release, so a complete press, drag and release
        // is needed for each row of the table.
        pressAt(well, host.centre());
        EXPECT_TRUE(popUp().myWindow().isVisible());
        dragTo(well, onCell(row.row, row.column));
        releaseAt(well, onCell(row.row, row.column));
        ASSERT_TRUE(well.color().has_value());
        EXPECT_EQ(*well.color(), row.expected);
        EXPECT_EQ(actions, 1);
        EXPECT_FALSE(well.isActive());
        EXPECT_FALSE(popUp().myWindow().isVisible());
    }
}

TEST_F(ShapeColorWellTest, ReleasingOnTheRowConnectsTheWellToTheColourPanelAndSendsNothing)
{
    // Taken before the well is connected. A step from 0.7 to 0.8 is about 25 of 255 grey levels,
    // so the comparison below with a margin of 15 leaves room for rounding.
    const int inactiveTop = bevelTop();
    pressAt(well, host.centre());
    dragTo(well, onTheRow());
    EXPECT_TRUE(popUp().colorPanelControl().selected());
    releaseAt(well, onTheRow());
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(well.isActive());
    EXPECT_EQ(pf::ColorPanel::sharedColorPanel().connectedControl(), &well);
    EXPECT_TRUE(pf::ColorPanel::sharedColorPanel().showsAlpha());
    EXPECT_EQ(*well.color(), pf::Color(0, 0, 1));
    EXPECT_FALSE(popUp().colorPanelControl().selected());
    // The connected well's bevel is lighter at the top (0.8 against 0.7).
    EXPECT_GT(bevelTop(), inactiveTop + 15);

    // While connected, the well follows the panel: the change of colour sends the one action that
    // the release did not.
    pf::ColorPanel::sharedColorPanel().dialog().setCurrentColor(QColor(255, 0, 0));
    EXPECT_EQ(*well.color(), pf::Color(1, 0, 0));
    EXPECT_EQ(actions, 1);
}

TEST_F(ShapeColorWellTest, CrossingTheRowThenReleasingOutsideGivesNoColour)
{
    pressAt(well, host.centre());
    dragTo(well, onCell(3, 3));
    dragTo(well, onTheRow());
    // Moving onto the row clears the matrix's highlighted cell, shown by -1, and moving back
    // clears the row, so the two are not marked together.
    EXPECT_EQ(popUp().colorMatrix().oldRow(), -1);
    dragTo(well, onCell(3, 3));
    EXPECT_EQ(popUp().colorMatrix().oldRow(), 3);
    EXPECT_FALSE(popUp().colorPanelControl().selected());
    dragTo(well, onTheRow());
    // A point 30 pixels beyond the pop-up's right edge, on neither a cell nor the row.
    const QPoint outside = well.popUpTopLeft() + QPoint(popUp().myWindow().width() + 30, 10);
    dragTo(well, outside);
    releaseAt(well, outside);
    EXPECT_FALSE(well.color().has_value());
    // Unlike a release on the row, a release outside counts as a choice and sends the action.
    EXPECT_EQ(actions, 1);
}

TEST_F(ShapeColorWellTest, AWellAtTheScreensCornerOpensItsPopUpInsideIt)
{
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // So close to the corner, a pop-up placed without regard to the screen would reach beyond its
    // edges.
    host.window->move(visible.bottomRight() - QPoint(60, 40));
    pressAt(well, host.centre());
    EXPECT_TRUE(visible.contains(QRect(well.popUpTopLeft(), popUp().myWindow().size())));
    // Ends the press, so that the shared pop-up is not left open for the next test.
    releaseAt(well, well.popUpTopLeft() + cellCentre(1, 1));
}

TEST_F(ShapeColorWellTest, NoColourIsAValueAndOnlySetColorSendsTheAction)
{
    well.setSelectedColor(pf::Color(0, 1, 0));
    EXPECT_EQ(*well.color(), pf::Color(0, 1, 0));
    // A string is not taken as a colour even when it looks like one; it leaves the well without a
    // colour. A variant holding a pf::Color is accepted.
    well.setSelectedColorValue(QStringLiteral("( 1.00, 0.00, 0.00, 1.00 )"));
    EXPECT_FALSE(well.color().has_value());
    well.setSelectedColorValue(QVariant::fromValue(pf::Color(1, 0, 0)));
    EXPECT_EQ(*well.color(), pf::Color(1, 0, 0));
    // The three calls above changed the well without sending anything; setColor below sends the
    // action even when it sets no colour.
    EXPECT_EQ(actions, 0);
    well.setColor(std::nullopt);
    EXPECT_FALSE(well.color().has_value());
    EXPECT_EQ(actions, 1);
}

TEST_F(ShapeColorWellTest, PlainWellAPressConnectsItAloneToTheColourPanelWithOpacity)
{
    HostedControl<KRVColorWell> first;
    HostedControl<KRVColorWell> second;
    second.window->move(300, 100);
    pf::ColorPanel& panel = pf::ColorPanel::sharedColorPanel();
    // Switched off first, so that finding it on afterwards proves that the press did it.
    panel.setShowsAlpha(false);
    pressAt(*first.control, first.centre());
    EXPECT_TRUE(first.control->isActive());
    EXPECT_TRUE(panel.showsAlpha());
    EXPECT_TRUE(panel.dialog().testOption(QColorDialog::ShowAlphaChannel));
    // The panel serves one well at a time, so connecting the second releases the first.
    pressAt(*second.control, second.centre());
    EXPECT_FALSE(first.control->isActive());
    EXPECT_EQ(panel.connectedControl(), second.control);
    // A press on the connected well disconnects it, and the panel is left without a control.
    pressAt(*second.control, second.centre());
    EXPECT_FALSE(second.control->isActive());
    EXPECT_EQ(panel.connectedControl(), nullptr);
}

} // namespace
