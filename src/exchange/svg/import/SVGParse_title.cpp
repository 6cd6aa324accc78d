/*
 * Stores an element's text; each delivery overwrites the one before it.
 */
#include "exchange/svg/import/SVGParse_title.h"

SVGParse_title::~SVGParse_title() = default;

void SVGParse_title::getCharacters(const QString& text, const SVGParseInfo&, KRVGeneralManager&)
{
    m_text = text;
}
