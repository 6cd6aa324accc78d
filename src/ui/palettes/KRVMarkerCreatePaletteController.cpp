#include "ui/palettes/KRVMarkerCreatePaletteController.h"

#include "shapes/KRVMarker.h"
#include "ui/controls/KRVMarkerPopUpButton.h"
#include "ui/controls/KRVTenKeysView.h"

#include <QFormLayout>
#include <QVBoxLayout>

KRVMarkerCreatePaletteController&
KRVMarkerCreatePaletteController::sharedMarkerCreatePaletteController()
{
    static KRVMarkerCreatePaletteController controller;
    return controller;
}

KRVMarkerCreatePaletteController::KRVMarkerCreatePaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVMarkerCreatePalette"))
{
}

QStringList KRVMarkerCreatePaletteController::editKeys() const
{
    return KRVMarker::keysForEditProperties();
}

void KRVMarkerCreatePaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    m_markerPopUp = new KRVMarkerPopUpButton(form.parentWidget());
    addPopUp(form, QStringLiteral("markerCode"), QStringLiteral("Marker"), *m_markerPopUp);
    addRealField(form, QStringLiteral("markerScale"), QStringLiteral("Scale"));
    addRealField(form, QStringLiteral("rotatedAngle"), QStringLiteral("Angle"));
    m_tenKeys = new KRVTenKeysView(form.parentWidget());
    m_tenKeys->setObjectName(QStringLiteral("tenKeys"));
    m_tenKeys->setMinimumSize(160, 180);
    form.addRow(m_tenKeys);
}

KRVMarkerPopUpButton& KRVMarkerCreatePaletteController::markerPopUpButton()
{
    window();
    return *m_markerPopUp;
}

KRVTenKeysView& KRVMarkerCreatePaletteController::tenKeysView()
{
    window();
    return *m_tenKeys;
}

void KRVMarkerCreatePaletteController::setIsCreationMode(bool creating)
{
    if (creating)
        setIsPlural(false);
    m_isCreationMode = creating;
}

KRVEditPaletteController::ShapeList KRVMarkerCreatePaletteController::shapesToApply() const
{
    // The new marker the tool shows, not yet among the section's shapes.
    if (m_isCreationMode)
        return {handedShape()};
    return KRVEditPaletteController::shapesToApply();
}
