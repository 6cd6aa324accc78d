/*
 * Forwards each call to one of two services that the manager creates in its constructor and keeps
 * until it is destroyed: lengths, units and rects go to m_value, transforms to m_transform.
 * Nothing is converted or checked here, so results and failure values are those of the services.
 */
#include "exchange/svg/SVGManager.h"

SVGManager::SVGManager()
    : m_value(std::make_unique<SVGParse_value>()),
      m_transform(std::make_unique<SVGParse_transform>())
{
}

SVGManager::~SVGManager() = default;

double SVGManager::svgValue(QStringView text) const
{
    return m_value->svgValueFromString(text);
}

std::optional<QString> SVGManager::svgStringValue(double value, QStringView unit) const
{
    return m_value->svgStringFromValue(value, unit);
}

NSRect SVGManager::svgRect(NSRect rect, QStringView unit) const
{
    return m_value->svgRectFromRect(rect, unit);
}

QString SVGManager::unitFromString(QStringView text) const
{
    return m_value->svgUnitFromString(text);
}

double SVGManager::ratioForUnit(QStringView unit) const
{
    return m_value->svgRatioForUnitString(unit);
}

std::optional<pf::AffineTransform> SVGManager::svgTransform(QStringView text) const
{
    return m_transform->svgTransformFromString(text);
}

QString SVGManager::svgStringOfTransform(const std::optional<pf::AffineTransform>& transform) const
{
    return m_transform->svgStringFromTransform(transform);
}
