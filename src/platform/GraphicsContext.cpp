/*
 * Draws on a QPainter with what it lacks by itself: shadows, mask clips, further blend modes and
 * transparency layers. While none of the first three is in force (m_direct), calls go straight to
 * the painter; otherwise perform runs the drawing, passed as a callable, on off-screen images and
 * puts the result back in device space. State is split between m_state and the painter, which
 * holds clip and transform; a save reaches the painter only when touchPainter runs, so code that
 * changes clip, transform, opacity, hints or mode calls it first. A layer replaces m_painter with
 * a painter on an image until it ends, and a stack for each thread gives current() the innermost
 * scope's context.
 */
#include "platform/GraphicsContext.h"

#include <QPaintDevice>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cmath>

namespace pf {

namespace {

// The contexts of the scopes open on this thread, the innermost last. The pointers own nothing:
// each Scope owns its context and takes it off the stack before destroying it.
thread_local std::vector<GraphicsContext*> contextStack;

// Raster resolution of off-screen work on devices without pixels of their own
// (printers, PDF): fine enough for shadows and layers on paper.
constexpr double offscreenDotsPerInch = 300.0;
// Off-screen images larger than this are drawn at a coarser scale.
constexpr double maxOffscreenPixels = 4096.0 * 4096.0;

// NaN or infinite sides must be stopped before they reach the conversions to integer pixels, which
// have no defined result for them.
bool isFiniteRect(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

QRect pixelRect(const QRectF& deviceRect, double scale)
{
    const QRectF scaled(deviceRect.x() * scale, deviceRect.y() * scale, deviceRect.width() * scale,
                        deviceRect.height() * scale);
    // Rounds outwards so that no partly covered pixel is lost: x from 10.2 to 20.5 at scale 1
    // becomes 11 pixels starting at 10. Callers therefore place the image back by this rectangle,
    // not by the one they asked for.
    return scaled.toAlignedRect();
}

// Device units → pixels of an off-screen image covering `pixels` at `scale`.
QTransform deviceToOffscreen(const QRect& pixels, double scale)
{
    // Qt applies the left factor first. With `pixels` at (20, 10) and scale 2, device point (15,
    // 10) goes to (30, 20) and then to image pixel (10, 10).
    return QTransform::fromScale(scale, scale) *
           QTransform::fromTranslate(-pixels.x(), -pixels.y());
}

QImage transparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so anything not painted over would show as noise.
    image.fill(Qt::transparent);
    return image;
}

// Box sizes whose three passes approximate a Gaussian of deviation sigma.
std::array<int, 3> boxesForGauss(double sigma)
{
    // A box of width w has variance (w² - 1) / 12; solving three of them for sigma² gives this
    // width. It is seldom an odd whole number, so the two nearest odd widths below and above are
    // mixed.
    const double ideal = std::sqrt(4.0 * sigma * sigma + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    // Only an odd width centres on a pixel; an even one would shift the blur by half a pixel.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // How many of the three boxes take the lower width for the variances to add up. For sigma 2
    // the ideal is 4.12, so the widths are 3 and 5; m is -24 / -16 = 1.5, rounded to 2, and the
    // boxes are 3, 3 and 5.
    const double m =
        (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int lowerCount = static_cast<int>(std::lround(m));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i)
        sizes[i] = i < lowerCount ? lower : upper;
    return sizes;
}

// One box pass along a line of `count` values `stride` apart; outside is 0.
void boxPass(const uint16_t* in, uint16_t* out, int count, int stride, int radius)
{
    const int window = 2 * radius + 1;
    uint32_t sum = 0;
    // The sum starts one value short of the first window, because the loop adds index i + radius
    // before it writes. With radius 2, entries 0 and 1 are summed here and entry 2 comes in at i =
    // 0.
    for (int i = 0; i < std::min(radius, count); ++i)
        sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        const int add = i + radius;
        const int remove = i - radius - 1;
        if (add < count)
            sum += in[add * stride];
        // The value leaving the window lies behind i, where a pass in place would already have
        // written its result: `in` and `out` must be different buffers.
        if (remove >= 0)
            sum -= in[remove * stride];
        out[i * stride] = static_cast<uint16_t>((sum + window / 2) / window);
    }
}

// Blurs the alpha of `image` (premultiplied ARGB) with a Gaussian of the given
// deviation in pixels and paints it in `color`.
void blurAndTint(QImage& image, double sigma, const QColor& color)
{
    const int w = image.width();
    const int h = image.height();
    // Each round goes along the rows from a to b and down the columns from b back to a, so the
    // result is in a whichever rounds are skipped.
    std::vector<uint16_t> a(static_cast<std::size_t>(w) * h);
    std::vector<uint16_t> b(a.size());
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[static_cast<std::size_t>(y) * w + x] = static_cast<uint16_t>(qAlpha(line[x]));
    }
    if (sigma >= 0.25) {
        for (int size : boxesForGauss(sigma)) {
            const int radius = (size - 1) / 2;
            // Skips both passes together, which leaves the values in a. Sigma 0.25, for one,
            // yields three boxes one pixel wide, with nothing to blur.
            if (radius <= 0)
                continue;
            for (int y = 0; y < h; ++y)
                boxPass(a.data() + static_cast<std::size_t>(y) * w,
                        b.data() + static_cast<std::size_t>(y) * w, w, 1, radius);
            for (int x = 0; x < w; ++x)
                boxPass(b.data() + x, a.data() + x, h, w, radius);
        }
    }
    // Premultiplied once, so scaling all four channels by the coverage gives a valid premultiplied
    // pixel. A channel of 200 at coverage 128 becomes (25600 + 127) / 255 = 100.
    const QRgb tint = qPremultiply(color.rgba());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t coverage = a[static_cast<std::size_t>(y) * w + x];
            auto scale = [coverage](int c) { return static_cast<int>((c * coverage + 127) / 255); };
            line[x] = qRgba(scale(qRed(tint)), scale(qGreen(tint)), scale(qBlue(tint)),
                            scale(qAlpha(tint)));
        }
    }
}

} // namespace

