/*
 * Edits circles, ellipses and elliptical arcs through their palettes and checks the rectangle, the
 * rotation and the arc angles afterwards. The anchor cell selected in the palette decides which
 * point of the shape stays in place when its size or rotation changes. Each edit runs as a script
 * that types into the palette and ends with OK.
 */
#include "EditPaletteFixture.h"

#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "support/PointExpectations.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVCircleEditPaletteController.h"
#include "ui/palettes/KRVEllipseArcEditPaletteController.h"

#include <QCheckBox>

namespace {

using CirclePalettesTest = EditPaletteFixture;
using Button = KRVEditPaletteController::Button;

// The shape is described by its unturned rectangle plus a rotation in degrees, so the width and
// height stay readable after turning.
template <class Shape> std::shared_ptr<Shape> oval(const KRVRect& rect, double angle = 0)
{
    auto shape = std::make_shared<Shape>();
    shape->setRectangle(rect);
    shape->setRotationAngle(angle);
    return shape;
}

KRVCircleEditPaletteController& circlePalette()
{
    return KRVCircleEditPaletteController::sharedCircleEditPaletteController();
}

} // namespace

TEST_F(CirclePalettesTest, CircleWiderAboutItsCentre)
{
    const auto circle = oval<KRVCircle>({{0, 0, 0}, {40, 40}});
    place({circle});
    edit([](KRVEditPaletteController& palette) {
        // Cell 5 is the centre: going from 40 to 60 adds 10 on either side, which moves the left
        // edge from 0 to -10.
        circlePalette().anchorMatrix().selectCellWithTag(5);
        type(palette, QStringLiteral("rectWidth"), QStringLiteral("60"));
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(circle->rectangle(), (KRVRect{{-10, 0, 0}, {60, 40}}));
}

TEST_F(CirclePalettesTest, TurnedEllipseUnturnedAboutItsCorner)
{
    const auto ellipse = oval<KRVCircle>({{0, 0, 0}, {60, 40}}, 20);
    place({ellipse});
    // The corner points are made from the turned rectangle first, and the corner is copied before
    // the edit changes the shape.
    ellipse->makeCornerPoints();
    const KRVPoint corner = ellipse->pAt0();
    edit([](KRVEditPaletteController& palette) {
        // Cell 1 holds the corner saved above. With no rotation left, the rectangle's origin must
        // coincide with it.
        circlePalette().anchorMatrix().selectCellWithTag(1);
        type(palette, QStringLiteral("rotationAngle"), QStringLiteral("0"));
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(ellipse->rotationAngle(), 0);
    expectPoint(ellipse->rectangle().origin, corner, 1e-9);
    EXPECT_NEAR(ellipse->rectangle().size.width, 60, 1e-9);
}

TEST_F(CirclePalettesTest, EllipseArcTakesItsAnglesAndDirection)
{
    const auto first = oval<KRVEllipseArc>({{0, 0, 0}, {60, 40}});
    const auto second = oval<KRVEllipseArc>({{100, 0, 0}, {30, 20}}, 10);
    for (const auto& arc : {first, second}) {
        arc->setStartAngle(10);
        arc->setEndAngle(100);
    }
    place({first, second});
    edit([](KRVEditPaletteController& palette) {
        // The start angle and the rotation are left unticked, so the arcs must keep 10 and their
        // own rotations, 0 and 10.
        tick(palette, QStringLiteral("endAngle"));
        type(palette, QStringLiteral("endAngle"), QStringLiteral("200"));
        tick(palette, QStringLiteral("clockwise"));
        palette.checkBoxForKey(QStringLiteral("clockwise"))->setChecked(true);
        palette.buttonAction(Button::OK);
    });
    for (const auto& arc : {first, second}) {
        EXPECT_EQ(arc->startAngle(), 10);
        EXPECT_EQ(arc->endAngle(), 200);
        EXPECT_TRUE(arc->clockwise());
    }
    EXPECT_EQ(second->rotationAngle(), 10);
    EXPECT_NEAR(second->rectangle().size.width, 30, 1e-9);
    // One step undoes the angles, the direction and the rectangles together.
    undo().undo();
    EXPECT_EQ(first->endAngle(), 100);
    EXPECT_FALSE(second->clockwise());
}
