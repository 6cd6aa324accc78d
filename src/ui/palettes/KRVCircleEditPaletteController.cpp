#include "ui/palettes/KRVCircleEditPaletteController.h"

#include "shapes/KRVCircle.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVCreateRectFromShape.h"
#include "ui/palettes/KRVRectanglePaletteParts.h"

KRVCircleEditPaletteController& KRVCircleEditPaletteController::sharedCircleEditPaletteController()
{
    static KRVCircleEditPaletteController controller;
    return controller;
}

KRVCircleEditPaletteController::KRVCircleEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVCircleEditPalette"))
{
}

QStringList KRVCircleEditPaletteController::editKeys() const
{
    return KRVCircle::keysForEditProperties();
}

KRVAnchorMatrix& KRVCircleEditPaletteController::anchorMatrix()
{
    window();
    return *m_anchor;
}

void KRVCircleEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    m_anchor = &KRVAddRectanglePaletteParts(*this, form, [this] { exchangeEachValue(); });
}

void KRVCircleEditPaletteController::exchangeEachValue()
{
    KRVExchangeWidthAndHeight(*this);
}

void KRVCircleEditPaletteController::setUpEditShape()
{
    if (const auto* copy = dynamic_cast<const KRVRectangle*>(editShape().get()))
        m_anchor->setFrameCenterRotation(copy->rotationAngle());
}

void KRVCircleEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const auto* copy = dynamic_cast<const KRVRectangle*>(editShape().get());
    if (!copy)
        return;
    const long tag = m_anchor->selectedTag();
    const bool widthOn = isEnabledKey(QStringLiteral("rectWidth"));
    const bool heightOn = isEnabledKey(QStringLiteral("rectHeight"));
    const bool angleOn = isEnabledKey(QStringLiteral("rotationAngle"));
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        auto* circle = dynamic_cast<KRVRectangle*>(shape.get());
        if (!circle)
            continue;
        double angle = 0;
        const KRVRect rect =
            KRVAnchoredRectOfShape(*circle, *copy, tag, widthOn, heightOn, angleOn, angle);
        circle->setRotationAngle(angle);
        circle->setRectangle(rect);
        circle->makeRealBounds();
        circle->didChangeBounds();
    }
}
