/*
 * Drives the gradient slider with simulated mouse and drop events and reads the outcome back from
 * the panel it is bound to. edit() hands the panel a fresh gradient, stopAt() and ratioAt() turn a
 * location into a widget point on the row of stops or of midpoint diamonds, and the slider writes
 * the result of the gesture into the panel's gradient, where location() finds it. At a width of
 * 216 the rail runs from x 8 to x 208, so a location is (x − 8) / 200; the expected numbers in the
 * tests follow from that.
 */
#include "GradientPanelSupport.h"

#include "ui/controls/KRVColorWell.h"
#include "ui/panels/KRVgSlider.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainterPath>

namespace {

// A slider 216 points wide bound to a panel of its own that edits a gradient of the stops.
struct GradientSliderTest : ::testing::Test {
    const pf::Color red{1, 0, 0};
    const pf::Color green{0, 1, 0};
    const pf::Color blue{0, 0, 1};
    // Declared before the slider and so destroyed after it: the slider is never left bound to a
    // panel that is gone.
    KRVGradientPanelController panel;
    KRVgSlider slider;

    GradientSliderTest()
    {
        panel.window();
        slider.resize(216, 44);
        slider.bind(&panel);
    }
    void edit(std::vector<std::pair<pf::Color, double>> stops)
    {
        panel.setEditGradient(gradientPanelGradient(std::move(stops)));
    }
    // A point given in the slider's own y-up coordinates, as the widget takes it.
    QPointF at(double x, double y) const { return slider.widgetPoint({x, y}); }
    // The middle of stop indicator's body, and of a ratio diamond, at a location.
    QPointF stopAt(double location) const { return at(slider.positionFromLocation(location), 11); }
    QPointF ratioAt(double location) const { return at(slider.positionFromLocation(location), 13); }
    double location(long index) const
    {
        return panel.objectEditGradientInValuesAtIndex(index, gradientLocationKey).toDouble();
    }
};

} // namespace

// A tick is two path elements, its start and its end, so eleven ticks make 22. They stand 20 apart
// from x 8 and start at y 33; those at 0, 0.5 and 1 reach 41, the others 37.
TEST_F(GradientSliderTest, RailAndTicksFollowTheWidth)
{
    EXPECT_EQ(slider.slideRail().boundingRect(), QRectF(8, 18, 200, 12));
    const QPainterPath ticks = slider.tickMarks();
    ASSERT_EQ(ticks.elementCount(), 22);
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const QPainterPath::Element from = ticks.elementAt(2 * i);
        const QPainterPath::Element to = ticks.elementAt(2 * i + 1);
        EXPECT_DOUBLE_EQ(from.x, 8 + 20 * i);
        EXPECT_DOUBLE_EQ(from.y, 33);
        EXPECT_DOUBLE_EQ(to.y, i == 0 || i == 5 || i == 10 ? 41 : 37);
    }
    EXPECT_DOUBLE_EQ(slider.positionFromLocation(0.5), 108);
    EXPECT_DOUBLE_EQ(slider.locationFromPosition(158), 0.75);
}

