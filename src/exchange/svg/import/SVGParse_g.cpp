#include "exchange/svg/import/SVGParse_g.h"

SVGParse_g::~SVGParse_g() = default;

void SVGParse_g::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    if (!child->isGraphic())
        m_objects.push_back(child);
    else if (child->elementName() != QLatin1StringView("clipPath"))
        m_graphics.push_back(child);
    SVGParse::removeSubElement(child, general);
}
