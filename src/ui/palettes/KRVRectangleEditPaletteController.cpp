#include "ui/palettes/KRVRectangleEditPaletteController.h"

#include "platform/Alert.h"
#include "shapes/KRVRectangle.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVCreateRectFromShape.h"
#include "ui/palettes/KRVRectanglePaletteParts.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

KRVRectangleEditPaletteController&
KRVRectangleEditPaletteController::sharedRectangleEditPaletteController()
{
    static KRVRectangleEditPaletteController controller;
    return controller;
}

KRVRectangleEditPaletteController::KRVRectangleEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVRectangleEditPalette"))
{
}

QStringList KRVRectangleEditPaletteController::editKeys() const
{
    return KRVRectangle::keysForEditProperties();
}

KRVAnchorMatrix& KRVRectangleEditPaletteController::anchorMatrix()
{
    window();
    return *m_anchor;
}

void KRVRectangleEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    m_anchor = &KRVAddRectanglePaletteParts(*this, form, [this] { exchangeEachValue(); });
    m_radiusBox = new QWidget(form.parentWidget());
    m_radiusBox->setObjectName(QStringLiteral("radiusBox"));
    auto* radiusForm = new QFormLayout(m_radiusBox);
    radiusForm->setContentsMargins(0, 0, 0, 0);
    addRealField(*radiusForm, QStringLiteral("radiusOfX"), QStringLiteral("Radius X"));
    addRealField(*radiusForm, QStringLiteral("radiusOfY"), QStringLiteral("Radius Y"));
    auto* extend = new QPushButton(paletteText(QStringLiteral("Radius")), form.parentWidget());
    extend->setObjectName(QStringLiteral("extend"));
    extend->setFocusPolicy(Qt::NoFocus);
    extend->setCheckable(false);
    connect(extend, &QPushButton::clicked, this, [this] { extendAction(); });
    form.addRow(extend);
    form.addRow(m_radiusBox);
    // First shown collapsed.
    extendAction();
}

void KRVRectangleEditPaletteController::extendAction()
{
    window();
    m_radiusBox->setHidden(!m_isExtend);
    m_isExtend = !m_isExtend;
    window().adjustSize();
}

bool KRVRectangleEditPaletteController::isRadiusBoxShown() const
{
    return m_radiusBox && !m_radiusBox->isHidden();
}

void KRVRectangleEditPaletteController::exchangeEachValue()
{
    KRVExchangeWidthAndHeight(*this);
}

void KRVRectangleEditPaletteController::setUpEditShape()
{
    if (const auto* copy = dynamic_cast<const KRVRectangle*>(editShape().get()))
        m_anchor->setFrameCenterRotation(copy->rotationAngle());
}

bool KRVRectangleEditPaletteController::validateOK()
{
    const auto* copy = dynamic_cast<const KRVRectangle*>(editShape().get());
    if (!copy ||
        (copy->radiusOfX() <= copy->rectWidth() / 2 && copy->radiusOfY() <= copy->rectHeight() / 2))
        return true;
    pf::Alert alert;
    alert.messageText = QStringLiteral("Some values of radius are over the size of the Rect.");
    alert.buttons = {QStringLiteral("OK"), QStringLiteral("CANCEL")};
    return alert.runModal() == pf::Alert::FirstButtonReturn;
}

void KRVRectangleEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const auto* copy = dynamic_cast<const KRVRectangle*>(editShape().get());
    if (!copy)
        return;
    const long tag = m_anchor->selectedTag();
    const bool widthOn = isEnabledKey(QStringLiteral("rectWidth"));
    const bool heightOn = isEnabledKey(QStringLiteral("rectHeight"));
    const bool angleOn = isEnabledKey(QStringLiteral("rotationAngle"));
    const bool radiusXOn = isEnabledKey(QStringLiteral("radiusOfX"));
    const bool radiusYOn = isEnabledKey(QStringLiteral("radiusOfY"));
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        auto* rectangle = dynamic_cast<KRVRectangle*>(shape.get());
        if (!rectangle)
            continue;
        double angle = 0;
        const KRVRect rect =
            KRVAnchoredRectOfShape(*rectangle, *copy, tag, widthOn, heightOn, angleOn, angle);
        if (radiusXOn)
            rectangle->setRadiusOfX(copy->radiusOfX());
        if (radiusYOn)
            rectangle->setRadiusOfY(copy->radiusOfY());
        rectangle->setRotationAngle(angle);
        rectangle->setRectangle(rect);
        rectangle->makeRealBounds();
        rectangle->didChangeBounds();
    }
}
