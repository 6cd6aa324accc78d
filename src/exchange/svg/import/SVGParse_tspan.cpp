#include "exchange/svg/import/SVGParse_tspan.h"

SVGParse_tspan::~SVGParse_tspan() = default;

void SVGParse_tspan::getCharacters(const QString& text, const SVGParseInfo&, KRVGeneralManager&)
{
    m_chars = m_chars.isNull() ? text : m_chars + text;
}
