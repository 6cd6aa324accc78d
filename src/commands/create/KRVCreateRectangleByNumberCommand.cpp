/*
 * Connects the by-number tool to the shared rectangle palette, which supplies the typed values and
 * the corner radii.
 */
#include "commands/create/KRVCreateRectangleByNumberCommand.h"

#include "shapes/KRVRectangle.h"
#include "ui/palettes/KRVRectangleCreatePaletteController.h"

KRVNumericPaletteController& KRVCreateRectangleByNumberCommand::palette() const
{
    return KRVRectangleCreatePaletteController::sharedRectangleCreatePaletteController();
}

QString KRVCreateRectangleByNumberCommand::shapeClassName() const
{
    return KRVRectangle::className();
}

void KRVCreateRectangleByNumberCommand::setUpShape(KRVRectangle& shape)
{
    double radiusX = 0;
    double radiusY = 0;
    // The palette fills both arguments by reference, despite the name; the two radii may differ,
    // unlike those of the mouse tool.
    KRVRectangleCreatePaletteController::sharedRectangleCreatePaletteController().getRadiusOfX(
        radiusX, radiusY);
    shape.setRadiusOfX(radiusX);
    shape.setRadiusOfY(radiusY);
}
