/*
 * Implements a rectangle shape that shows a picture, with flips, an opacity and a file path beside
 * the inherited geometry. Drawing goes through the regular transform, which carries the mirror, so
 * the drawing code works in an upright local frame and hands the picture a plain rectangle.
 * Handles and cursors take the mirror out again. Transforms work on the four corner points and
 * then derive rectangle, angle and mirror flag from them, with one snapshot as the undo. Setters
 * for the picture and the flips register their own undo, so copying pauses registration and
 * decoding writes those fields directly.
 */
#include "shapes/KRVImage.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVPolygonGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <QLoggingCategory>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcImageShape, "tralm.shapes.image")

// The image's own keys of the keyed form. The form documents have always held keeps only the
// rectangle of an image: without these the picture, the flips and the opacity were lost on
// every save. A file without them reads an image with no picture, unmirrored and opaque.
const QString imageDataCodingKey = QStringLiteral("image_data");
const QString imageFlippedHorizontallyCodingKey = QStringLiteral("image_flippedHorizontally");
const QString imageFlippedVerticallyCodingKey = QStringLiteral("image_flippedVertically");
const QString imageFractionCodingKey = QStringLiteral("image_fraction");
const QString imagePathCodingKey = QStringLiteral("image_path");

// The size in points of the rectangle made for an image without a picture.
constexpr double imageEmptyNaturalSide = 10;
// The share of its own opacity an image keeps in an off-screen picture.
constexpr double imageOffscreenOpacity = 0.6;

// One NaN or infinite coordinate among the four corners is enough to fail, which is how
// transformate detects a transform it has to refuse.
bool imagePointsAreFinite(const KRVFourPoints& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const KRVPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

QRectF imageLocalQRect(const KRVRect& local)
{
    return {local.origin.x, local.origin.y, local.size.width, local.size.height};
}

// A rectangle with no area (or a size that is no number) has nowhere to put a picture.
bool imageHasArea(const KRVRect& local)
{
    // A NaN side already fails the comparison with zero; the finite tests are there for infinite
    // sides, which would pass it.
    return local.size.width > 0 && local.size.height > 0 && std::isfinite(local.size.width) &&
           std::isfinite(local.size.height);
}

} // namespace

KRVImage::KRVImage()
{
    setFlag(drawsHatchFlag, false);
    setFlag(canDrawFillFlag, false);
}

KRVImage::~KRVImage() = default;

