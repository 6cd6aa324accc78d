#include "ui/palettes/KRVADimensionEditPaletteController.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "ui/controls/KRVRealTextField.h"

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
    // The centre's text form, "{x, y, z}", gives each number six decimals.
    addTextField(form, QStringLiteral("centerPointValue"), QStringLiteral("Centre"))
        .setDecimalPlaces(6);
    addTextField(form, QStringLiteral("numberString"), QStringLiteral("Text"));
    addStyleControls(form);
    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
    addTextSpaceControls(*text);
}
