#include "ui/palettes/KRVDDimensionEditPaletteController.h"

#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"

#include <QFormLayout>
#include <QVBoxLayout>

KRVDDimensionEditPaletteController&
KRVDDimensionEditPaletteController::sharedDDimensionEditPaletteController()
{
    static KRVDDimensionEditPaletteController controller;
    return controller;
}

KRVDDimensionEditPaletteController::KRVDDimensionEditPaletteController()
    : KRVDimensionEditPaletteController(QStringLiteral("KRVDDimensionEditPalette"))
{
}

QStringList KRVDDimensionEditPaletteController::styleKeys() const
{
    return KRVDiameterDimensionStyle::keysForEditProperties();
}

QStringList KRVDDimensionEditPaletteController::dimensionKeys() const
{
    return KRVDiameterDimension::keysForEditProperties();
}

void KRVDDimensionEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    addRealField(form, QStringLiteral("diameter"), QStringLiteral("Diameter"));
    addRealField(form, QStringLiteral("angle"), QStringLiteral("Angle"));
    addTextField(form, QStringLiteral("numberString"), QStringLiteral("Text"));
    addStyleControls(form);
    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
    addTextSpaceControls(*text);
}