QStringList KRVImage::classHierarchyForCoder() const
{
    // The order runs from the class itself up to the root, as a keyed archive lists the classes of
    // an object.
    return {className(), KRVRectangle::className(), QStringLiteral("KRVShape"),
            QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

std::shared_ptr<KRVShape> KRVImage::makeShapeOfSameClass() const
{
    return std::make_shared<KRVImage>();
}

void KRVImage::setImage(std::shared_ptr<const KRVPicture> picture)
{
    // Pictures are compared by pointer, not by content: setting the same object again leaves no
    // undo entry, while a second picture read from equal bytes counts as a change.
    if (picture == m_image)
        return;
    // The entry shares ownership of the old picture, so it stays alive while it can still be
    // restored. Undoing calls this setter again, which registers the opposite change for redo.
    registerUndo([old = m_image](KRVShape& shape) { static_cast<KRVImage&>(shape).setImage(old); });
    m_image = std::move(picture);
    didChangeBounds();
}

QByteArray KRVImage::imageValue() const
{
    return m_image ? m_image->data() : QByteArray();
}

void KRVImage::setImageValue(const QByteArray& data)
{
    // A plain setter has no way to report failure, so the problem goes to the log. Callers that
    // need the reason use readImageValue, which does the same work and hands it back.
    QString problem;
    if (!readImageValue(data, problem))
        qCWarning(lcImageShape, "The picture of an image is kept: %s", qUtf8Printable(problem));
}

bool KRVImage::readImageValue(const QByteArray& data, QString& problem)
{
    // Empty data is a valid value that means no picture, and so removes the current one. It has to
    // be caught before setImageData, which would try to decode it.
    if (data.isEmpty()) {
        setImage(nullptr);
        return true;
    }
    QString error;
    if (setImageData(data, error))
        return true;
    problem = QStringLiteral("the picture cannot be read: %1").arg(error);
    return false;
}

bool KRVImage::setImageData(const QByteArray& data, QString& error)
{
    // The new picture is decoded completely before the shape is touched, so unreadable data leaves
    // the current picture in place and adds no undo entry.
    std::shared_ptr<const KRVPicture> picture = KRVPicture::pictureWithData(data, error);
    if (!picture)
        return false;
    setImage(std::move(picture));
    return true;
}

void KRVImage::setFlippedHorizontally(bool flipped)
{
    if (flipped == m_flippedHorizontally)
        return;
    // The early return above keeps an unchanged flag from leaving an empty step in the undo
    // history.
    registerUndo([old = m_flippedHorizontally](KRVShape& shape) {
        static_cast<KRVImage&>(shape).setFlippedHorizontally(old);
    });
    m_flippedHorizontally = flipped;
    makeRealBounds();
    didChangeBounds();
}

void KRVImage::setFlippedVertically(bool flipped)
{
    // This is the flag that refreshTransform reads: setting it negates x in the local frame,
    // swapping the left and right sides of the picture.
    if (flipped == m_flippedVertically)
        return;
    registerUndo([old = m_flippedVertically](KRVShape& shape) {
        static_cast<KRVImage&>(shape).setFlippedVertically(old);
    });
    m_flippedVertically = flipped;
    makeRealBounds();
    didChangeBounds();
}

void KRVImage::setFraction(float fraction)
{
    // std::clamp would let a NaN through, since its comparisons are all false, so it is turned
    // away first. Other values are limited to 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. No undo is
    // registered here.
    if (std::isnan(fraction))
        return;
    m_fraction = std::clamp(fraction, 0.0f, 1.0f);
}

QString KRVImage::representationName() const
{
    return m_image ? m_image->formatName() : QString();
}

KRVRect KRVImage::makeNaturalRectWithOrigin(KRVPoint origin)
{
    // The picture's size is taken in points and converted to inner units by the section, or to
    // millimetres when the shape has none. The rectangle is only returned, not applied to the
    // shape.
    const QSizeF points =
        m_image ? m_image->size() : QSizeF(imageEmptyNaturalSide, imageEmptyNaturalSide);
    const KRVSize display{points.width(), points.height()};
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const KRVSize size = section ? section->convertSizeToInnerFromDisplay(display)
                                 : KRVSize{display.width * KRVMillimetresPerPoint,
                                           display.height * KRVMillimetresPerPoint};
    // A natural rectangle goes with an unmirrored picture, so asking for one also clears both
    // flips, with an undo entry for each flag that was set.
    setFlippedHorizontally(false);
    setFlippedVertically(false);
    return {origin, size};
}

// The mirror applies first, in the local frame: regular = scale (−1, 1) when flipped, then
// the rectangle's turn and move to the centre.
void KRVImage::refreshTransform()
{
    KRVRectangle::refreshTransform();
    if (!m_flippedVertically)
        return;
    // The base transform is appended to the mirror, so the mirror acts first: local point (3, 1)
    // becomes (-3, 1) and is then turned and moved. The inverse is computed anew from the product,
    // because the base inverse alone would map points back without undoing the mirror.
    pf::AffineTransform regular;
    regular.scaleXBy(-1, 1);
    regular.appendTransform(regularTransform());
    pf::AffineTransform inverse = regular;
    inverse.invert();
    setRegularTransform(regular);
    setInvertTransform(inverse);
}

pf::AffineTransform KRVImage::unmirroredTransform()
{
    if (!m_flippedVertically)
        return regularTransform();
    // The regular transform already holds one mirror; putting a second in front cancels it, since
    // -1 times -1 is 1, and leaves only the turn and the move.
    pf::AffineTransform transform;
    transform.scaleXBy(-1, 1);
    transform.appendTransform(regularTransform());
    return transform;
}

// The rectangle's handles read the regular transform, which for a mirrored picture would put
// handle 1 on the corner whose fixed point the resize takes for handle 2: dragging the top
// left corner of a mirrored image would then pin the bottom left one and collapse the image.
unsigned long KRVImage::nobAtInnerPoint(KRVPoint point, double side)
{
    pf::AffineTransform inverse = unmirroredTransform();
    if (!inverse.invert())
        return KRVNobNone;
    // The point is brought back into the local frame, so the handles of a turned image can be
    // tested against an upright rectangle.
    return nobInRect(KRVRectToNSRect(localRectangle()), KRVTransformPoint(inverse, point), side);
}

QList<NSRect> KRVImage::addCursorRectWithReal(double side)
{
    // It has to be the same transform as in nobAtInnerPoint, or the cursor areas would sit over
    // different handles than the ones a press picks.
    const pf::AffineTransform transform = unmirroredTransform();
    return addCursorRectInRect(KRVRectToNSRect(localRectangle()), side, &transform);
}

bool KRVImage::isUnderPoint(KRVPoint point, double)
{
    // The whole quadrilateral counts as hit, including transparent parts of the picture and an
    // image with no picture. The range plays no part.
    return KRVPointInPolygon(p().data(), 4, point);
}

bool KRVImage::offsetTransformate(double, KRVPoint)
{
    return false;
}

// As the rectangle's, the undo puts the geometry back as it was (a flattening transform has
// no inverse), here with the mirror flag, which the transform toggles without an entry of its
// own. Points that are no finite numbers leave the image as it was.
void KRVImage::transformate(const pf::AffineTransform& transform, unsigned long)
{
    GeometryRestore restore = geometryRestore();
    const KRVFourPoints before = p();
    // The snapshot has to be taken before this line overwrites the corners, while its registration
    // waits for the check below, so that a refused transform leaves no undo entry.
    usingTransformToP(transform);
    if (!imagePointsAreFinite(p())) {
        setP(before);
        return;
    }
    registerUndo(std::move(restore));

    // A mirroring transform reverses the winding of the corners. Swapping 0 with 3 and 1 with 2
    // restores it, and the flag records the mirror. Negating x turns (0,0), (0,1), (2,1), (2,0)
    // into (0,0), (0,1), (-2,1), (-2,0); after the swaps the corners start at (-2,0) and the width
    // runs along positive x again, at angle 0 instead of 180.
    if (!isClockWise()) {
        swapAt(0, 3);
        swapAt(1, 2);
        m_flippedVertically = !m_flippedVertically;
    }
    // Edge 0 to 3 gives width and angle, edge 0 to 1 the height, and turning corner 0 back about
    // the centre gives the unrotated origin. For corners 0, 1 and 3 at (1,-2), (-1,-2) and (1,2)
    // about centre (0,0), the angle is 90, the size 4 by 2, and the origin (-2,-1). A skewed
    // result is stored as a rectangle with these two edge lengths.
    const KRVFourPoints& q = p();
    const KRVPoint centre = KRVMidPoint(q[0], q[2]);
    const double angle = KRVAngleOfLine(q[0], q[3]);
    const double width = KRVDistanceBetweenPoints(q[0], q[3]);
    const double height = KRVDistanceBetweenPoints(q[0], q[1]);
    const double back = KRVRadiansFromDegrees(360 - angle);
    const double dx = q[0].x - centre.x;
    const double dy = q[0].y - centre.y;
    const KRVPoint origin = KRVMakePoint(centre.x + dx * std::cos(back) - dy * std::sin(back),
                                         centre.y + dx * std::sin(back) + dy * std::cos(back));
    storeGeometry({origin, {width, height}}, angle);
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    didChangeBounds();
}

KRVShape::GeometryRestore KRVImage::geometryRestore() const
{
    // Everything is captured by value and the shape comes in as an argument, so the snapshot does
    // not change with the image. The horizontal flag is left out because transformate does not
    // touch it.
    return [rectangle = rectangle(), angle = rotationAngle(), points = p(),
            flipped = m_flippedVertically](KRVShape& shape) {
        static_cast<KRVImage&>(shape).restoreImageGeometry(rectangle, angle, points, flipped);
    };
}

void KRVImage::restoreImageGeometry(const KRVRect& rectangle, double angle,
                                    const KRVFourPoints& points, bool flippedVertically)
{
    // The current geometry is registered before it is overwritten, which makes an undo redoable.
    registerGeometryRestore();
    storeGeometry(rectangle, angle);
    m_flippedVertically = flippedVertically;
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    // The saved corners are set last, so they stand exactly as they were, whatever the steps above
    // derived from the rectangle and angle.
    setP(points);
    didChangeBounds();
}

void KRVImage::drawInView(const KRVDrawingOptions& options, float ratio)
{
    if (!visible())
        return;
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    const KRVRect local = localRectangle();
    const quint32 condition = shapeCondition();

    // In these two conditions the picture itself is drawn, and the shadow is left out while
    // resizing. In the others a frame stands in for the picture.
    if (condition == KRVShapeConditionNormal || condition == KRVShapeConditionResizing) {
        if (hasShadow() && condition != KRVShapeConditionResizing) {
            const pf::BezierPath path = regularTransform().transformBezierPath(
                pf::BezierPath::bezierPathWithRect(imageLocalQRect(local)));
            drawShadowInView(options, path, path);
        }
        if (m_image)
            drawPicture(*context, !options.drawingToScreen, [&](const QRectF& rect) {
                m_image->drawInRect(*context, rect, m_fraction);
            });
        return;
    }

    const std::shared_ptr<KRVSectionItem> section = sectionItemForView(options);
    if (!section)
        return;
    const double width = section->strokeWidthOnShape(*this, options, ratio);
    const std::optional<pf::Color> color = section->strokeColorOnShape(*this, options);
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones.
    if (!color || !(width > 0))
        return;
    // The frame lies inside the rectangle, as wide as the stroke.
    const QRectF outer = imageLocalQRect(local);
    QPainterPath frame;
    frame.addRect(outer);
    // The inset stops at half the shorter side, so the inner rectangle cannot turn inside out. A
    // stroke of 3 on a 10 by 8 rectangle leaves a hole of 4 by 2; on 10 by 4 the inset is 2, the
    // hole has no height and the rectangle is filled solid.
    const double inset = std::min({width, outer.width() / 2, outer.height() / 2});
    if (inset > 0)
        frame.addRect(outer.adjusted(inset, inset, -inset, -inset));
    // With the odd-even rule the inner rectangle becomes a hole, which leaves a ring to fill.
    frame.setFillRule(Qt::OddEvenFill);
    context->saveGraphicsState();
    context->concat(regularTransform().toQTransform());
    color->set();
    context->fillPath(frame);
    context->restoreGraphicsState();
}

// The printer gets the same raster as the screen: a bitmap picture here has one
// representation, so the printer's description has nothing to choose among. It is resampled
// smoothly, as a printer's resolution asks. A PDF picture renders itself for each device.
void KRVImage::drawPicture(pf::GraphicsContext& context, bool forPrinting,
                           const std::function<void(const QRectF& local)>& drawing)
{
    const KRVRect local = localRectangle();
    if (!imageHasArea(local))
        return;
    context.saveGraphicsState();
    // The turn, the move and the mirror all come from this transform, so the callback gets an
    // upright rectangle and needs to know nothing of them. Saving and restoring keeps the
    // transform and the settings from reaching the next shape.
    context.concat(regularTransform().toQTransform());
    context.setCompositingOperation(pf::CompositingOperation::SourceOver);
    if (forPrinting)
        context.setImageInterpolation(pf::ImageInterpolation::High);
    drawing(imageLocalQRect(local));
    context.restoreGraphicsState();
}

void KRVImage::drawInImageWithScale(const KRVImageDrawing&)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || !m_image)
        return;
    drawPicture(*context, false, [&](const QRectF& rect) {
        // The two opacities multiply: an image at 0.5 is drawn here at 0.3.
        m_image->drawInRect(*context, rect, m_fraction * imageOffscreenOpacity);
    });
}

