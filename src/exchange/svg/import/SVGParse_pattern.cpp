/*
 * Turns a pattern into an image fill for one shape at a time. A fill request composes the shape's
 * user space with the display; tileForShape then sizes the tile, finds where the lattice meets the
 * shape's corner and draws that one period into an image. Settings come through the chain of
 * patterns linked by href. Two results are kept between requests: the content's shapes, made at
 * the first tile drawn, and the finished images, keyed by what determines their pixels. A flag
 * held while a tile is drawn stops a pattern from entering its own drawing again.
 */
#include "exchange/svg/import/SVGParse_pattern.h"

#include "app/KRVAppDelegate.h"
#include "exchange/svg/SVGParse_value.h"
#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "exchange/svg/import/SVGViewBox.h"
#include "geometry/KRVTolerances.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"

#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

// Pixels a display point a tile is drawn at, at the least.
constexpr double tilePixelsPerPoint = 2;

bool isFiniteTransform(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// x modulo a positive period, in [0, period).
double wrapped(double x, double period)
{
    // fmod keeps the sign of x, so a negative remainder is moved up by one period: -15 with a
    // period of 40 gives 25.
    const double r = std::fmod(x, period);
    return r < 0 ? r + period : r;
}

} // namespace

// Attributes are not read here but looked up through the chain at each request, so the pattern
// named by href need not be known yet.
SVGParse_pattern::SVGParse_pattern(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse(parent, info)
{
}

SVGParse_pattern::~SVGParse_pattern() = default;

void SVGParse_pattern::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    // The cast relies on isGraphic being true only for an SVGParse_graphic. The list holds plain
    // pointers in the order the children arrive, which is also the order they are drawn in, and
    // the children must outlive its use.
    if (child->isGraphic())
        m_graphics.push_back(static_cast<SVGParse_graphic*>(child));
    SVGParse::removeSubElement(child, general);
}

std::vector<const SVGParse_pattern*> SVGParse_pattern::chain() const
{
    std::vector<const SVGParse_pattern*> patterns{this};
    for (const SVGParse_pattern* at = this; !at->xlink_href().isEmpty();) {
        const auto* next =
            dynamic_cast<const SVGParse_pattern*>(manager().svgGradientWithKey(at->xlink_href()));
        // The walk ends at an href that names nothing or something other than a pattern, and at a
        // pattern already listed; without the second test, two patterns naming each other would
        // loop forever.
        if (!next || std::find(patterns.cbegin(), patterns.cend(), next) != patterns.cend())
            break;
        patterns.push_back(next);
        at = next;
    }
    return patterns;
}

QString SVGParse_pattern::chainAttribute(const QString& name) const
{
    for (const SVGParse_pattern* pattern : chain()) {
        // Presence decides, not content: an attribute written with an empty value still hides the
        // one further along the chain.
        const auto value = pattern->info().attributes.constFind(name);
        if (value != pattern->info().attributes.constEnd())
            return *value;
    }
    return {};
}

bool SVGParse_pattern::isObjectBoundingBox(const QString& name) const
{
    const QString units = chainAttribute(name).trimmed();
    // The two attributes have opposite defaults, so each is compared with its non-default word. A
    // missing or unknown value then falls to the bounding box for the tile's units and to user
    // space for the content's.
    if (name == QLatin1StringView("patternContentUnits"))
        return units == QLatin1StringView("objectBoundingBox");
    return units != QLatin1StringView("userSpaceOnUse");
}

std::optional<QRectF> SVGParse_pattern::tileRect(const std::optional<QRectF>& bounds) const
{
    const bool boundingBox = isObjectBoundingBox(QStringLiteral("patternUnits"));
    if (boundingBox && !bounds)
        return std::nullopt;
    const auto value = [&](const char* name, bool alongX) {
        const double length =
            lengthInUnits(chainAttribute(QString::fromLatin1(name)), boundingBox, alongX);
        // Bounding box values are fractions. With bounds 200 wide starting at x = 100, an x of
        // 0.25 gives 50, and the translation below moves it to 150; a width of 0.5 gives 100.
        return boundingBox ? length * (alongX ? bounds->width() : bounds->height()) : length;
    };
    QRectF tile(value("x", true), value("y", false), value("width", true), value("height", false));
    if (boundingBox)
        tile.translate(bounds->topLeft());
    return hasFiniteArea(tile) ? std::optional<QRectF>(tile) : std::nullopt;
}

QTransform SVGParse_pattern::contentTransform(const QRectF& tile,
                                              const std::optional<QRectF>& bounds) const
{
    QMap<QString, QString> box;
    // SVGViewBoxAttribute reads from an attribute map, so the value found along the chain is
    // wrapped in one. A usable view box takes precedence over patternContentUnits.
    box.insert(QStringLiteral("viewBox"), chainAttribute(QStringLiteral("viewBox")));
    if (const std::optional<NSRect> viewBox = SVGViewBoxAttribute(box))
        return SVGViewBoxTransform(*viewBox, QRectF(QPointF(0, 0), tile.size()),
                                   chainAttribute(QStringLiteral("preserveAspectRatio")))
            .toQTransform();
    // Only a scale is applied, since the result is relative to the tile's corner; tileForShape
    // adds the position of each cell.
    if (isObjectBoundingBox(QStringLiteral("patternContentUnits")) && bounds)
        return QTransform::fromScale(bounds->width(), bounds->height());
    return {};
}