// The last point decides, not those on the way. Released at 215 the stop would be at 1.035 and is
// held at 1, at 2 it would be at −0.03 and is held at 0, and 128 gives 120 / 200 = 0.6.
TEST_F(GradientSliderTest, AReleasedStopTakesTheLocationUnderThePointer)
{
    const struct {
        const char* name;
        std::vector<double> through;
        double location;
    } rows[] = {
        {"right of the rail", {180, 215}, 1},
        {"left of the rail", {60, 2}, 0},
        {"back where it was pressed", {150, 108}, 0.5},
        {"inside the rail", {128}, 0.6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        edit({{red, 0}, {green, 0.5}, {blue, 1}});
        std::vector<QPointF> points;
        for (double x : row.through)
            points.push_back(at(x, 11));
        gradientPanelDrag(slider, stopAt(0.5), points);
        // The green stop may now share its location with the red or the blue one, so its index
        // comes from the panel and its colour proves which stop moved.
        const long index = panel.currentGValueIndex();
        ASSERT_NE(index, KRVNotFound);
        EXPECT_EQ(
            panel.objectEditGradientInValuesAtIndex(index, gradientColorKey).value<pf::Color>(),
            green);
        EXPECT_NEAR(location(index), row.location, 1e-6);
        EXPECT_EQ(slider.offset(), QPointF()) << "the drag leaves no offset behind";
    }
}

TEST_F(GradientSliderTest, DraggingAStopOffTheBottomRemovesItWhileThreeRemain)
{
    edit({{red, 0}, {green, 0.5}, {blue, 1}});
    // Ends at y −6, one point short of removal. Keeping x at 108 leaves the stop at 0.5, where the
    // next press has to find it.
    gradientPanelDrag(slider, stopAt(0.5), {at(108, 11 - 17)});
    EXPECT_EQ(panel.countOfEditGradientValues(), 3) << "17 points down still overlaps";
    gradientPanelDrag(slider, stopAt(0.5), {at(130, 30), at(108, 11 - 18)});
    EXPECT_EQ(panel.countOfEditGradientValues(), 2);
    EXPECT_EQ(panel.currentGValueIndex(), KRVNotFound);
    EXPECT_EQ(slider.lastDisappearPoint(), slider.mapToGlobal(QPoint(108, 44)))
        << "the puff shows on the bottom edge under the stop";

    gradientPanelDrag(slider, stopAt(0), {at(8, 11 - 30)});
    EXPECT_EQ(panel.countOfEditGradientValues(), 2) << "two stops stay";
    EXPECT_NEAR(location(0), 0, 1e-9);
}

// The stops at 0 and 1 make the gap the whole rail, so the ratio equals the location under the
// pointer: x 148 gives 0.7, while x 0 (−0.04) and x 215 (1.035) are held at 0.1 and 0.9.
TEST_F(GradientSliderTest, TheMidpointStaysBetweenATenthAndNineTenthsOfTheGap)
{
    const struct {
        const char* name;
        double x;
        double ratio;
    } rows[] = {
        {"far left", 0, 0.1},
        {"far right", 215, 0.9},
        {"in between", 148, 0.7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        edit({{red, 0}, {blue, 1}});
        gradientPanelDrag(slider, ratioAt(0.5), {at(row.x, 13)});
        EXPECT_EQ(slider.activeIType(), 1);
        EXPECT_NEAR(panel.objectEditGradientInValuesAtIndex(0, gradientRatioKey).toDouble(),
                    row.ratio, 1e-6);
    }
}

TEST_F(GradientSliderTest, AMidpointReleasedOverNoGapKeepsItsRatio)
{
    edit({{red, 0}, {blue, 1}});
    gradientPanelMouse(slider, QEvent::MouseButtonPress, ratioAt(0.5));
    // Meanwhile the stops come together (a script, another control).
    panel.setEditGradientInValues(0.0f, 1, gradientLocationKey);
    // Both stops are at 0 by now. A ratio taken as distance over gap would divide by zero, so the
    // release has to leave the old 0.5 alone.
    gradientPanelMouse(slider, QEvent::MouseButtonRelease, at(150, 13));
    const double ratio = panel.objectEditGradientInValuesAtIndex(0, gradientRatioKey).toDouble();
    EXPECT_TRUE(std::isfinite(ratio));
    EXPECT_EQ(ratio, 0.5);
}

TEST_F(GradientSliderTest, ADroppedColourBecomesAnOpaqueCurrentStop)
{
    edit({{pf::Color::blackColor(), 0}, {pf::Color::whiteColor(), 1}});
    QMimeData mime;
    mime.setColorData(QColor(255, 0, 0, 128));
    // x 108 is location 0.5, between the two stops, hence index 1. The colour is half transparent,
    // yet the stop must equal the opaque red.
    gradientPanelDrop(slider, mime, at(108, 24));
    ASSERT_EQ(panel.countOfEditGradientValues(), 3);
    EXPECT_EQ(panel.currentGValueIndex(), 1);
    EXPECT_NEAR(location(1), 0.5, 1e-6);
    EXPECT_EQ(panel.objectEditGradientInValuesAtIndex(1, gradientColorKey).value<pf::Color>(), red);

    // x 210 is past the rail's end at 208, and the text after it carries no colour data, so
    // neither drop may add a fourth stop.
    gradientPanelDrop(slider, mime, at(210, 24));
    QMimeData text;
    text.setText(QStringLiteral("red"));
    gradientPanelDrop(slider, text, at(108, 24));
    EXPECT_EQ(panel.countOfEditGradientValues(), 3);
}

TEST_F(GradientSliderTest, AClickOnNoIndicatorLeavesNoCurrentStop)
{
    edit({{red, 0}, {blue, 1}});
    gradientPanelDrag(slider, stopAt(1), {});
    EXPECT_EQ(panel.currentGValueIndex(), 1);
    EXPECT_EQ(panel.colorWell().selectedColor(), blue);
    // This height is in the band of ticks, above the rows of stops and diamonds, so the press
    // catches no indicator and the drag moves nothing.
    gradientPanelDrag(slider, at(60, 38), {at(90, 38)});
    EXPECT_EQ(panel.currentGValueIndex(), KRVNotFound);
    EXPECT_EQ(panel.colorWell().selectedColor(), blue) << "the colour well keeps its colour";
    EXPECT_NEAR(location(1), 1, 1e-9);
}