void KRVImage::drawOnCGImageRefWithContext(pf::GraphicsContext& context)
{
    const KRVRect local = localRectangle();
    if (!visible() || !m_image || !imageHasArea(local))
        return;
    // The group calls this for a picture used as a mask or blended. Neither a compositing
    // operation nor the image's opacity is set here, so the blend mode the group put on the
    // context is left alone.
    context.saveGraphicsState();
    context.concat(regularTransform().toQTransform());
    m_image->drawInRect(context, imageLocalQRect(local));
    context.restoreGraphicsState();
}

void KRVImage::myFilterTest()
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || !m_image)
        return;
    // The toned picture is computed anew on each call and drawn without the image's opacity.
    const QImage toned = KRVSepiaToneImage(m_image->image());
    drawPicture(*context, !context->isDrawingToScreen(),
                [&](const QRectF& rect) { context->drawImage(toned, rect); });
}

std::shared_ptr<KRVShape> KRVImage::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVRectangle::copy();
    auto* image = dynamic_cast<KRVImage*>(shape.get());
    if (!image)
        return shape;
    // The setters below would otherwise register undo steps for a shape that is only being built.
    // The picture is shared with the original, not duplicated, which works because it is held as
    // const.
    const pf::UndoRegistrationPause pause(image->undoManager());
    image->setImage(m_image);
    image->setFlippedHorizontally(m_flippedHorizontally);
    image->setFlippedVertically(m_flippedVertically);
    image->setImagePath(m_imagePath);
    image->setFraction(m_fraction);
    return shape;
}

