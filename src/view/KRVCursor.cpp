#include "view/KRVCursor.h"

#include "platform/Bundle.h"

#include <QPixmap>

#include <cmath>

namespace {

QCursor cursorFromBundleImage(const QString& name, double xFraction, double yFraction)
{
    const QImage image = pf::Bundle::image(name);
    if (image.isNull()) {
        qWarning("KRVCursor: the bundle has no image \"%s\"; the arrow stands in",
                 qPrintable(name));
        return QCursor(Qt::ArrowCursor);
    }
    const QPoint hot = KRVCursor::hotSpot(image.size(), xFraction, yFraction);
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

} // namespace

QPoint KRVCursor::hotSpot(QSize imageSize, double xFraction, double yFraction)
{
    // Inside the image: a fraction of 1 would name the pixel just past the edge.
    const auto place = [](int side, double fraction) {
        const long pixel = std::lround(side * fraction);
        return int(std::clamp(pixel, 0L, long(std::max(side - 1, 0))));
    };
    return {place(imageSize.width(), xFraction), place(imageSize.height(), yFraction)};
}

const QCursor& KRVCursor::mouseDragCursor()
{
    static const QCursor cursor = cursorFromBundleImage(QStringLiteral("mouseDrag"), 0.1, 0);
    return cursor;
}

const QCursor& KRVCursor::zoomInCursor()
{
    static const QCursor cursor = cursorFromBundleImage(QStringLiteral("ZoomIn"), 0.5, 0.5);
    return cursor;
}

const QCursor& KRVCursor::zoomOutCursor()
{
    static const QCursor cursor = cursorFromBundleImage(QStringLiteral("zoomOut"), 0.5, 0.5);
    return cursor;
}

const QCursor& KRVCursor::creationCursor()
{
    static const QCursor cursor = cursorFromBundleImage(QStringLiteral("CrossHair"), 0.5, 0.5);
    return cursor;
}

const QCursor& KRVCursor::creationOnSnapCursor()
{
    static const QCursor cursor =
        cursorFromBundleImage(QStringLiteral("CrossHairOnSnap"), 0.5, 0.5);
    return cursor;
}

const QCursor& KRVCursor::resizeCursor()
{
    static const QCursor cursor = cursorFromBundleImage(QStringLiteral("resizeCursor"), 0.5, 0.5);
    return cursor;
}

const QCursor& KRVCursor::disposeCursor()
{
    static const QCursor cursor = cursorFromBundleImage(QStringLiteral("Dispose"), 0.5, 0.5);
    return cursor;
}

const QCursor& KRVCursor::pointedHandCursor()
{
    static const QCursor cursor =
        cursorFromBundleImage(QStringLiteral("pointedHand"), 1.0 / 3.0, 0);
    return cursor;
}

const QCursor& KRVCursor::selectElementCursor()
{
    static const QCursor cursor =
        cursorFromBundleImage(QStringLiteral("selectElement"), 1.0 / 3.0, 0);
    return cursor;
}

const QCursor& KRVCursor::eyedropperCursor()
{
    static const QCursor cursor =
        cursorFromBundleImage(QStringLiteral("Eyedropper.png"), 0.056, 0.95);
    return cursor;
}

const QCursor& KRVCursor::fillBucketCursor()
{
    static const QCursor cursor =
        cursorFromBundleImage(QStringLiteral("FillBucket.png"), 0.2, 0.95);
    return cursor;
}