// The longer of the two unit vectors after the transform: scaling by 3 and 2 gives 3. Translation
// plays no part.
double largestScale(const QTransform& t)
{
    return std::sqrt(
        std::max(t.m11() * t.m11() + t.m12() * t.m12(), t.m21() * t.m21() + t.m22() * t.m22()));
}

QRectF strokeBounds(const QRectF& r, const QPen& pen)
{
    // A cosmetic pen's width is in device pixels and cannot be added to a rectangle in user units;
    // callers allow for it with a margin in device units.
    if (pen.isCosmetic() || pen.widthF() <= 0.0)
        return r;
    // The corner of a square cap lies half the width times the root of two from the line's end. A
    // width of 4 gives 2.83; with a mitre join and a limit of 10 it gives 20.
    double grow = pen.widthF() * 0.5 * std::sqrt(2.0);
    if (pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin)
        grow = std::max(grow, pen.widthF() * 0.5 * pen.miterLimit());
    return r.adjusted(-grow, -grow, grow, grow);
}

QRectF strokeBounds(const QPainterPath& path, const QPen& pen)
{
    // The box of the control points is cheap to find and contains the curve; it may be larger than
    // the curve, but not smaller.
    return strokeBounds(path.controlPointRect(), pen);
}

// A transparency layer's image and painter, with what the context had before it:
// endTransparencyLayer puts the outer values back. The painter is declared after the image it
// paints on, so it is destroyed first.
struct GraphicsContext::Layer {
    QImage image;
    std::unique_ptr<QPainter> painter;
    QPainter* outerPainter = nullptr;
    QImage* outerPixels = nullptr;
    double outerUnitsPerPoint = 1.0;
    double outerRasterScale = 1.0;
    QRectF deviceRect; // in the outer device space
};

GraphicsContext* GraphicsContext::current()
{
    return contextStack.empty() ? nullptr : contextStack.back();
}

GraphicsContext::GraphicsContext(QPainter& painter, bool drawingToScreen)
    : m_painter(&painter), m_drawingToScreen(drawingToScreen)
{
    // Balanced by the restore in the destructor, which hands the caller's painter back as it came.
    painter.save();
    adoptDevice();
    // Needs m_devicePixels, which adoptDevice has just set.
    m_screenShortcuts = drawingToScreen && m_devicePixels;
    applyHints(painter);
    painter.setOpacity(1.0);
    applyComposition();
}

GraphicsContext::~GraphicsContext()
{
    // Comes before the restore: while a layer is open m_painter is the layer's painter, not the
    // one the constructor saved.
    endLayersAndStates();
    m_painter->restore();
}

// Finds out how the device measures: m_pixels when its pixels can be read and written,
// m_deviceUnitsPerPoint to turn shadow sizes into device units, and m_rasterScale for the
// off-screen pixels to a device unit.
void GraphicsContext::adoptDevice()
{
    QPaintDevice* device = m_painter->device();
    m_pixels = nullptr;
    m_deviceUnitsPerPoint = 1.0;
    m_rasterScale = 1.0;
    m_devicePixels = false;
    if (!device)
        return;
    switch (device->devType()) {
    case QInternal::Image:
        // Only an image gives access to its pixels. The devices in the next cases have pixels too,
        // but what is on them is not read back, so m_pixels stays null for them.
        m_pixels = static_cast<QImage*>(device);
        m_deviceUnitsPerPoint = device->devicePixelRatio();
        m_devicePixels = true;
        break;
    case QInternal::Pixmap:
    case QInternal::Widget:
    case QInternal::OpenGL:
    case QInternal::FramebufferObject:
        m_deviceUnitsPerPoint = device->devicePixelRatio();
        m_devicePixels = true;
        break;
    default: {
        // Printers and PDF writers: device units are dots of their resolution.
        const double dpi = device->logicalDpiX() > 0 ? device->logicalDpiX() : 72.0;
        // At 600 dots per inch a point is 8.33 units, and off-screen images get 300 / 600 = 0.5
        // pixels a unit.
        m_deviceUnitsPerPoint = dpi / 72.0;
        m_rasterScale = offscreenDotsPerInch / dpi;
        break;
    }
    }
}

void GraphicsContext::applyHints(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, m_state.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, m_state.antialias);
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          m_state.interpolation != ImageInterpolation::None);
}

void GraphicsContext::applyComposition()
{
    // A mode QPainter lacks is set as SourceOver; updateDirect then turns the direct path off, so
    // that perform can blend it where the pixels are within reach.
    m_painter->setCompositionMode(
        painterCompositionMode(m_state.blendMode).value_or(QPainter::CompositionMode_SourceOver));
    updateDirect();
}

void GraphicsContext::updateDirect()
{
    // Has to be worked out again after each change of shadow, masks or blend mode: a stale true
    // would draw without them.
    m_direct = !m_state.shadow && m_state.masks.empty() &&
               painterCompositionMode(m_state.blendMode).has_value();
}

QPainter& GraphicsContext::painter()
{
    // The caller may change the painter in any way, so pending saves are carried over first;
    // without that, restoreGraphicsState would not undo those changes.
    touchPainter();
    return *m_painter;
}

// Saves not yet carried to the painter are always the last ones of the
// present painter (a transparency layer begins only after touching it), and
// the painter has not changed since they were made: saving it now, once for
// each, is what saving it at each of them would have been.
void GraphicsContext::touchPainter()
{
    // Two saves followed by one change of the clip give two painter saves here, so each restore
    // finds its own. The walk stops at a layer's start, which belongs to the outer painter.
    for (auto it = m_saved.rbegin(); it != m_saved.rend() && !it->painterSaved && !it->layerStart;
         ++it) {
        it->painterSaved = true;
        m_painter->save();
    }
}

void GraphicsContext::saveGraphicsState()
{
    // Copies m_state only. A save and restore with nothing but colours or a shadow changed between
    // them costs the painter nothing.
    m_saved.push_back({m_state, false, false});
}

