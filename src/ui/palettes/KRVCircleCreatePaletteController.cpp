#include "ui/palettes/KRVCircleCreatePaletteController.h"

KRVCircleCreatePaletteController&
KRVCircleCreatePaletteController::sharedCircleCreatePaletteController()
{
    static KRVCircleCreatePaletteController controller;
    return controller;
}

KRVCircleCreatePaletteController::KRVCircleCreatePaletteController()
    : KRVNumericPaletteController(QStringLiteral("KRVCircleCreatePalette"), QStringLiteral("Width"),
                                  QStringLiteral("Height"))
{
    setKeepsFrame(false);
}

void KRVCircleCreatePaletteController::awakeFromNib()
{
    setUpSideFields();
}
