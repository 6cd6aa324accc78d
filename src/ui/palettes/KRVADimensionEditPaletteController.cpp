#include "ui/palettes/KRVADimensionEditPaletteController.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"

#include <QFormLayout>
#include <QVBoxLayout>

KRVADimensionEditPaletteController&
KRVADimensionEditPaletteController::sharedADimensionEditPaletteController()
{
    static KRVADimensionEditPaletteController controller;
    return controller;
}

KRVADimensionEditPaletteController::KRVADimensionEditPaletteController()
    : KRVDimensionEditPaletteController(QStringLiteral("KRVADimensionEditPalette"))
{
}

QStringList KRVADimensionEditPaletteController::styleKeys() const
{
    return KRVAngleDimensionStyle::keysForEditProperties();
}

QStringList KRVADimensionEditPaletteController::dimensionKeys() const
{
    return KRVAngleDimension::keysForEditProperties();
}

void KRVADimensionEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    addRealField(form, QStringLiteral("radius"), QStringLiteral("Radius"));
    addRealField(form, QStringLiteral("startAngle"), QStringLiteral("Start angle"));
    addRealField(form, QStringLiteral("angle"), QStringLiteral("Angle"));
    addTextField(form, QStringLiteral("centerPointValue"), QStringLiteral("Centre"));
    addTextField(form, QStringLiteral("numberString"), QStringLiteral("Text"));
    addStyleControls(form);
    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
    addTextSpaceControls(*text);
}
