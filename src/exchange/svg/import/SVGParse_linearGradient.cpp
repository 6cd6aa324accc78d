/*
 * Collects a gradient's stops as its child elements are handed over, and makes a new KRVGradient
 * for each fill asked of it. A fill request leads to linearGradientInShape, which looks up
 * attributes and stops along the gradients linked by reference. It then takes the end points from
 * gradient space to user space and on to the page. Links are looked up at that time and not on
 * construction, so a gradient may name one that is registered after it.
 */
#include "exchange/svg/import/SVGParse_linearGradient.h"

#include "app/KRVAppDelegate.h"
#include "exchange/svg/import/SVGParse_stop.h"
#include "exchange/svg/import/SVGParse_svg.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "geometry/KRVTolerances.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "shapes/KRVShape.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

SVGParse_linearGradient::SVGParse_linearGradient(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse(parent, info)
{
    if (!svgID().isEmpty())
        manager().setSvgGradient(this, svgID());
}

SVGParse_linearGradient::~SVGParse_linearGradient() = default;

void SVGParse_linearGradient::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    // The colour and offset are copied before the base class takes the child over, so the list
    // does not depend on the stop element afterwards.
    if (const auto* stop = dynamic_cast<const SVGParse_stop*>(child))
        m_stops.push_back({stop->color(), stop->offset()});
    SVGParse::removeSubElement(child, general);
}

KRVFill SVGParse_linearGradient::paintServerFillInShape(KRVShape& shape, const SVGParse_graphic&,
                                                        KRVGeneralManager& general)
{
    return linearGradientInShape(shape, general);
}

std::vector<const SVGParse_linearGradient*> SVGParse_linearGradient::chain() const
{
    // The list starts with this gradient, so it is never empty. The walk ends at a missing
    // reference, an unknown id, a target that is no gradient, or one already listed: a naming b
    // and b naming a gives a, b.
    std::vector<const SVGParse_linearGradient*> gradients{this};
    for (const SVGParse_linearGradient* at = this; !at->xlink_href().isEmpty();) {
        const auto* next = dynamic_cast<const SVGParse_linearGradient*>(
            manager().svgGradientWithKey(at->xlink_href()));
        if (!next || std::find(gradients.cbegin(), gradients.cend(), next) != gradients.cend())
            break;
        gradients.push_back(next);
        at = next;
    }
    return gradients;
}

QString SVGParse_linearGradient::chainAttribute(const QString& name) const
{
    // The nearest gradient wins: when this one lacks "x2" and the one it names has "50%", the
    // answer is "50%". An attribute that is present ends the search even if its text is empty.
    for (const SVGParse_linearGradient* gradient : chain()) {
        const auto value = gradient->info().attributes.constFind(name);
        if (value != gradient->info().attributes.constEnd())
            return *value;
    }
    return {};
}

std::vector<SVGParse_linearGradient::Stop> SVGParse_linearGradient::stops() const
{
    // Stops come from one gradient as a set and are not merged along the chain. The order is
    // corrected in this copy, leaving the stored stops as read: 0.2, 0.6, 0.4 becomes 0.2, 0.6,
    // 0.6.
    std::vector<Stop> stops;
    for (const SVGParse_linearGradient* gradient : chain()) {
        if (!gradient->m_stops.empty()) {
            stops = gradient->m_stops;
            break;
        }
    }
    // A stop before the one ahead of it stands at that one's offset.
    for (std::size_t i = 1; i < stops.size(); ++i)
        stops[i].location = std::max(stops[i].location, stops[i - 1].location);
    return stops;
}

bool SVGParse_linearGradient::isObjectBoundingBox() const
{
    // A missing or unknown value also counts as bounding box units, because only the exact word
    // for user space is tested.
    return chainAttribute(QStringLiteral("gradientUnits")).trimmed() !=
           QLatin1StringView("userSpaceOnUse");
}

pf::AffineTransform SVGParse_linearGradient::gradientTransform() const
{
    const QString text = chainAttribute(QStringLiteral("gradientTransform"));
    if (text.isNull())
        return {};
    // Text that gives no transform is treated like a missing attribute.
    return manager().svgTransform(text).value_or(pf::AffineTransform());
}

