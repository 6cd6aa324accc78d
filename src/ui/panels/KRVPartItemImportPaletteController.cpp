#include "ui/panels/KRVPartItemImportPaletteController.h"

KRVPartItemImportPaletteController&
KRVPartItemImportPaletteController::sharedPartItemImportPaletteController()
{
    static KRVPartItemImportPaletteController controller;
    return controller;
}
