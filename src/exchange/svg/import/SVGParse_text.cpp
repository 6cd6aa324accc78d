#include "exchange/svg/import/SVGParse_text.h"

#include "exchange/svg/import/SVGParse_tspan.h"

SVGParse_text::~SVGParse_text() = default;

void SVGParse_text::getCharacters(const QString& text, const SVGParseInfo&, KRVGeneralManager&)
{
    m_chars = m_chars.isNull() ? text : m_chars + text;
}

void SVGParse_text::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    if (auto* span = dynamic_cast<SVGParse_tspan*>(child))
        m_tspans.push_back(span);
    SVGParse::removeSubElement(child, general);
}