bool GraphicsContext::restoreGraphicsState()
{
    // A layer's start does not count as a match: taking it off here would leave m_painter on the
    // layer's image. Only endTransparencyLayer removes it.
    if (m_saved.empty() || m_saved.back().layerStart) {
        qWarning("GraphicsContext: restoreGraphicsState without a matching save, ignored");
        return false;
    }
    m_state = std::move(m_saved.back().state);
    // Read before pop_back destroys the entry. The painter is restored only when it was saved for
    // this entry, or its own stack would fall out of step with m_saved.
    const bool painterSaved = m_saved.back().painterSaved;
    m_saved.pop_back();
    if (painterSaved)
        m_painter->restore();
    updateDirect();
    return true;
}

void GraphicsContext::setShouldAntialias(bool on)
{
    // The painter's hint is compared as well, since a caller of painter() may have changed it
    // without m_state knowing.
    if (on == m_state.antialias && m_painter->testRenderHint(QPainter::Antialiasing) == on)
        return;
    touchPainter();
    m_state.antialias = on;
    applyHints(*m_painter);
}

void GraphicsContext::setImageInterpolation(ImageInterpolation interpolation)
{
    touchPainter();
    m_state.interpolation = interpolation;
    applyHints(*m_painter);
}

void GraphicsContext::setBlendMode(BlendMode mode)
{
    const QPainter::CompositionMode painterMode =
        painterCompositionMode(mode).value_or(QPainter::CompositionMode_SourceOver);
    if (mode == m_state.blendMode && m_painter->compositionMode() == painterMode)
        return;
    touchPainter();
    m_state.blendMode = mode;
    applyComposition();
}

// Turning the shortcuts on needs a device with pixels, because penOnDevice then measures thin
// lines in them; turning them off works on any device.
void GraphicsContext::setScreenShortcuts(bool on)
{
    if (on && !m_devicePixels) {
        qWarning("GraphicsContext: screen shortcuts on a device without pixels, refused");
        return;
    }
    m_screenShortcuts = on;
}

CompositingOperation GraphicsContext::compositingOperation() const
{
    // The blend mode is the only value stored. Operations are converted on the way in and out, so
    // setting either one replaces the other.
    return operationForBlendMode(m_state.blendMode);
}

void GraphicsContext::setCompositingOperation(CompositingOperation op)
{
    setBlendMode(blendModeForOperation(op));
}

void GraphicsContext::setAlpha(double alpha)
{
    // std::clamp would let NaN through, as every comparison with it is false.
    if (!std::isfinite(alpha)) {
        qWarning("GraphicsContext: non-finite alpha, ignored");
        return;
    }
    touchPainter();
    m_state.alpha = std::clamp(alpha, 0.0, 1.0);
    m_painter->setOpacity(m_state.alpha);
}

void GraphicsContext::setShadow(const Shadow& shadow)
{
    if (!std::isfinite(shadow.offset.x()) || !std::isfinite(shadow.offset.y()) ||
        !std::isfinite(shadow.blurRadius)) {
        qWarning("GraphicsContext: shadow with non-finite values, ignored");
        return;
    }
    // A shadow nobody can see counts as none, which keeps the direct path open.
    if (shadow.color.alpha() == 0) {
        clearShadow();
        return;
    }
    // The shadow lives in m_state alone, so no touchPainter is needed.
    m_state.shadow = shadow;
    m_state.shadow->blurRadius = std::max(0.0, shadow.blurRadius);
    updateDirect();
}

void GraphicsContext::clearShadow()
{
    m_state.shadow.reset();
    updateDirect();
}

void GraphicsContext::setFillColor(const QColor& color)
{
    if (color == m_state.fillColor)
        return; // as most shapes of a drawing do: no new brush
    m_state.fillColor = color;
    m_state.fillBrush = QBrush(color);
}

void GraphicsContext::setStrokeColor(const QColor& color)
{
    m_state.strokeColor = color;
}

void GraphicsContext::setColor(const QColor& color)
{
    setFillColor(color);
    setStrokeColor(color);
}

void GraphicsContext::concat(const QTransform& transform)
{
    touchPainter();
    // Combined with the present transform: points drawn from now on go through `transform` first
    // and then through the older one.
    m_painter->setWorldTransform(transform, true);
}

void GraphicsContext::fillPath(const QPainterPath& path)
{
    fillPath(path, m_state.fillBrush);
}

void GraphicsContext::fillPath(const QPainterPath& path, const QBrush& brush)
{
    if (m_direct) {
        m_painter->fillPath(path, brush);
        return;
    }
    // The margin of one device unit takes in the antialiased edge.
    perform(path.controlPointRect(), 1.0, [&](QPainter& p) { p.fillPath(path, brush); });
}

void GraphicsContext::strokePath(const QPainterPath& path, const QPen& pen)
{
    // The reference points into m_penOnDevice and holds until a call with another pen, transform
    // or setting replaces it.
    const QPen& drawn = penOnDevice(pen);
    if (m_direct) {
        m_painter->strokePath(path, drawn);
        return;
    }
    perform(strokeBounds(path, drawn), 2.0, [&](QPainter& p) { p.strokePath(path, drawn); });
}

// In user coordinates. No value means that there is no clip, whereas an empty rectangle means that
// nothing shows.
std::optional<QRectF> GraphicsContext::clipBounds() const
{
    if (!m_painter->hasClipping())
        return std::nullopt;
    return m_painter->clipBoundingRect();
}

void GraphicsContext::strokeChunks(const PathChunks& chunks, const QPen& pen)
{
    const std::optional<QRectF> shown = clipBounds();
    // Two device pixels more each way cover a cosmetic pen and the antialiased fringe, and
    // give a chunk of one straight line some area to meet the clip with.
    const double scale = largestScale(m_painter->deviceTransform());
    // Two device pixels in user units: 0.5 at scale 4. A collapsed transform has scale 0 and must
    // not be divided by.
    const double fringe = scale > 0 ? 2 / scale : 0;
    const QPen drawn = penOnDevice(pen);
    for (const PathChunks::Chunk& chunk : chunks.chunks()) {
        // Chunks that cannot meet the clip are skipped; without a clip all are stroked. The pen as
        // asked for is passed on, and strokePath gets the drawn one from the kept pen.
        if (!shown || strokeBounds(chunk.bounds, drawn)
                          .adjusted(-fringe, -fringe, fringe, fringe)
                          .intersects(*shown))
            strokePath(chunk.path, pen);
    }
}

