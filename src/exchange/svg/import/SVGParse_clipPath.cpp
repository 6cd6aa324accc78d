/*
 * Gathers the children of a clip path or mask as they end, and later builds one shape from them
 * for an element that names it. The bounds of that element's shape are held in m_bounds during the
 * making, since content and region may be fractions of them. The content gets the element's own
 * transform, then the fit to the bounds, and for a mask the cut to its region.
 */
#include "exchange/svg/import/SVGParse_clipPath.h"

#include "resources/KRVGeneralManager.h"
#include "shapes/KRVGroup.h"

#include <QScopedValueRollback>

SVGParse_clipPath::~SVGParse_clipPath() = default;

void SVGParse_clipPath::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    // Every child is kept, graphic or not; the sorting out happens when the shape is made.
    m_elements.push_back(child);
    SVGParse::removeSubElement(child, general);
}

std::shared_ptr<KRVShape>
SVGParse_clipPath::shapeForBoundsWithGeneral(const std::optional<QRectF>& bounds,
                                             KRVGeneralManager& general)
{
    // createShapeWithGeneral reads the bounds from the member. The earlier value comes back on
    // every way out, so a nested call can't leave its bounds behind.
    const QScopedValueRollback<std::optional<QRectF>> target(m_bounds, bounds);
    return shapeWithGeneral(general);
}

std::optional<QRectF> SVGParse_clipPath::maskRegion(const std::optional<QRectF>& bounds) const
{
    // Any value but "userSpaceOnUse", a missing one included, means bounding box units; the
    // content units below default the other way.
    const bool boundingBox = attributeDic().value(QStringLiteral("maskUnits")).trimmed() !=
                             QLatin1StringView("userSpaceOnUse");
    if (boundingBox && !bounds)
        return std::nullopt;
    const auto length = [&](const char* name, const char* fallback, bool alongX) {
        const QString text = attributeDic().value(QString::fromLatin1(name));
        const double value = lengthInUnits(text.isNull() ? QString::fromLatin1(fallback) : text,
                                           boundingBox, alongX);
        return boundingBox ? value * (alongX ? bounds->width() : bounds->height()) : value;
    };
    // With the defaults, bounds of 200 × 100 at (50, 20) give (-20, -10) and 240 × 120, moved
    // below to (30, 10).
    QRectF region(length("x", "-10%", true), length("y", "-10%", false),
                  length("width", "120%", true), length("height", "120%", false));
    if (boundingBox)
        region.translate(bounds->topLeft());
    return hasFiniteArea(region) ? std::optional<QRectF>(region) : std::nullopt;
}

std::shared_ptr<KRVShape> SVGParse_clipPath::createShapeWithGeneral(KRVGeneralManager& general)
{
    const QString units =
        attributeDic()
            .value(isMask() ? QStringLiteral("maskContentUnits") : QStringLiteral("clipPathUnits"))
            .trimmed();
    const bool boundingBox = units == QLatin1StringView("objectBoundingBox");
    if (boundingBox && !m_bounds)
        return nullptr;
    std::optional<QRectF> region;
    if (isMask()) {
        region = maskRegion(m_bounds);
        if (!region)
            return nullptr;
    }
    std::vector<std::shared_ptr<KRVShape>> shapes;
    // The cast relies on isGraphic() being true only for classes derived from SVGParse_graphic.
    for (SVGParse* element : m_elements) {
        if (!element->isGraphic())
            continue;
        if (std::shared_ptr<KRVShape> shape =
                static_cast<SVGParse_graphic*>(element)->shapeWithGeneral(general))
            shapes.push_back(std::move(shape));
    }
    if (shapes.empty())
        return nullptr;
    std::shared_ptr<KRVShape> content;
    // A lone child keeps its own attributes; the clip path's or mask's are set only on a group.
    if (shapes.size() == 1) {
        content = shapes.front();
    } else {
        auto group = createShapeOfClass<KRVGroup>(general);
        for (const std::shared_ptr<KRVShape>& shape : shapes)
            group->addChild(shape);
        group->setAttributesFromSVGGraphic(*this, general);
        content = std::move(group);
    }
    // The element's own transform acts in the units of its content, before the bounds.
    applyOwnTransform(*content, general);
    if (boundingBox) {
        pf::AffineTransform toBounds;
        toBounds.translateXBy(m_bounds->x(), m_bounds->y());
        toBounds.scaleXBy(m_bounds->width(), m_bounds->height());
        // Holds off undo registration until the end of this block, as the fit to the bounds is
        // part of making the shape.
        const pf::UndoRegistrationPause pause(general.undoManager());
        content->transformate(toBounds, KRVTransformModeGeneral);
    }
    // The real bounds are remade after the transforms, before the shape is cut or handed out.
    content->makeRealBounds();
    if (!isMask()) {
        // A clip path draws nothing of its own: a clip group strokes its last member's
        // outline in that member's stroke.
        content->setStrokeColor(std::nullopt);
        return content;
    }
    // Outside its region a mask is empty.
    return region ? clippedToRect(std::move(content), *region, general) : content;
}
