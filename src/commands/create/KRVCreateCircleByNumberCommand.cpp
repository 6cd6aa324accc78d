/*
 * Plugs the shared circle palette and the circle class into the ask-then-place run of the base
 * class.
 */
#include "commands/create/KRVCreateCircleByNumberCommand.h"

#include "shapes/KRVCircle.h"
#include "ui/palettes/KRVCircleCreatePaletteController.h"

KRVNumericPaletteController& KRVCreateCircleByNumberCommand::palette() const
{
    return KRVCircleCreatePaletteController::sharedCircleCreatePaletteController();
}

QString KRVCreateCircleByNumberCommand::shapeClassName() const
{
    return KRVCircle::className();
}