QStringList KRVImage::keysForStoreProperties()
{
    // These names must match entries of the property table; the picture goes under the name whose
    // reader can report unreadable data.
    return {QStringLiteral("imageValue"), QStringLiteral("flippedHorizontallyValue"),
            QStringLiteral("flippedVerticallyValue"), QStringLiteral("fraction")};
}

QStringList KRVImage::keysForEditProperties()
{
    return {QStringLiteral("fraction"),          QStringLiteral("rotationAngle"),
            QStringLiteral("flippedVertically"), QStringLiteral("rectWidth"),
            QStringLiteral("rectHeight"),        QStringLiteral("naturalSize")};
}

void KRVImage::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVRectangle::encodeWithCoder(coder);
    // Only values that differ from the defaults are written. initWithCoder must keep reading a
    // missing key as that same default, or saved images would change when opened.
    if (m_image)
        coder.encodeBytes(m_image->data(), imageDataCodingKey);
    if (m_flippedHorizontally)
        coder.encodeBool(true, imageFlippedHorizontallyCodingKey);
    if (m_flippedVertically)
        coder.encodeBool(true, imageFlippedVerticallyCodingKey);
    if (m_fraction != 1.0f)
        coder.encodeFloat(m_fraction, imageFractionCodingKey);
    if (!m_imagePath.isNull())
        coder.encodeObject(m_imagePath, imagePathCodingKey);
}

