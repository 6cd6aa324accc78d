#include "ui/palettes/KRVTextEditPaletteController.h"

#include "annotations/KRVText.h"
#include "ui/controls/KRVTenKeysView.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVCreateRectFromShape.h"
#include "ui/palettes/KRVRectanglePaletteParts.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace {
const QString widthKey = QStringLiteral("rectWidth");
const QString heightKey = QStringLiteral("rectHeight");
} // namespace

KRVTextEditPaletteController& KRVTextEditPaletteController::sharedTextEditPaletteController()
{
    static KRVTextEditPaletteController controller;
    return controller;
}

KRVTextEditPaletteController::KRVTextEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVTextEditPalette"))
{
}

QStringList KRVTextEditPaletteController::editKeys() const
{
    return KRVText::keysForEditProperties();
}

KRVAnchorMatrix& KRVTextEditPaletteController::anchorMatrix()
{
    window();
    return *m_anchor;
}

KRVTenKeysView& KRVTextEditPaletteController::tenKeysView()
{
    window();
    return *m_tenKeys;
}

void KRVTextEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    m_anchor = &KRVAddAnchorAndSizeFields(*this, form, [this] { exchangeEachValue(); });
    addRealField(form, QStringLiteral("insetWidth"), QStringLiteral("Inset width"));
    addRealField(form, QStringLiteral("insetHeight"), QStringLiteral("Inset height"));
    addRealField(form, QStringLiteral("radiusOfX"), QStringLiteral("Corner radius"));
    m_tenKeys = new KRVTenKeysView(drawer.parentWidget());
    drawer.addWidget(m_tenKeys);
}

void KRVTextEditPaletteController::exchangeEachValue()
{
    KRVExchangeWidthAndHeight(*this);
}

void KRVTextEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const auto* copy = dynamic_cast<const KRVText*>(editShape().get());
    if (!copy)
        return;
    const bool widthOn = isEnabledKey(widthKey);
    const bool heightOn = isEnabledKey(heightKey);
    const long tag = m_anchor->selectedTag();
    const QStringList keys = editKeys();
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        auto* text = dynamic_cast<KRVText*>(shape.get());
        if (!text)
            continue;
        const double width = widthOn ? copy->rectWidth() : text->rectangle().size.width;
        const double height = heightOn ? copy->rectHeight() : text->rectangle().size.height;
        // Also with neither size ticked: the frame is set to itself and announced.
        text->setRectangle(createRectFromShape(text, tag, width, height));
        for (const QString& key : keys)
            if (isEnabledKey(key))
                text->setValueForKey(editValue(key), key);
        text->clearCacheTransform();
        text->makeRealBounds();
        text->didChangeBounds();
    }
}
