#include "commands/modify/KRVConvertShapesToImageCommand.h"

#include "app/KRVDocument.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/Alert.h"
#include "platform/GraphicsContext.h"
#include "platform/Sound.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPicture.h"
#include "shapes/KRVShape.h"
#include "view/KRVSelectManager.h"

#include <cmath>

namespace {

constexpr double pixelSlack = 1e-3;

} // namespace

QImage KRVConvertShapesToImageCommand::bitmapImageRepFromShapes(
    const std::vector<std::shared_ptr<KRVShape>>& shapes, unsigned long resolution,
    const KRVDrawingView* view) const
{
    if (shapes.empty() || !view)
        return QImage();
    return bitmapImageRepFromShapesInRect(
        shapes, KRVGeneralManager::realDrawingBoundsForShapes(shapes), resolution, view);
}

QImage KRVConvertShapesToImageCommand::bitmapImageRepFromShapesInRect(
    const std::vector<std::shared_ptr<KRVShape>>& shapes, KRVRect bounds, unsigned long resolution,
    const KRVDrawingView* view) const
{
    if (shapes.empty())
        return QImage();
    return bitmapImageRepInRect(bounds, resolution, view, [&](const KRVDrawingOptions& options) {
        for (const std::shared_ptr<KRVShape>& shape : shapes) {
            if (shape)
                shape->drawInView(options, 1.0f);
        }
    });
}

QImage KRVConvertShapesToImageCommand::bitmapImageRepInRect(
    KRVRect bounds, unsigned long resolution, const KRVDrawingView* view,
    const std::function<void(const KRVDrawingOptions&)>& draw) const
{
    if (!view || KRVEqualRects(bounds, KRVRect{}))
        return QImage();
    const std::shared_ptr<KRVSectionItem> section = view->sectionItem();
    // The bitmap holds the bounds unturned, as the image made of it lies in the section: their
    // size, not the rect covering them on a turned sheet.
    const NSSize display = section ? section->convertSizeToDisplayFromInner(bounds.size) : NSSize();
    // Display sizes pass through single precision: a bitmap meant to be 72 pixels wide must
    // not lose its last column to 71.99999.
    const double pixelsWide = std::trunc(display.width * double(resolution) + pixelSlack);
    const double pixelsHigh = std::trunc(display.height * double(resolution) + pixelSlack);
    if (!(pixelsWide >= 1) || !(pixelsHigh >= 1) || pixelsWide * pixelsHigh > maxBitmapPixels)
        return QImage();
    // Display units (points) per section millimetre.
    const double unitsPerMm = 1.0 / (section->scaleFactor() * KRVMillimetresPerPoint);

    QImage bitmap(int(pixelsWide), int(pixelsHigh), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    pf::GraphicsContext::Scope scope(bitmap);
    pf::GraphicsContext& context = scope.context();
    // Shapes take high interpolation as the sign to scale their shadows for a bitmap.
    context.setImageInterpolation(pf::ImageInterpolation::High);
    const double scale = unitsPerMm * double(resolution);
    context.concat(
        QTransform(scale, 0, 0, scale, -bounds.origin.x * scale, -bounds.origin.y * scale));
    draw(KRVDrawingOptions::make(section->generalManager().get(), view));
    return bitmap;
}

void KRVConvertShapesToImageCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    const std::vector<std::shared_ptr<KRVShape>> shapes = *selection->selectedShapes();
    const KRVRect bounds = KRVGeneralManager::realDrawingBoundsForShapes(shapes);
    const long resolution =
        pf::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("resolutionTimes"));
    // The bitmap is made before anything changes: a selection too large to render is refused
    // as a whole rather than replaced by an empty image.
    const QImage bitmap =
        KRVEqualRects(bounds, KRVRect{}) || resolution < 1
            ? QImage()
            : bitmapImageRepFromShapes(shapes, static_cast<unsigned long>(resolution), view);
    QString error;
    const std::shared_ptr<const KRVPicture> picture =
        bitmap.isNull() ? nullptr : KRVPicture::pictureWithImage(bitmap, error);
    const auto image = std::dynamic_pointer_cast<KRVImage>(
        picture ? createShapeFromClassName(QStringLiteral("KRVImage"), view) : nullptr);
    if (!image) {
        pf::beep();
        return;
    }
    pf::playSound(QStringLiteral("shutter"));
    {
        // The image is in no drawing yet: shaping it is no step of its own.
        const std::shared_ptr<KRVDocument> owner = document();
        const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
        image->setRectangle(bounds);
        image->setImage(picture);
        image->setShapeCondition(KRVShapeConditionNormal);
        image->makeRealBounds();
    }
    removeShapes(shapes);
    setUpShapes({image}, view);
}