// The picture's data is outside input: data that holds no readable picture marks the archive
// as bad, naming what is wrong with it. An opacity that is no number reads as opaque.
void KRVImage::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVRectangle::initWithCoder(coder);
    m_image.reset();
    if (coder.containsValueForKey(imageDataCodingKey)) {
        const QByteArray data = coder.decodeBytes(imageDataCodingKey);
        QString error;
        // The member is assigned directly rather than through setImage, so opening a document
        // registers no undo.
        m_image = KRVPicture::pictureWithData(data, error);
        // An error the coder already holds is kept, so the first cause is the one reported.
        if (!m_image && !coder.hasError())
            coder.failWithError(
                QStringLiteral("the picture of an image cannot be read: %1").arg(error));
    }
    m_flippedHorizontally = coder.decodeBool(imageFlippedHorizontallyCodingKey);
    m_flippedVertically = coder.decodeBool(imageFlippedVerticallyCodingKey);
    // Opaque is set first because setFraction ignores a NaN and would leave the earlier value. The
    // key is tested so that a missing one is not decoded as an opacity; a stored value is limited
    // to 0 to 1 by the setter.
    m_fraction = 1.0f;
    if (coder.containsValueForKey(imageFractionCodingKey))
        setFraction(coder.decodeFloat(imageFractionCodingKey));
    m_imagePath =
        KRVDecodeString(coder, imagePathCodingKey, QStringLiteral("the file path of an image"))
            .value_or(QString());
    // The base class was read before the flips were known, so anything cached from the transform
    // until now may lack the mirror.
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
}

const pf::PropertyTable& KRVImage::staticPropertyTable()
{
    // The table is built once, on first use, and extends the rectangle's. The picture is
    // registered with a third function, readImageValue, which returns the reason when data cannot
    // be read.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVImage>(KRVRectangle::staticPropertyTable()))
            .storedProperty("imageValue", &KRVImage::imageValue, &KRVImage::setImageValue,
                            &KRVImage::readImageValue)
            .property("flippedHorizontally", &KRVImage::flippedHorizontally,
                      &KRVImage::setFlippedHorizontally)
            .property("flippedVertically", &KRVImage::flippedVertically,
                      &KRVImage::setFlippedVertically)
            .property("flippedHorizontallyValue", &KRVImage::flippedHorizontallyValue,
                      &KRVImage::setFlippedHorizontallyValue)
            .property("flippedVerticallyValue", &KRVImage::flippedVerticallyValue,
                      &KRVImage::setFlippedVerticallyValue)
            .property("fraction", &KRVImage::fraction, &KRVImage::setFraction)
            .property("imagePath", &KRVImage::imagePath, &KRVImage::setImagePath)
            .property("isLinked", &KRVImage::isLinked, &KRVImage::setIsLinked)
            .property("naturalSize", &KRVImage::naturalSize, &KRVImage::setNaturalSize)
            .readOnly("representationName", &KRVImage::representationName);
    return table;
}