const std::vector<std::shared_ptr<KRVShape>>&
SVGParse_pattern::contentShapes(KRVGeneralManager& general)
{
    if (m_content)
        return *m_content;
    // The list exists before any shape is made, so a nested call returns what is there so far
    // instead of starting over.
    m_content.emplace();
    std::vector<SVGParse_graphic*> content;
    // Content is taken whole from the first pattern in the chain that has graphics; children of
    // different patterns are not mixed.
    for (const SVGParse_pattern* pattern : chain()) {
        if (!pattern->m_graphics.empty()) {
            content = pattern->m_graphics;
            break;
        }
    }
    // The shapes stand in the file's user space, y down like the tile's rows; line widths
    // are millimetres, so the shapes are drawn in millimetres, scaled back to user units.
    pf::AffineTransform toMillimetres;
    toMillimetres.scaleBy(SVGParse_value::millimetresPerPoint);
    // These shapes serve only as drawing material, so making and scaling them must not leave steps
    // in the undo history.
    const pf::UndoRegistrationPause pause(general.undoManager());
    for (SVGParse_graphic* graphic : content) {
        if (std::shared_ptr<KRVShape> shape = graphic->shapeWithGeneral(general)) {
            shape->transformate(toMillimetres, KRVTransformModeGeneral);
            m_content->push_back(std::move(shape));
        }
    }
    return *m_content;
}

