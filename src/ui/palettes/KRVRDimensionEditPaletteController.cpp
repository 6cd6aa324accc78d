#include "ui/palettes/KRVRDimensionEditPaletteController.h"

#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"

#include <QFormLayout>
#include <QVBoxLayout>

KRVRDimensionEditPaletteController&
KRVRDimensionEditPaletteController::sharedRDimensionEditPaletteController()
{
    static KRVRDimensionEditPaletteController controller;
    return controller;
}

KRVRDimensionEditPaletteController::KRVRDimensionEditPaletteController()
    : KRVDimensionEditPaletteController(QStringLiteral("KRVRDimensionEditPalette"))
{
}

QStringList KRVRDimensionEditPaletteController::styleKeys() const
{
    return KRVRadiusDimensionStyle::keysForEditProperties();
}

QStringList KRVRDimensionEditPaletteController::dimensionKeys() const
{
    return KRVRadiusDimension::keysForEditProperties();
}

void KRVRDimensionEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    addRealField(form, QStringLiteral("radius"), QStringLiteral("Radius"));
    addRealField(form, QStringLiteral("angle"), QStringLiteral("Angle"));
    addTextField(form, QStringLiteral("numberString"), QStringLiteral("Text"));
    addStyleControls(form);
    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
    addTextSpaceControls(*text);
}