// Answers false, with nothing drawn, when the pen on the device is not cosmetic or the drawing has
// to go through perform; the caller then has to stroke the line another way, such as with
// strokePath.
bool GraphicsContext::strokePolyline(const QPointF* points, int count, const QPen& pen)
{
    const QPen& drawn = penOnDevice(pen);
    if (!m_direct || !drawn.isCosmetic())
        return false;
    m_painter->setPen(drawn);
    m_painter->drawPolyline(points, count);
    return true;
}

// The pen is kept from one stroke to the next while the pen asked for, the transform and the
// antialiasing stay: the raster engine sets its stroker up again for any pen that is not the
// very pen it stroked with last.
const QPen& GraphicsContext::penOnDevice(const QPen& pen)
{
    const QTransform& device = m_painter->deviceTransform();
    if (m_penOnDevice && pen == m_penOnDevice->asked && device == m_penOnDevice->device &&
        m_screenShortcuts == m_penOnDevice->screenShortcuts &&
        m_state.antialias == m_penOnDevice->antialias)
        return m_penOnDevice->drawn;
    PenOnDevice made{pen, device, m_screenShortcuts, m_state.antialias, pen};
    // A width of 0.5 at scale 1.5 covers 0.75 pixels and is thin; at scale 3 it covers 1.5 and
    // keeps its outline.
    const bool thin = pen.style() != Qt::NoPen && !pen.isCosmetic() && pen.widthF() > 0 &&
                      pen.widthF() * largestScale(device) <= 1.0;
    if (thin && m_devicePixels && !m_state.antialias) {
        // Without antialiasing a line covers whole pixels, one thinner than a pixel exactly
        // one in its full colour. Its outline filled without antialiasing would miss most
        // pixels, and a cosmetic pen of its width would fade it. Dashes of so thin a line are
        // measured in device pixels already.
        made.drawn.setCosmetic(true);
        made.drawn.setWidthF(1.0);
    } else if (thin && m_screenShortcuts) {
        // The cosmetic pen fades a line thinner than a pixel by its width, as its antialiased
        // outline would cover the pixels.
        made.drawn.setCosmetic(true);
        // The root of the determinant averages the scales of both axes: a width of 0.2 under a
        // scale of 4 by 1 becomes 0.2 * 2 = 0.4 pixels.
        made.drawn.setWidthF(pen.widthF() * std::sqrt(std::abs(device.determinant())));
    }
    m_penOnDevice = std::move(made);
    return m_penOnDevice->drawn;
}

void GraphicsContext::fillRect(const QRectF& rect, const QColor& color)
{
    if (!isFiniteRect(rect))
        return;
    // Rotated, sheared or in perspective, the rectangle no longer lies along the pixel rows and is
    // filled as a path; fillPath makes its own choice between drawing directly and off screen.
    if (m_painter->deviceTransform().type() > QTransform::TxScale) {
        QPainterPath path;
        path.addRect(rect);
        fillPath(path, QBrush(color));
        return;
    }
    if (m_direct)
        m_painter->fillRect(rect, color);
    else
        perform(rect, 1.0, [&](QPainter& p) { p.fillRect(rect, color); });
}

void GraphicsContext::drawImage(const QImage& image, const QRectF& destination,
                                const QRectF& source, double opacity)
{
    const QRectF from = source.isEmpty() ? QRectF(image.rect()) : source;
    // Written as a negation so that a NaN opacity is turned away too.
    if (image.isNull() || from.isEmpty() || destination.isEmpty() || !(opacity > 0.0))
        return;
    auto drawing = [&](QPainter& p) {
        p.save();
        // User space is y-up, so the image's first row belongs at the maximum y, which QRectF
        // calls bottom(), and the negative scale runs the rows downwards. For 100 rows in a height
        // of 50 the scale is -0.5.
        p.translate(destination.left(), destination.bottom());
        p.scale(destination.width() / from.width(), -destination.height() / from.height());
        // Multiplied into the painter's opacity, which carries the context's alpha, instead of
        // replacing it.
        p.setOpacity(p.opacity() * std::min(opacity, 1.0));
        p.drawImage(QRectF(0, 0, from.width(), from.height()), image, from);
        p.restore();
    };
    if (m_direct)
        drawing(*m_painter);
    else
        perform(destination, 1.0, drawing);
}

