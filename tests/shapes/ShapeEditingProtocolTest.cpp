/*
 * Double-clicks shapes on a shown sheet and checks which one the view then holds as its editing
 * shape and in what condition the shape is left. The triangle and the spline are edited in the
 * view itself, until a press far away or the loss of the layer ends it. The rectangle and the
 * two-point line open a palette instead, and a scoped runner answers that palette so that no test
 * waits for a user. Shapes are filed on the sheet before events are sent to it.
 */
#include "ShapeEditingSupport.h"

#include "resources/KRVLayerManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVRectangle.h"
#include "ui/palettes/KRVEditPaletteController.h"

#include <gtest/gtest.h>

namespace {

using editingtest::Beeps;
using editingtest::EditedSheet;

// Palette runs in place of the user, each cancelled at once.
struct CancelledPalettes {
    int runs = 0;
    // The lambda captures this, so the object must stay where it was built while the runner is in
    // force.
    KRVEditPaletteController::ModalRunnerScope runner{[this](KRVEditPaletteController& palette) {
        ++runs;
        palette.buttonAction(KRVEditPaletteController::Button::Cancel);
    }};
};

const std::vector<KRVPoint> protocolTriangle{{0, 0, 0}, {40, 0, 0}, {20, 30, 0}};

template <class Shape> std::shared_ptr<Shape> rectangleShape(EditedSheet& sheet, KRVRect rect)
{
    // Covers both the rectangle and the filing, so neither leaves an undo step behind.
    const pf::UndoRegistrationPause pause(&sheet.undo());
    auto shape = std::make_shared<Shape>();
    shape->setRectangle(rect);
    sheet.file(shape);
    return shape;
}

TEST(ShapeEditingProtocol, ADoubleClickedTriangleIsEditedInTheViewUntilAPressIsDeclined)
{
    EditedSheet sheet;
    const auto shape = sheet.polygon(protocolTriangle);
    // Selected beforehand, so that the empty list after the double-click shows that starting to
    // edit clears it.
    shape->outLine()->selectedIndexes().addIndex(1);
    sheet.startEditing(shape, protocolTriangle[0]);
    EXPECT_EQ(shape->shapeCondition(), KRVShapeConditionEditing);
    EXPECT_EQ(sheet.view().editingShape(), shape);
    EXPECT_TRUE(shape->outLine()->selectedIndexes().isEmpty()) << "editing starts with none";

    sheet.click({200, 200, 0});
    EXPECT_EQ(shape->shapeCondition(), KRVShapeConditionNormal);
    EXPECT_EQ(sheet.view().editingShape(), nullptr);
}

TEST(ShapeEditingProtocol, AShapeWhoseLayerIsRemovedIsEditedNoLonger)
{
    EditedSheet sheet;
    const auto shape = sheet.polygon(protocolTriangle);
    sheet.startEditing(shape, protocolTriangle[0]);
    ASSERT_EQ(sheet.view().editingShape(), shape);
    sheet.general->layerManager()->removeLayerItemAtIndex(0);
    EXPECT_EQ(sheet.view().editingShape(), nullptr);
    EXPECT_EQ(shape->shapeCondition(), KRVShapeConditionNormal);
}

TEST(ShapeEditingProtocol, ASplineEndsItsEditingWithoutARecordOrSelectedAnchors)
{
    EditedSheet sheet;
    const auto shape = sheet.spline(EditedSheet::corners({{0, 0, 0}, {20, 10, 0}, {40, 0, 0}}));
    sheet.startEditing(shape, {20, 10, 0});
    EXPECT_EQ(shape->shapeCondition(), KRVShapeConditionEditing);
    // A single click on the middle anchor selects it. Without this step the checks for an empty
    // selection at the end would prove nothing.
    sheet.click({20, 10, 0});
    ASSERT_TRUE(shape->selected().namesAnchor());

    sheet.click({200, 200, 0});
    EXPECT_EQ(sheet.view().editingShape(), nullptr);
    EXPECT_EQ(shape->shapeCondition(), KRVShapeConditionNormal);
    EXPECT_TRUE(shape->selected().namesNothing());
    EXPECT_TRUE(shape->outCurve()->selectedIndexes().isEmpty());
}

// The classes edited in palettes leave neither an editing shape nor a changed condition.
TEST(ShapeEditingProtocol, ShapesEditedInPalettesAreNotEditedInTheView)
{
    EditedSheet sheet;
    CancelledPalettes palettes;
    // Each point lies on an edge: (0, 5) is halfway up the rectangle's left side and (15, 50) the
    // middle of the line. The line is an open polygon of two vertices, and goes to a palette where
    // the triangle did not.
    const struct {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        KRVPoint on;
    } rows[] = {
        {"rectangle", rectangleShape<KRVRectangle>(sheet, {{0, 0, 0}, {20, 10}}), {0, 5, 0}},
        {"line", sheet.polygon({{0, 50, 0}, {30, 50, 0}}, false), {15, 50, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sheet.startEditing(row.shape, row.on);
        EXPECT_EQ(sheet.view().editingShape(), nullptr);
        EXPECT_EQ(row.shape->shapeCondition(), KRVShapeConditionNormal);
    }
    EXPECT_EQ(palettes.runs, 2) << "each opens its palette";
}

TEST(ShapeEditingProtocol, SelectedShapesOfDifferentClassesBeep)
{
    EditedSheet sheet;
    const auto rectangle = rectangleShape<KRVRectangle>(sheet, {{0, 0, 0}, {20, 10}});
    const auto circle = rectangleShape<KRVCircle>(sheet, {{40, 0, 0}, {20, 20}});
    const auto other = rectangleShape<KRVRectangle>(sheet, {{0, 40, 0}, {20, 10}});
    Beeps beeps;
    CancelledPalettes palettes;
    sheet.view().selectManager()->replaceSelectedShapes({rectangle, circle});
    // Both halves double-click the same spot on the first rectangle, so only the class of the
    // other selected shape differs. The counters run on: a beep count still at 1 below means no
    // second beep.
    sheet.click({0, 5, 0}, 0, 2);
    EXPECT_EQ(beeps.count, 1) << "a circle is no rectangle, though it derives from one";
    EXPECT_EQ(sheet.view().editingShape(), nullptr);

    sheet.view().selectManager()->replaceSelectedShapes({rectangle, other});
    sheet.click({0, 5, 0}, 0, 2);
    EXPECT_EQ(beeps.count, 1) << "one class";
    EXPECT_EQ(sheet.view().editingShape(), nullptr);
    EXPECT_EQ(palettes.runs, 1) << "one class opens its palette on them all";
}

} // namespace
