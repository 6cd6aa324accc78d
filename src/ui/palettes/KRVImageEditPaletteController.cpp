/*
 * Edits placed pictures by way of a copy, with a natural-size switch that belongs to the palette
 * and not to the copy. Applying works out the new rectangle and angle of each picture first, then
 * writes the other enabled keys, and sets angle and rectangle last. Opacity takes its own path
 * through setFractionOfImage, which adds undo and redraw to a setter that has neither.
 */
#include "ui/palettes/KRVImageEditPaletteController.h"

#include "platform/UndoManager.h"
#include "shapes/KRVImage.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVCreateRectFromShape.h"
#include "ui/palettes/KRVRectanglePaletteParts.h"

#include <QCheckBox>
#include <QFormLayout>

namespace {
const QString fractionKey = QStringLiteral("fraction");
const QString widthKey = QStringLiteral("rectWidth");
const QString heightKey = QStringLiteral("rectHeight");
const QString angleKey = QStringLiteral("rotationAngle");
const QString naturalKey = QStringLiteral("naturalSize");
} // namespace

KRVImageEditPaletteController& KRVImageEditPaletteController::sharedImageEditPaletteController()
{
    static KRVImageEditPaletteController controller;
    return controller;
}

KRVImageEditPaletteController::KRVImageEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVImageEditPalette"))
{
}

QStringList KRVImageEditPaletteController::editKeys() const
{
    return KRVImage::keysForEditProperties();
}

KRVAnchorMatrix& KRVImageEditPaletteController::anchorMatrix()
{
    window();
    return *m_anchor;
}

QCheckBox& KRVImageEditPaletteController::naturalCheckBox()
{
    window();
    return *m_naturalCheckBox;
}

void KRVImageEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    addRealField(form, fractionKey, QStringLiteral("Opacity"));
    m_anchor = &KRVAddRectanglePaletteParts(*this, form, {});
    addCheckBox(form, QStringLiteral("flippedVertically"), QStringLiteral("Flip vertically"));
    // The picture always answers yes to naturalSize: the switch is the palette's own.
    m_naturalCheckBox =
        new QCheckBox(paletteText(QStringLiteral("Natural size")), form.parentWidget());
    m_naturalCheckBox->setObjectName(QStringLiteral("naturalCheckBox"));
    addControl(form, naturalKey, *m_naturalCheckBox);
}

void KRVImageEditPaletteController::setUpEditShape()
{
    // The switch is not part of the copy, so it has to be reset by hand; left on, it would
    // override the sizes typed in the next run.
    m_naturalCheckBox->setChecked(false);
    if (const auto* copy = dynamic_cast<const KRVRectangle*>(editShape().get()))
        m_anchor->setFrameCenterRotation(copy->rotationAngle());
}

// Undoing calls this same function with the old value, so it registers the value it replaces and
// redraws as well. Without an undo manager the opacity is still set.
void KRVImageEditPaletteController::setFractionOfImage(KRVImage& image, float fraction)
{
    // The opacity setter itself only stores: readers of stored files and scripts use it.
    if (pf::UndoManager* undo = image.undoManager())
        undo->registerUndo(image, [old = image.fraction()](KRVShape& shape) {
            // The cast relies on the callback being handed the same picture that was registered.
            setFractionOfImage(static_cast<KRVImage&>(shape), old);
        });
    image.setFraction(fraction);
    image.didChange();
}

void KRVImageEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const auto* copy = dynamic_cast<const KRVImage*>(editShape().get());
    if (!copy)
        return;
    const bool widthOn = isEnabledKey(widthKey);
    const bool heightOn = isEnabledKey(heightKey);
    const bool angleOn = isEnabledKey(angleKey);
    // Both are needed: the key says that the setting takes part at all, the box says which way it
    // is set.
    const bool natural = isEnabledKey(naturalKey) && m_naturalCheckBox->isChecked();
    const long tag = m_anchor->selectedTag();
    QStringList loopKeys = editKeys();
    // Width and height go in through the anchored rectangle below; written by key as well, they
    // would bypass the anchor.
    loopKeys.removeAll(widthKey);
    loopKeys.removeAll(heightKey);
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        auto* image = dynamic_cast<KRVImage*>(shape.get());
        if (!image)
            continue;
        double width = widthOn ? copy->rectWidth() : image->rectWidth();
        double height = heightOn ? copy->rectHeight() : image->rectHeight();
        // The natural size replaces both sides, even typed ones: with 50 × 40 typed and a natural
        // size of 80 × 60, the picture gets 80 × 60.
        if (natural) {
            const KRVRect rect = image->makeNaturalRectWithOrigin(image->rectangle().origin);
            width = rect.size.width;
            height = rect.size.height;
        }
        const double angle = angleOn ? copy->rotationAngle() : image->rotationAngle();
        // Two angles go in, the copy's and the one to apply. They differ when the angle key is
        // off: a copy at 30 and a picture at 10 pass 30 and 10.
        const KRVRect rect =
            KRVAnchoredRect(*image, copy->rotationAngle(), tag, width, height, angle);
        for (const QString& key : loopKeys) {
            if (!isEnabledKey(key))
                continue;
            if (key == fractionKey)
                setFractionOfImage(*image, copy->fraction());
            else
                image->setValueForKey(editValue(key), key);
        }
        // Set after the loop, so that whatever a key's setter did to angle or rectangle gives way
        // to the values worked out before it.
        image->setRotationAngle(angle);
        image->setRectangle(rect);
        image->clearCacheTransform();
        image->makeRealBounds();
        image->didChangeBounds();
    }
}