// The pixels follow the device: as many along each side of the destination as the device has
// units there (times the off-screen scale where the device has no pixels), so a vector picture
// is rendered afresh for each zoom and never enlarged from a fixed bitmap. Only the part the
// device shows is rendered, so a picture zoomed far past the screen costs no more than the
// screen; where even that would be huge the resolution halves, as off-screen work does.
void GraphicsContext::drawScalableImage(const QRectF& destination, const ScalableImage& render,
                                        double opacity)
{
    if (!render || destination.isEmpty() || !isFiniteRect(destination) || !(opacity > 0.0))
        return;
    const QTransform toDevice = m_painter->deviceTransform();
    bool invertible = false;
    const QTransform toUser = toDevice.inverted(&invertible);
    if (!invertible)
        return;
    QRectF shown = visibleDeviceRect();
    if (m_state.shadow) {
        // The shadow of a part outside may fall inside.
        const Shadow& s = *m_state.shadow;
        // The same reach as in shadowExtent, but applied backwards: the offset is subtracted to
        // find which parts of the picture cast a shadow into view.
        const double spread = 1.5 * s.blurRadius * m_deviceUnitsPerPoint + 1.0;
        const QPointF offset(s.offset.x() * m_deviceUnitsPerPoint,
                             -s.offset.y() * m_deviceUnitsPerPoint);
        shown |= shown.translated(-offset).adjusted(-spread, -spread, spread, spread);
    }
    const QRectF visible = destination & toUser.mapRect(shown);
    if (visible.isEmpty() || !isFiniteRect(visible))
        return;

    const double pixelsPerUnit = m_pixels ? 1.0 : m_rasterScale;
    // The length of the transformed side, not its horizontal extent, so a rotated picture gets as
    // many pixels as an upright one.
    double xPixels =
        destination.width() * std::hypot(toDevice.m11(), toDevice.m12()) * pixelsPerUnit;
    double yPixels =
        destination.height() * std::hypot(toDevice.m21(), toDevice.m22()) * pixelsPerUnit;
    if (!std::isfinite(xPixels) || !std::isfinite(yPixels))
        return;
    // Keeps the conversions to int in range at extreme zooms.
    constexpr double maxSide = 1 << 20;
    xPixels = std::clamp(xPixels, 1.0, maxSide);
    yPixels = std::clamp(yPixels, 1.0, maxSide);
    for (;;) {
        // The small subtraction keeps rounding noise from adding a pixel: 100.0000001 gives 100,
        // not 101.
        const QSize whole(std::max(1, int(std::ceil(xPixels - 1e-6))),
                          std::max(1, int(std::ceil(yPixels - 1e-6))));
        // Taken from the rounded size, so that the whole picture fills the destination exactly.
        const double xScale = whole.width() / destination.width();
        const double yScale = whole.height() / destination.height();
        // Pixel rows run downwards from the destination's top, its maximum y.
        const int left = std::clamp(int(std::floor((visible.left() - destination.left()) * xScale)),
                                    0, whole.width() - 1);
        // At least one column right of `left`, so the part is not empty however thin the visible
        // strip; the clamp of `left` leaves room for it.
        const int right =
            std::clamp(int(std::ceil((visible.right() - destination.left()) * xScale)), left + 1,
                       whole.width());
        // For a destination from y 0 to 100 at one pixel a unit, the visible band from 60 to 80 is
        // rows 20 to 40.
        const int top =
            std::clamp(int(std::floor((destination.bottom() - visible.bottom()) * yScale)), 0,
                       whole.height() - 1);
        const int bottom =
            std::clamp(int(std::ceil((destination.bottom() - visible.top()) * yScale)), top + 1,
                       whole.height());
        const QRect part(left, top, right - left, bottom - top);
        // The area is computed in double, as the product of two sides can pass the range of int.
        // Each halving quarters it, and the loop ends at the latest when both sides are down to
        // one pixel.
        if (double(part.width()) * part.height() > maxOffscreenPixels &&
            (xPixels > 1.0 || yPixels > 1.0)) {
            xPixels = std::max(1.0, xPixels / 2);
            yPixels = std::max(1.0, yPixels / 2);
            continue;
        }
        const QImage image = render(whole, part);
        if (image.isNull())
            return;
        // Built from the whole pixels of `part`, which may reach a little past the visible area,
        // so each pixel lands on its place in the grid.
        const QRectF target(destination.left() + part.left() / xScale,
                            destination.bottom() - (part.top() + part.height()) / yScale,
                            part.width() / xScale, part.height() / yScale);
        drawImage(image, target, {}, opacity);
        return;
    }
}

// `bounds`, in user units, counts only off screen, where what lies outside it may be cut off: it
// has to enclose the whole drawing.
void GraphicsContext::draw(const QRectF& bounds, const std::function<void(QPainter&)>& drawing)
{
    // The drawing may leave the painter changed.
    touchPainter();
    if (m_direct)
        drawing(*m_painter);
    else
        perform(bounds, 2.0, drawing);
}

