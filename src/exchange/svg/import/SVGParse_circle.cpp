/*
 * Reads the centre and radii of a circle or ellipse when the element is made, and builds the shape
 * from them only when asked.
 */
#include "exchange/svg/import/SVGParse_circle.h"

#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "shapes/KRVCircle.h"

SVGParse_circle::SVGParse_circle(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_graphic(parent, info)
{
    // The unit comes from "cx" alone, whatever the other lengths carry.
    setSvg_unit(manager().unitFromString(attributeDic().value(QStringLiteral("cx"))));
    m_cx = lengthAttribute(QStringLiteral("cx"));
    m_cy = lengthAttribute(QStringLiteral("cy"));
    if (elementName() == QLatin1StringView("ellipse")) {
        m_rx = lengthAttribute(QStringLiteral("rx"));
        m_ry = lengthAttribute(QStringLiteral("ry"));
    } else {
        m_rx = m_ry = lengthAttribute(QStringLiteral("r"));
    }
}

SVGParse_circle::~SVGParse_circle() = default;

std::shared_ptr<KRVShape> SVGParse_circle::createShapeWithGeneral(KRVGeneralManager& general)
{
    // Written as a negated test so that a NaN radius is turned away too.
    if (!(m_rx > 0 && m_ry > 0))
        return nullptr;
    auto shape = createShapeOfClass<KRVCircle>(general);
    // Centre (50, 40) with radii 30 and 20 gives a box at (20, 20), 60 wide and 40 high.
    shape->setRectangle({{m_cx - m_rx, m_cy - m_ry, 0}, {2 * m_rx, 2 * m_ry}});
    // After the geometry: a gradient fill places itself in the shape's bounds.
    shape->setAttributesFromSVGGraphic(*this, general);
    return finishShape(shape, general);
}
