/*
 * Reads a filter by watching its children end: each primitive's attributes are written straight
 * into the shadow value made by the constructor, so nothing has to be gathered until the filter
 * itself ends.
 */
#include "exchange/svg/import/SVGParse_filter.h"

#include "exchange/svg/SVGColors.h"
#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "shapes/KRVShadowValue.h"

SVGParse_filter::SVGParse_filter(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse(parent, info), m_shadow(std::make_shared<KRVShadowValue>())
{
    // Without an id nothing could refer to the filter, so it is not registered.
    if (!svgID().isEmpty())
        manager().setFilter(this, svgID());
}

SVGParse_filter::~SVGParse_filter() = default;

void SVGParse_filter::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    const QMap<QString, QString>& attributes = child->info().attributes;
    const QString& name = child->elementName();
    if (name == QLatin1StringView("feGaussianBlur")) {
        m_shadow->setShadowBlurRadius(
            doubleValueExtra(attributes.value(QStringLiteral("stdDeviation"))));
    } else if (name == QLatin1StringView("feOffset")) {
        m_shadow->setShadowSize({doubleValueExtra(attributes.value(QStringLiteral("dx"))),
                                 doubleValueExtra(attributes.value(QStringLiteral("dy")))});
    } else if (name == QLatin1StringView("feFlood")) {
        const SVGColorReading color =
            colorInSVGFromString(attributes.value(QStringLiteral("flood-color")));
        // A colour that can't be read leaves the one set before.
        if (color.isColor())
            m_shadow->setShadowColor(color.color);
    } else if (name == QLatin1StringView("feComposite")) {
        m_shadow->setShadowType(0);
    }
    // The base class is told of every child, including primitives that changed nothing.
    SVGParse::removeSubElement(child, general);
}
