#include "exchange/svg/import/SVGParse_rect.h"

#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "shapes/KRVRectangle.h"

#include <algorithm>
#include <cmath>

SVGParse_rect::SVGParse_rect(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_graphic(parent, info)
{
    setSvg_unit(manager().unitFromString(attributeDic().value(QStringLiteral("x"))));
    m_x = lengthAttribute(QStringLiteral("x"));
    m_y = lengthAttribute(QStringLiteral("y"));
    m_width = lengthAttribute(QStringLiteral("width"));
    m_height = lengthAttribute(QStringLiteral("height"));
    if (hasAttribute(QStringLiteral("rx")) && lengthAttribute(QStringLiteral("rx")) >= 0)
        m_rx = lengthAttribute(QStringLiteral("rx"));
    if (hasAttribute(QStringLiteral("ry")) && lengthAttribute(QStringLiteral("ry")) >= 0)
        m_ry = lengthAttribute(QStringLiteral("ry"));
}

SVGParse_rect::~SVGParse_rect() = default;

double SVGParse_rect::rx() const
{
    return std::min(m_rx.value_or(m_ry.value_or(0.0)), std::max(m_width, 0.0) / 2);
}

double SVGParse_rect::ry() const
{
    return std::min(m_ry.value_or(m_rx.value_or(0.0)), std::max(m_height, 0.0) / 2);
}

std::shared_ptr<KRVShape> SVGParse_rect::createShapeWithGeneral(KRVGeneralManager& general)
{
    if (!(m_width > 0 && m_height > 0))
        return nullptr;
    auto shape = createShapeOfClass<KRVRectangle>(general);
    shape->setRectangle({{m_x, m_y, 0}, {m_width, m_height}});
    // Moving the rectangle onto the page leaves its corner radii as they are: they are set
    // as long as the page shows them.
    const QTransform toPage = transformToPage(general);
    shape->setRadiusOfX(rx() * std::hypot(toPage.m11(), toPage.m12()));
    shape->setRadiusOfY(ry() * std::hypot(toPage.m21(), toPage.m22()));
    // After the geometry: a gradient fill places itself in the shape's bounds.
    shape->setAttributesFromSVGGraphic(*this, general);
    return finishShape(shape, general);
}