void GraphicsContext::clipToPath(const QPainterPath& path, Qt::FillRule rule)
{
    touchPainter();
    QPainterPath clip = path;
    // setClipPath takes the fill rule from the path itself, hence the copy.
    clip.setFillRule(rule);
    m_painter->setClipPath(clip, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void GraphicsContext::setClip(const QPainterPath& path)
{
    touchPainter();
    // Replaces the painter's clip and so may widen it. Mask clips are kept in m_state and stay in
    // force.
    m_painter->setClipPath(path, Qt::ReplaceClip);
}

void GraphicsContext::clipToMask(const QRectF& rect, const QImage& mask)
{
    touchPainter();
    if (mask.isNull() || rect.isEmpty() || !isFiniteRect(rect)) {
        // Nothing can show through an empty mask.
        m_painter->setClipRect(QRectF(), Qt::ReplaceClip);
        return;
    }
    // In the premultiplied format a fully transparent pixel has colour 0, which makes its grey
    // level 0 as well.
    QImage coverage = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < coverage.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(coverage.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x) {
            // Grey level over black: a transparent pixel hides.
            const int level = qGray(line[x]);
            // The level goes into the alpha too, which is the channel maskCoverage reads.
            line[x] = qRgba(level, level, level, level);
        }
    }
    // Puts the image's first row at the rectangle's maximum y. An image of 100 by 200 in a
    // rectangle of 50 by 100 at the origin sends pixel (100, 200) to (50, 0).
    const QTransform imageToUser(rect.width() / coverage.width(), 0, 0,
                                 -rect.height() / coverage.height(), rect.left(), rect.bottom());
    MaskClip clip;
    // Fixed in device space at this moment, so later changes of the transform do not move the
    // mask.
    clip.imageToDevice = imageToUser * m_painter->deviceTransform();
    clip.deviceBounds = clip.imageToDevice.mapRect(QRectF(coverage.rect()));
    clip.coverage = std::move(coverage);
    m_state.masks.push_back(std::move(clip));
    updateDirect();
}

QTransform GraphicsContext::deviceToUser() const
{
    bool invertible = false;
    const QTransform inverse = m_painter->deviceTransform().inverted(&invertible);
    // A transform that cannot be inverted yields one that sends each point to the origin, so
    // mapped rectangles come out empty.
    return invertible ? inverse : QTransform(0, 0, 0, 0, 0, 0);
}

// The part of the device that drawing can change: the device inside the clip.
QRectF GraphicsContext::visibleDeviceRect() const
{
    QRectF device;
    if (m_pixels) {
        device = QRectF(m_pixels->rect());
    } else if (const QPaintDevice* d = m_painter->device()) {
        const double ratio = d->devicePixelRatio();
        device = QRectF(0, 0, d->width() * ratio, d->height() * ratio);
    }
    // Under a rotation this is the box around the clip and may be larger than it; the painter's
    // real clip still applies.
    if (m_painter->hasClipping())
        device &= m_painter->deviceTransform().mapRect(m_painter->clipBoundingRect());
    return device;
}

QRectF GraphicsContext::maskBounds() const
{
    QRectF bounds;
    // The first mask starts the intersection, because intersecting with the empty default would
    // stay empty. With no masks the answer is empty, so callers ask only when there are some.
    for (std::size_t i = 0; i < m_state.masks.size(); ++i)
        bounds = i == 0 ? m_state.masks[i].deviceBounds : bounds & m_state.masks[i].deviceBounds;
    return bounds;
}

// Where the shadow of a drawing within `deviceBounds` lands, blur included.
QRectF GraphicsContext::shadowExtent(const QRectF& deviceBounds) const
{
    // An empty rectangle leaves the callers' union with the drawing's own bounds unchanged.
    if (!m_state.shadow)
        return {};
    const Shadow& s = *m_state.shadow;
    // Three deviations, paintShadow's sigma being half the radius, plus one unit: a radius of 4 at
    // 2 units a point gives 13.
    const double spread = 1.5 * s.blurRadius * m_deviceUnitsPerPoint + 1.0;
    // The shadow's offset is y-up and device space is y-down.
    const QPointF offset(s.offset.x() * m_deviceUnitsPerPoint,
                         -s.offset.y() * m_deviceUnitsPerPoint);
    return deviceBounds.translated(offset).adjusted(-spread, -spread, spread, spread);
}

void GraphicsContext::perform(const QRectF& userBounds, double deviceMargin, const Drawing& drawing)
{
    QRectF deviceBounds = m_painter->deviceTransform().mapRect(userBounds);
    if (!isFiniteRect(deviceBounds))
        return;
    deviceBounds.adjust(-deviceMargin, -deviceMargin, deviceMargin, deviceMargin);
    // Masks and modes QPainter lacks need the old pixels. Where those cannot be read,
    // performWithoutPixels draws such a mode as the SourceOver that applyComposition set.
    const bool ownMode = !painterCompositionMode(m_state.blendMode).has_value();
    if (m_pixels && (ownMode || !m_state.masks.empty()))
        performWithPixels(deviceBounds, drawing);
    else
        performWithoutPixels(deviceBounds, drawing);
}

// Redraws the affected pixels off screen and puts them back: for the modes
// QPainter lacks, and for mask clips, which fade between the old and the new
// pixels.
void GraphicsContext::performWithPixels(const QRectF& deviceBounds, const Drawing& drawing)
{
    QRectF affected = deviceBounds | shadowExtent(deviceBounds);
    affected &= visibleDeviceRect();
    if (!m_state.masks.empty())
        affected &= maskBounds();
    // Rounding outwards can step past the image's edge again, so the result is cut to it once
    // more.
    const QRect pixels = affected.toAlignedRect() & m_pixels->rect();
    if (pixels.isEmpty())
        return;

    QImage before = m_pixels->copy(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    before.setDevicePixelRatio(1.0); // worked on pixel for pixel
    const QTransform toImage = deviceToOffscreen(pixels, 1.0);
    QImage after;
    auto paintInto = [&](QImage& image, QPainter::CompositionMode mode) {
        QPainter p(&image);
        applyHints(p);
        // The clip is set in device coordinates under toImage. QPainter fixes a clip under the
        // transform in force when it is set, so the change of transform that follows does not move
        // it.
        if (m_painter->hasClipping()) {
            p.setTransform(toImage);
            p.setClipPath(m_painter->deviceTransform().map(m_painter->clipPath()));
        }
        prepareOffscreenPainter(p, toImage);
        p.setCompositionMode(mode);
        // The shadow goes first, so that the drawing lies on top of it.
        if (m_state.shadow)
            paintShadow(p, deviceBounds, drawing);
        drawing(p);
    };
    if (const auto mode = painterCompositionMode(m_state.blendMode)) {
        after = before;
        paintInto(after, *mode);
    } else {
        // For a mode of the context's own, shadow and drawing are first put together on a
        // transparent image, which is then blended over the old pixels in one go.
        QImage source = transparentImage(pixels.size());
        paintInto(source, QPainter::CompositionMode_SourceOver);
        after = before;
        blendImages(after, source, m_state.blendMode);
    }
    if (!m_state.masks.empty()) {
        const QImage coverage = maskCoverage(pixels.size(), toImage);
        for (int y = 0; y < after.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(after.scanLine(y));
            const auto* old = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            const uchar* c = coverage.constScanLine(y);
            for (int x = 0; x < after.width(); ++x) {
                const int k = c[x];
                auto mix = [k](int n, int o) {
                    // The rounding term takes the sign of the change, so rising and falling values
                    // round alike: between 100 and 200 at coverage 128 either direction gives 150.
                    // Coverage 0 keeps the old value, and 255 gives the new one.
                    return o + ((n - o) * k + (n > o ? 127 : -127)) / 255;
                };
                out[x] =
                    qRgba(mix(qRed(out[x]), qRed(old[x])), mix(qGreen(out[x]), qGreen(old[x])),
                          mix(qBlue(out[x]), qBlue(old[x])), mix(qAlpha(out[x]), qAlpha(old[x])));
            }
        }
    }
    drawInDeviceSpace(*m_painter, [&](QPainter& p) {
        p.setClipping(false);
        p.setOpacity(1.0);
        // `after` already contains the old pixels, so it replaces them; blending would count them
        // twice. The clip and the alpha were applied while painting into it, which is why both are
        // off here.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(pixels.topLeft(), after);
    });
}

// Shadows on any device; mask clips where the pixels are out of reach.
void GraphicsContext::performWithoutPixels(const QRectF& deviceBounds, const Drawing& drawing)
{
    // With a shadow alone nothing has to be read back: the blurred silhouette goes on the painter
    // first and the drawing follows.
    if (m_state.masks.empty()) {
        if (m_state.shadow)
            paintShadow(*m_painter, deviceBounds, drawing);
        drawing(*m_painter);
        return;
    }
    QRectF affected = deviceBounds | shadowExtent(deviceBounds);
    affected &= visibleDeviceRect();
    affected &= maskBounds();
    if (affected.isEmpty())
        return;
    const double scale = offscreenScale(affected);
    const QRect pixels = pixelRect(affected, scale);
    const QTransform toImage = deviceToOffscreen(pixels, scale);
    QImage layer = transparentImage(pixels.size());
    {
        QPainter p(&layer);
        applyHints(p);
        prepareOffscreenPainter(p, toImage);
        if (m_state.shadow)
            paintShadow(p, deviceBounds, drawing);
        drawing(p);
    }
    const QImage coverage = maskCoverage(pixels.size(), toImage);
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        const uchar* c = coverage.constScanLine(y);
        for (int x = 0; x < layer.width(); ++x) {
            const int k = c[x];
            // The pixels are premultiplied, so fading one means scaling all four channels alike.
            auto scaleChannel = [k](int v) { return (v * k + 127) / 255; };
            line[x] = qRgba(scaleChannel(qRed(line[x])), scaleChannel(qGreen(line[x])),
                            scaleChannel(qBlue(line[x])), scaleChannel(qAlpha(line[x])));
        }
    }
    drawInDeviceSpace(*m_painter, [&](QPainter& p) {
        // The alpha is already in the layer's pixels. The painter's clip and composition mode stay
        // in force and apply to the layer as a whole.
        p.setOpacity(1.0);
        p.drawImage(QRectF(pixels.x() / scale, pixels.y() / scale, pixels.width() / scale,
                           pixels.height() / scale),
                    layer);
    });
}

// Draws onto `target` (whose device space is this context's, seen through the
// painter's transform) the blurred, tinted and offset silhouette of `drawing`.
void GraphicsContext::paintShadow(QPainter& target, const QRectF& deviceBounds,
                                  const Drawing& drawing)
{
    const Shadow& s = *m_state.shadow;
    const double sigma = 0.5 * s.blurRadius * m_deviceUnitsPerPoint;
    const QPointF offset(s.offset.x() * m_deviceUnitsPerPoint,
                         -s.offset.y() * m_deviceUnitsPerPoint);
    const double spread = 3.0 * sigma + 1.0;
    // Only the part of the silhouette whose shadow can be seen.
    QRectF visible = visibleDeviceRect().translated(-offset);
    // A silhouette pixel shows up moved by the offset, so the view is moved back by it and grown
    // by the blur's reach. With an offset of 10 to the right, a view from 0 to 100 needs the
    // silhouette from -10 to 90, and the spread on each side.
    visible.adjust(-spread, -spread, spread, spread);
    const QRectF silhouette = deviceBounds.adjusted(-spread, -spread, spread, spread) & visible;
    if (silhouette.isEmpty())
        return;
    const double scale = offscreenScale(silhouette);
    const QRect pixels = pixelRect(silhouette, scale);
    QImage image = transparentImage(pixels.size());
    {
        QPainter p(&image);
        applyHints(p);
        prepareOffscreenPainter(p, deviceToOffscreen(pixels, scale));
        // The drawing's colours do not matter here: blurAndTint uses only the alpha it leaves
        // behind.
        drawing(p);
    }
    // Sigma is in device units until here; the scale turns it into pixels of this image.
    blurAndTint(image, sigma * scale, s.color);
    drawInDeviceSpace(target, [&](QPainter& p) {
        // The context's alpha is already in the silhouette through prepareOffscreenPainter, and
        // would otherwise count twice.
        p.setOpacity(1.0);
        p.drawImage(QRectF(pixels.x() / scale + offset.x(), pixels.y() / scale + offset.y(),
                           pixels.width() / scale, pixels.height() / scale),
                    image);
    });
}

// Pixels per device unit of an off-screen image covering `deviceRect`: the
// device's own pixels where it has them, coarser for a huge area.
double GraphicsContext::offscreenScale(const QRectF& deviceRect) const
{
    double scale = m_pixels ? 1.0 : m_rasterScale;
    // For 10000 by 10000 units at scale 1, 100 million pixels are too many and so are 25 million
    // at 0.5; 0.25 leaves 6.25 million.
    while (deviceRect.width() * deviceRect.height() * scale * scale > maxOffscreenPixels)
        scale *= 0.5;
    return scale;
}

// A painter on an off-screen image takes the user space of this context.
void GraphicsContext::prepareOffscreenPainter(QPainter& painter,
                                              const QTransform& deviceToImage) const
{
    // User space to device units, then to pixels of the image.
    painter.setTransform(m_painter->deviceTransform() * deviceToImage);
    painter.setOpacity(m_state.alpha);
}

// The product of the mask clips as one byte a pixel (Format_Alpha8).
QImage GraphicsContext::maskCoverage(const QSize& size, const QTransform& deviceToImage) const
{
    QImage coverage(size, QImage::Format_Alpha8);
    // Full coverage is the neutral start of a product: with no masks nothing is hidden.
    coverage.fill(255);
    QImage scratch(size, QImage::Format_ARGB32_Premultiplied);
    for (const MaskClip& mask : m_state.masks) {
        // Cleared for each mask, so pixels the mask does not reach stay at alpha 0 and bring the
        // product to 0.
        scratch.fill(Qt::transparent);
        {
            QPainter p(&scratch);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(mask.imageToDevice * deviceToImage);
            p.drawImage(QPointF(0, 0), mask.coverage);
        }
        for (int y = 0; y < size.height(); ++y) {
            uchar* c = coverage.scanLine(y);
            const auto* m = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                c[x] = static_cast<uchar>((c[x] * qAlpha(m[x]) + 127) / 255);
        }
    }
    return coverage;
}

// Runs `drawing` with the painter's coordinates set to this context's device
// space (device units of m_painter), whatever painter it is.
void GraphicsContext::drawInDeviceSpace(QPainter& painter,
                                        const std::function<void(QPainter&)>& drawing) const
{
    bool invertible = false;
    const QTransform inverse = m_painter->deviceTransform().inverted(&invertible);
    if (!invertible)
        return;
    painter.save();
    // The inverse cancels the context's own transform. On an off-screen painter, set to that
    // transform times deviceToImage, it leaves just deviceToImage, so device coordinates land on
    // the right pixels.
    painter.setWorldTransform(inverse, true);
    drawing(painter);
    painter.restore();
}

void GraphicsContext::beginTransparencyLayer()
{
    touchPainter();
    auto layer = std::make_unique<Layer>();
    layer->outerPainter = m_painter;
    layer->outerPixels = m_pixels;
    layer->outerUnitsPerPoint = m_deviceUnitsPerPoint;
    layer->outerRasterScale = m_rasterScale;
    layer->deviceRect = visibleDeviceRect();

    const double scale = offscreenScale(layer->deviceRect);
    const QRect pixels = pixelRect(layer->deviceRect, scale);
    // Taken back from the whole pixels, so that the finished image is drawn without being
    // resampled to a fraction of a pixel.
    layer->deviceRect = QRectF(pixels.x() / scale, pixels.y() / scale, pixels.width() / scale,
                               pixels.height() / scale);
    layer->image = transparentImage(pixels.isEmpty() ? QSize(1, 1) : pixels.size());
    layer->painter = std::make_unique<QPainter>(&layer->image);
    layer->painter->setTransform(m_painter->deviceTransform() * deviceToOffscreen(pixels, scale));

    // The second value marks the layer's start. Shadow, alpha, mode and masks are reset because
    // they apply once to the finished layer, not to each shape inside it.
    m_saved.push_back({m_state, true});
    m_state.shadow.reset();
    m_state.alpha = 1.0;
    m_state.blendMode = BlendMode::Normal;
    m_state.masks.clear();

    m_painter = layer->painter.get();
    m_pixels = &layer->image;
    // The layer's device units are its image pixels: at scale 0.5 a shadow offset of 4 outer units
    // has to be 2 here.
    m_deviceUnitsPerPoint *= scale;
    m_rasterScale = 1.0;
    applyHints(*m_painter);
    applyComposition();
    m_layers.push_back(std::move(layer));
}

void GraphicsContext::endTransparencyLayer()
{
    if (m_layers.empty()) {
        qWarning("GraphicsContext: endTransparencyLayer without a layer, ignored");
        return;
    }
    if (!m_saved.back().layerStart)
        qWarning("GraphicsContext: states saved in a transparency layer left unrestored");
    // Ends at the entry beginTransparencyLayer pushed, which restoreGraphicsState refuses to take
    // off.
    while (!m_saved.back().layerStart)
        restoreGraphicsState();

    m_state = std::move(m_saved.back().state);
    m_saved.pop_back();
    std::unique_ptr<Layer> layer = std::move(m_layers.back());
    m_layers.pop_back();
    // The painter has to let go of the image before the image is drawn.
    layer->painter->end();
    m_painter = layer->outerPainter;
    m_pixels = layer->outerPixels;
    m_deviceUnitsPerPoint = layer->outerUnitsPerPoint;
    m_rasterScale = layer->outerRasterScale;
    // The shadow, masks and mode from before the layer are back in m_state, so m_direct is worked
    // out from them again.
    updateDirect();
    if (layer->deviceRect.isEmpty())
        return;

    const QTransform inverse = deviceToUser();
    const QRectF userBounds = inverse.mapRect(layer->deviceRect);
    const QImage& image = layer->image;
    const QRectF deviceRect = layer->deviceRect;
    // Draws the image with the state from before the layer. Two overlapping shapes in a layer
    // drawn at alpha 0.5 therefore fade as one and do not show through each other.
    draw(userBounds, [&](QPainter& p) {
        drawInDeviceSpace(p, [&](QPainter& q) { q.drawImage(deviceRect, image); });
    });
}

void GraphicsContext::endLayersAndStates()
{
    if (!m_layers.empty() || !m_saved.empty())
        qWarning("GraphicsContext: drawing ended with saved states or layers still open");
    // Layers go first: restoreGraphicsState refuses a layer's start, so the loop over the saved
    // states would not end while one is left.
    while (!m_layers.empty())
        endTransparencyLayer();
    while (!m_saved.empty())
        restoreGraphicsState();
}

// An inactive painter is replaced by one on a scratch image, so drawing code can run without
// checking. scratchPainter sets m_scratch and m_ownPainter while m_context is still being
// initialised, so both have to be declared before it.
GraphicsContext::Scope::Scope(QPainter& painter, bool drawingToScreen)
    : m_context(
          new GraphicsContext(painter.isActive() ? painter : scratchPainter(), drawingToScreen))
{
    contextStack.push_back(m_context.get());
}

GraphicsContext::Scope::Scope(QImage& image)
{
    if (!image.isNull())
        m_ownPainter = std::make_unique<QPainter>(&image);
    if (m_ownPainter && m_ownPainter->isActive()) {
        // y-up, origin at the bottom-left corner
        const double height = image.height() / image.devicePixelRatio();
        // Height is in points: 200 rows at a pixel ratio of 2 give 100, and user y 0 falls on the
        // lower edge.
        m_ownPainter->setTransform(QTransform(1, 0, 0, -1, 0, height));
    } else {
        scratchPainter();
    }
    m_context.reset(new GraphicsContext(*m_ownPainter, false));
    contextStack.push_back(m_context.get());
}

QPainter& GraphicsContext::Scope::scratchPainter()
{
    qWarning("GraphicsContext: nothing to paint on; the drawing goes nowhere");
    m_scratch = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    m_ownPainter = std::make_unique<QPainter>(&m_scratch);
    return *m_ownPainter;
}

GraphicsContext::Scope::~Scope()
{
    // Searched for, not simply popped, so that a scope ending out of turn removes its own context
    // and leaves the others.
    const auto found = std::find(contextStack.begin(), contextStack.end(), m_context.get());
    if (found != contextStack.end()) {
        if (std::next(found) != contextStack.end())
            qWarning("GraphicsContext: a drawing scope ended before the ones it encloses");
        contextStack.erase(found);
    }
    // The context goes before the painter ends, because its destructor draws layers still open and
    // restores the painter, which has to be active for both.
    m_context.reset();
    if (m_ownPainter)
        m_ownPainter->end();
}

} // namespace pf
