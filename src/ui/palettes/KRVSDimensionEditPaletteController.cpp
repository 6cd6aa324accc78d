#include "ui/palettes/KRVSDimensionEditPaletteController.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"

#include <QFormLayout>
#include <QVBoxLayout>

KRVSDimensionEditPaletteController&
KRVSDimensionEditPaletteController::sharedSDimensionEditPaletteController()
{
    static KRVSDimensionEditPaletteController controller;
    return controller;
}

KRVSDimensionEditPaletteController::KRVSDimensionEditPaletteController()
    : KRVDimensionEditPaletteController(QStringLiteral("KRVSDimensionEditPalette"))
{
}

QStringList KRVSDimensionEditPaletteController::styleKeys() const
{
    return KRVStraightDimensionStyle::keysForEditProperties();
}

QStringList KRVSDimensionEditPaletteController::dimensionKeys() const
{
    return KRVStraightDimension::keysForEditProperties();
}

void KRVSDimensionEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    addRealField(form, QStringLiteral("distance"), QStringLiteral("Length"));
    addRealField(form, QStringLiteral("angle"), QStringLiteral("Angle"));
    addTextField(form, QStringLiteral("numberString"), QStringLiteral("Text"));
    addStyleControls(form);
    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
    addTextSpaceControls(*text);
}
