#include "exchange/svg/import/SVGParse_svg.h"

SVGParse_svg::~SVGParse_svg() = default;

void SVGParse_svg::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    static const QStringList dropped{"defs", "title", "desc", "style", "clipPath", "marker"};
    if (!dropped.contains(child->elementName()))
        m_svgGraphics.push_back(child);
    SVGParse::removeSubElement(child, general);
}
