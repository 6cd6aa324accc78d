/*
 * Checks the mouse handling of the views that show the panel's gradient. A press on the handle of
 * the editor view moves the gradient's centre, a press elsewhere may start a drag that carries the
 * gradient away, and a double click fills the selected shapes. The first tests use a view bound to
 * a panel of their own, the last one the panel's own view with shapes selected.
 * GradientDragRecorder counts the drags started while it exists and keeps their data.
 */
#include "GradientPanelSupport.h"

#include "ui/panels/KRVGradientView.h"
#include "ui/panels/KRVPatternView.h"

namespace {

// An editor view 100 × 60 bound to a panel of its own that edits a radial gradient centred at
// (0.5, −0.5).
struct GradientViewsTest : ::testing::Test {
    // Has to outlive the view bound to it, so it is declared first.
    KRVGradientPanelController panel;
    KRVGradientView view;

    GradientViewsTest()
    {
        view.resize(100, 60);
        view.bind(&panel);
        auto gradient = KRVGradient::make();
        gradient->setGradientType(KRVGradient::Radial);
        gradient->setRPosition({0.5, -0.5});
        panel.setEditGradient(gradient);
    }
    // Flips a y-up point into the widget's y-down coordinates: y 15 in a view 60 high becomes 45.
    QPointF at(double x, double y) const { return {x, view.height() - y}; }
};

} // namespace

TEST_F(GradientViewsTest, TheRadialHandleSitsAtTheCentreAndDragsItWithinItsLimits)
{
    EXPECT_EQ(view.handleCentre(), QPointF(75, 15));
    EXPECT_TRUE(view.hitTestRelativeCursorAtPoint({70, 10}));
    EXPECT_FALSE(view.hitTestRelativeCursorAtPoint({60, 15}));

    gradientPanelDrag(view, at(75, 15), {at(90, 20), at(100, 15)});
    EXPECT_DOUBLE_EQ(panel.editGradient()->rPositionX(), 1.0);
    EXPECT_DOUBLE_EQ(panel.editGradient()->rPositionY(), -0.5);
    EXPECT_EQ(view.offset(), QPointF());
    // x 130 would be a position of (130 − 50) / 50 = 1.6.
    gradientPanelDrag(view, at(100, 15), {at(130, 15)});
    EXPECT_DOUBLE_EQ(panel.editGradient()->rPositionX(), 1.0) << "the gradient's limit";
}

TEST_F(GradientViewsTest, OnlyLinearGradientsHaveNoHandle)
{
    const struct {
        const char* name;
        unsigned long type;
        bool hit;
    } rows[] = {
        {"linear", KRVGradient::Linear, false},
        {"radial", KRVGradient::Radial, true},
        {"pattern", KRVGradient::Pattern, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        panel.editGradient()->setGradientType(row.type);
        EXPECT_EQ(view.hitTestRelativeCursorAtPoint({75, 15}), row.hit);
        // Made anew for each row, so the count starts at zero. The same gesture either moves the
        // handle or, with no handle there, becomes a drag.
        GradientDragRecorder recorder;
        gradientPanelDrag(view, at(75, 15), {at(80, 15)});
        EXPECT_EQ(recorder.drags, row.hit ? 0 : 1) << "a press off the handle drags";
    }
}

TEST_F(GradientViewsTest, ADragStartsThreePointsFromThePress)
{
    KRVPatternView swatch;
    swatch.resize(60, 60);
    swatch.bind(&panel);
    // The two views differ in type, so the list has to name their common base.
    for (KRVGradientDragView* source :
         std::initializer_list<KRVGradientDragView*>{&view, &swatch}) {
        SCOPED_TRACE(source == &view ? "editor view" : "swatch view");
        GradientDragRecorder recorder;
        gradientPanelMouse(*source, QEvent::MouseButtonPress, {10, 10});
        // Two points from the press are too few; the move to x 13 makes three and starts the one
        // drag.
        gradientPanelMouse(*source, QEvent::MouseMove, {12, 10});
        EXPECT_EQ(recorder.drags, 0);
        gradientPanelMouse(*source, QEvent::MouseMove, {13, 10});
        gradientPanelMouse(*source, QEvent::MouseButtonRelease, {13, 10});
        ASSERT_EQ(recorder.drags, 1);
        QString error;
        const auto dragged = KRVGradient::gradientFromCheckedData(recorder.data, error);
        ASSERT_TRUE(dragged) << error.toStdString();
        // The data decodes to a new gradient object, so the archives are compared, not the
        // pointers.
        EXPECT_EQ(dragged->arrayOfArchiveGradient(),
                  panel.editGradient()->arrayOfArchiveGradient());
    }
    view.unbind();
    GradientDragRecorder recorder;
    // Twenty points would be far enough for a bound view.
    gradientPanelDrag(view, {10, 10}, {{30, 10}});
    EXPECT_EQ(recorder.drags, 0) << "unbound, the view ignores the mouse";
}

using GradientEditorViewTest = GradientPanelFixture;

TEST_F(GradientEditorViewTest, ADoubleClickFillsEverySelectedShape)
{
    select({gradientFilled, plain});
    KRVGradientView& editor = panel.gView();
    editor.resize(100, 60);
    gradientPanelMouse(editor, QEvent::MouseButtonPress, {10, 10});
    gradientPanelMouse(editor, QEvent::MouseButtonRelease, {10, 10});
    // Qt delivers a double click as press, release, double click, release, and the test sends the
    // same sequence.
    gradientPanelMouse(editor, QEvent::MouseButtonDblClick, {10, 10});
    gradientPanelMouse(editor, QEvent::MouseButtonRelease, {10, 10});
    for (const auto& shape : {gradientFilled, plain}) {
        const auto fill = gradientPanelFill(*shape);
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->arrayOfArchiveGradient(), shapeGradient->arrayOfArchiveGradient());
    }
    // Equal content would also be found if the shape simply held shapeGradient itself; this shows
    // the fill is a separate object.
    EXPECT_NE(gradientPanelFill(*gradientFilled), shapeGradient);
}