std::optional<SVGParse_pattern::Tile>
SVGParse_pattern::tileForShape(KRVShape& shape, const QTransform& userToDisplay,
                               KRVGeneralManager& general)
{
    const std::optional<pf::BezierPath> outline = shape.bezierPathWithRatio(1.0f);
    if (!outline || outline->isEmpty())
        return std::nullopt;
    const std::optional<QRectF> bounds = shapeOutlineBounds(shape);
    const std::optional<QRectF> tile = tileRect(bounds);
    if (!tile)
        return std::nullopt;
    QTransform patternToUser;
    // A null text means that no pattern in the chain has the attribute; a text that cannot be read
    // counts as the identity.
    if (const QString text = chainAttribute(QStringLiteral("patternTransform")); !text.isNull())
        patternToUser = manager().svgTransform(text).value_or(pf::AffineTransform()).toQTransform();
    const QTransform patternToDisplay = patternToUser * userToDisplay;
    // The display is y up: seen y down, the pattern's space is turned by `turn`, scaled by
    // `scale` display points a unit, and mirrored when the determinant is negative.
    const QTransform seen = patternToDisplay * QTransform::fromScale(1, -1);
    const double determinant = seen.m11() * seen.m22() - seen.m12() * seen.m21();
    // The root of the determinant gives one scale even when the axes differ: factors of 2 and 8
    // give 4.
    const double scale = std::sqrt(std::abs(determinant));
    if (!isFiniteTransform(patternToDisplay) || !(scale > 0) || !std::isfinite(scale))
        return std::nullopt;
    const double turn = std::atan2(seen.m12(), seen.m11());
    const double rows = determinant < 0 ? -1 : 1;

    // The drawing anchors the tile at the top-left corner of the outline's control points
    // in the display; the tile shows the pattern's space from there.
    const QRectF anchorBox = userToDisplay.map(outline->toQPainterPath()).controlPointRect();
    bool invertible = false;
    const QTransform displayToPattern = patternToDisplay.inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    // With y up, the visual top is the largest y, which QRectF calls bottom().
    const QPointF anchor = displayToPattern.map(QPointF(anchorBox.left(), anchorBox.bottom()));

    // Pixels a pattern unit: two a display point, fewer for a large tile.
    const double w = tile->width(), h = tile->height();
    // A 100 by 50 tile at scale 3 gets 6 pixels a unit, so 600 by 300. A 2000 by 2000 tile at
    // scale 1 would need 4000 by 4000, so the second term limits it to 0.512 a unit, 1024 by 1024.
    const double perUnit =
        std::min(scale * tilePixelsPerPoint, std::sqrt(maximumTilePixels / (w * h)));
    const double pixelsWide = std::max(1.0, std::round(w * perUnit));
    const double pixelsHigh = std::max(1.0, std::round(h * perUnit));
    // Raising a very thin tile's short side to one pixel can push the product far past the budget,
    // hence this second limit. Written as a negated comparison, it also refuses NaN before the
    // sizes are converted to int.
    if (!std::isfinite(anchor.x()) || !std::isfinite(anchor.y()) ||
        !(pixelsWide * pixelsHigh <= 4 * maximumTilePixels))
        return std::nullopt;
    const QTransform content = contentTransform(*tile, bounds);
    // The offset is how far into its cell the anchor lies. For a tile at x = 10 with width 40 and
    // an anchor at 95, it is 5, so the cell begins at 90.
    const QPointF offset(wrapped(anchor.x() - tile->x(), w), wrapped(anchor.y() - tile->y(), h));
    // Anything that changes the pixels must be part of this key, or a shape would receive
    // another's image. The turn is left out because it is applied to the finished image.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                            .arg(pixelsWide)
                            .arg(pixelsHigh)
                            .arg(w, 0, 'g', 9)
                            .arg(h, 0, 'g', 9)
                            .arg(offset.x(), 0, 'g', 9)
                            .arg(offset.y(), 0, 'g', 9)
                            .arg(rows)
                            .arg(content.m11(), 0, 'g', 9)
                            .arg(content.m22(), 0, 'g', 9)
                            .arg(content.dx(), 0, 'g', 9)
                            .arg(content.dy(), 0, 'g', 9);
    Tile made;
    // Display points per pixel, computed from the rounded width so that a whole tile keeps its
    // size: scale 3, width 100 and 600 pixels give 0.5.
    made.scale = scale * w / pixelsWide;
    // The turn was measured with y down, where positive is clockwise; the sign changes for the
    // display's y up.
    made.rotation = -turn * KRVDegreesPerRadian;
    // Only the image is reused, while scale and rotation stay those of the present shape. A hit
    // costs nothing from the pixel allowance.
    if (const auto known = m_tiles.constFind(key); known != m_tiles.constEnd()) {
        made.image = known->image;
        return made;
    }
    // The flag is tested first, so a nested request is refused without using up allowance.
    if (m_makingTile || !manager().takeTilePixels(pixelsWide * pixelsHigh))
        return std::nullopt;
    // Must be set before contentShapes runs, since making a content shape may ask this same
    // pattern for a fill. The rollback clears it on every way out.
    const QScopedValueRollback<bool> making(m_makingTile, true);
    const std::vector<std::shared_ptr<KRVShape>>& shapes = contentShapes(general);

    QImage image(int(pixelsWide), int(pixelsHigh), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is shared with the result and the
        // cache.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Pattern space to pixels: the anchor at the image's corner, rows downwards along
        // the pattern's y (upwards when the page mirrors it).
        const QTransform toPixels = QTransform::fromTranslate(-anchor.x(), -anchor.y()) *
                                    QTransform::fromScale(pixelsWide / w, rows * pixelsHigh / h) *
                                    QTransform::fromTranslate(0, rows < 0 ? pixelsHigh : 0);
        const KRVDrawingOptions options = KRVDrawingOptions::make(&general, nullptr);
        const QTransform fromMillimetres = QTransform::fromScale(
            1 / SVGParse_value::millimetresPerPoint, 1 / SVGParse_value::millimetresPerPoint);
        // Every tile of the lattice that reaches into the image, each clipped to itself.
        const QPointF corner = anchor - offset;
        for (int j = -1; j <= 1; ++j) {
            for (int i = -1; i <= 1; ++i) {
                const QRectF cell(corner + QPointF(i * w, j * h), tile->size());
                painter.save();
                // The clip is taken in the transform current when it is set, so pattern space must
                // be active here. The content's transform that follows leaves the clip in place.
                painter.setTransform(toPixels);
                painter.setClipRect(cell);
                // Applied from left to right: millimetres back to user units, content into the
                // tile, tile to its cell, then pixels.
                painter.setTransform(fromMillimetres * content *
                                     QTransform::fromTranslate(cell.x(), cell.y()) * toPixels);
                {
                    pf::GraphicsContext::Scope scope(painter, false);
                    for (const std::shared_ptr<KRVShape>& piece : shapes)
                        piece->drawInView(options, 1.0f);
                }
                painter.restore();
            }
        }
    }
    made.image = image;
    m_tiles.insert(key, made);
    return made;
}

KRVFill SVGParse_pattern::paintServerFillInShape(KRVShape& shape, const SVGParse_graphic& element,
                                                 KRVGeneralManager& general)
{
    // The element's user space goes to the page first and then to the display. Without a tile or
    // an image, the result is an empty fill.
    const std::optional<Tile> tile = tileForShape(
        shape, element.transformToPage(general) * pageToDisplayWithGeneral(general), general);
    if (!tile || tile->image.isNull())
        return {};
    return imageFill(tile->image, tile->scale, tile->rotation);
}

// Also used for radial gradients that have to be drawn as images. The list of colour values stays
// empty because the image carries the colours.
std::shared_ptr<KRVGradient> SVGParse_pattern::imageFill(const QImage& image, double scale,
                                                         double rotation)
{
    auto gradient = KRVGradient::make();
    gradient->setManager(&KRVAppDelegate::sharedAppDelegate().gradientManager());
    gradient->setValues({});
    gradient->setIsDetail(true);
    gradient->setGradientType(KRVGradient::Pattern);
    gradient->setPatternImage(image);
    gradient->setPatternScale(scale);
    gradient->setPatternRotation(rotation);
    gradient->setPatternAlpha(1);
    return gradient;
}
