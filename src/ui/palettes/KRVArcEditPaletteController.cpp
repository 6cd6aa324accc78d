#include "ui/palettes/KRVArcEditPaletteController.h"

#include "shapes/KRVArc.h"

KRVArcEditPaletteController& KRVArcEditPaletteController::sharedArcEditPaletteController()
{
    static KRVArcEditPaletteController controller;
    return controller;
}

KRVArcEditPaletteController::KRVArcEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVArcEditPalette"))
{
}

QStringList KRVArcEditPaletteController::editKeys() const
{
    return KRVArc::keysForEditProperties();
}

void KRVArcEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    addRealField(form, QStringLiteral("centerXCoodinate"), QStringLiteral("Center X"));
    addRealField(form, QStringLiteral("centerYCoodinate"), QStringLiteral("Center Y"));
    addRealField(form, QStringLiteral("startAngle"), QStringLiteral("Start angle"));
    addRealField(form, QStringLiteral("endAngle"), QStringLiteral("End angle"));
    addRealField(form, QStringLiteral("radius"), QStringLiteral("Radius"));
    addCheckBox(form, QStringLiteral("clockwise"), QStringLiteral("Clockwise"));
}