double SVGParse_linearGradient::coordinate(const QString& name, double fallback, bool alongX) const
{
    const QString text = chainAttribute(name);
    // With the fallback 1 along x and a viewport 400 wide, a missing attribute gives 1 in bounding
    // box units and 400 in user space.
    if (text.isNull()) {
        // A default fraction is a fraction of the viewport's side in user space.
        const QSizeF viewport = nearestViewportSize();
        return isObjectBoundingBox() ? fallback
                                     : fallback * (alongX ? viewport.width() : viewport.height());
    }
    return lengthInUnits(text, isObjectBoundingBox(), alongX);
}

std::shared_ptr<KRVGradient> SVGParse_linearGradient::newGradient() const
{
    auto gradient = KRVGradient::make();
    gradient->setManager(&KRVAppDelegate::sharedAppDelegate().gradientManager());
    KRVGradient::Values values;
    for (const Stop& stop : stops()) {
        std::shared_ptr<KRVGradientValue> value =
            KRVGradientValue::gradientWithColor(stop.color, stop.location);
        value->setOGradient(gradient);
        values.append(std::move(value));
    }
    gradient->setValues(std::move(values));
    gradient->setIsDetail(false);
    // The type comes from a virtual method, so a derived gradient can use this same code and still
    // get its own type.
    gradient->setGradientType(type());
    return gradient;
}

pf::AffineTransform SVGParse_linearGradient::pageTransform(KRVGeneralManager& general) const
{
    SVGParse_svg* root = rootSvg();
    return root ? root->transformWithGeneral(general) : pf::AffineTransform();
}

QTransform SVGParse_linearGradient::userTransform(const std::optional<QRectF>& bounds) const
{
    QTransform transform = gradientTransform().toQTransform();
    if (isObjectBoundingBox()) {
        const QRectF box = bounds.value_or(QRectF(0, 0, 1, 1));
        // QTransform applies the left factor first, so the gradient transform works in the unit
        // square before the box stretches it. For a box at (10, 20) of 100 by 50, the point (1, 0)
        // goes to (110, 20).
        transform *= QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
    }
    return transform;
}

std::shared_ptr<KRVGradient>
SVGParse_linearGradient::linearGradientInShape(KRVShape& shape, KRVGeneralManager& general) const
{
    std::shared_ptr<KRVGradient> gradient = newGradient();
    // The shape's bounds count as user space here, since the page transform follows them. The
    // shape must therefore not be in page coordinates yet.
    const QTransform toUser = userTransform(shapeOutlineBounds(shape));
    const pf::AffineTransform page = pageTransform(general);
    // The defaults run from (0, 0) to (1, 0), which is left to right along the top edge of the
    // bounds.
    const QPointF start = page.transformPoint(toUser.map(QPointF(
        coordinate(QStringLiteral("x1"), 0, true), coordinate(QStringLiteral("y1"), 0, false))));
    const QPointF end = page.transformPoint(toUser.map(QPointF(
        coordinate(QStringLiteral("x2"), 1, true), coordinate(QStringLiteral("y2"), 0, false))));
    gradient->setSPoint({start.x(), start.y()});
    gradient->setEPoint({end.x(), end.y()});
    const QPointF d = end - start;
    // A vector of no length, or with a coordinate that is not finite, has no direction, so the new
    // gradient keeps the angle it was made with.
    if (std::isfinite(d.x()) && std::isfinite(d.y()) && (d.x() != 0 || d.y() != 0)) {
        double degrees = std::atan2(d.y(), d.x()) * KRVDegreesPerRadian;
        // atan2 answers from -180 to 180 degrees, and the stored angle runs from 0 up to but not
        // including 360: -90 becomes 270. A tiny negative angle can round to exactly 360 in the
        // addition, which the next step turns into 0.
        if (degrees < 0)
            degrees += 360;
        gradient->setLinerAngle(degrees >= 360 ? 0 : degrees);
    }
    return gradient;
}
