/*
 * Edits elliptical arcs by way of a copy: the controls change the copy, and applying carries its
 * enabled values over to each target shape. Targets pass two casts, so another rectangle-based
 * shape in the list still gets size and angle while the arc values are skipped. The anchor matrix
 * made in awakeFromNib is used by both the set-up and the apply step, so the window has to be
 * built before either runs.
 */
#include "ui/palettes/KRVEllipseArcEditPaletteController.h"

#include "shapes/KRVEllipseArc.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVCreateRectFromShape.h"
#include "ui/palettes/KRVRectanglePaletteParts.h"

KRVEllipseArcEditPaletteController&
KRVEllipseArcEditPaletteController::sharedEllipseArcEditPaletteController()
{
    static KRVEllipseArcEditPaletteController controller;
    return controller;
}

KRVEllipseArcEditPaletteController::KRVEllipseArcEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVEllipseArcEditPalette"))
{
}

QStringList KRVEllipseArcEditPaletteController::editKeys() const
{
    return KRVEllipseArc::keysForEditProperties();
}

KRVAnchorMatrix& KRVEllipseArcEditPaletteController::anchorMatrix()
{
    window();
    return *m_anchor;
}

void KRVEllipseArcEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    m_anchor = &KRVAddRectanglePaletteParts(*this, form, {});
    addRealField(form, QStringLiteral("startAngle"), QStringLiteral("Start angle"));
    addRealField(form, QStringLiteral("endAngle"), QStringLiteral("End angle"));
    addCheckBox(form, QStringLiteral("clockwise"), QStringLiteral("Clockwise"));
}

void KRVEllipseArcEditPaletteController::setUpEditShape()
{
    if (const auto* copy = dynamic_cast<const KRVRectangle*>(editShape().get()))
        m_anchor->setFrameCenterRotation(copy->rotationAngle());
}

void KRVEllipseArcEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const auto* copy = dynamic_cast<const KRVEllipseArc*>(editShape().get());
    if (!copy)
        return;
    const long tag = m_anchor->selectedTag();
    const bool widthOn = isEnabledKey(QStringLiteral("rectWidth"));
    const bool heightOn = isEnabledKey(QStringLiteral("rectHeight"));
    const bool angleOn = isEnabledKey(QStringLiteral("rotationAngle"));
    const bool startOn = isEnabledKey(QStringLiteral("startAngle"));
    const bool endOn = isEnabledKey(QStringLiteral("endAngle"));
    const bool clockwiseOn = isEnabledKey(QStringLiteral("clockwise"));
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        auto* rectangle = dynamic_cast<KRVRectangle*>(shape.get());
        if (!rectangle)
            continue;
        // The angle is filled in by the call below. Rectangle and angle are both worked out before
        // the first setter runs, so they rest on the shape as it was.
        double angle = 0;
        const KRVRect rect =
            KRVAnchoredRectOfShape(*rectangle, *copy, tag, widthOn, heightOn, angleOn, angle);
        // A value whose key is switched off is not copied, so arcs that differ in it keep their
        // own.
        if (auto* arc = dynamic_cast<KRVEllipseArc*>(rectangle)) {
            if (startOn)
                arc->setStartAngle(copy->startAngle());
            if (endOn)
                arc->setEndAngle(copy->endAngle());
            if (clockwiseOn)
                arc->setClockwise(copy->clockwise());
        }
        rectangle->setRotationAngle(angle);
        rectangle->setRectangle(rect);
        // The bounds are remade once angle and rectangle are both in place, and only then is the
        // change announced.
        rectangle->makeRealBounds();
        rectangle->didChangeBounds();
    }
}
