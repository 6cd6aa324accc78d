/*
 * Appends each piece of character data or CDATA to one string and hands that string to the manager
 * in cleanupElement, so the rules reach the manager only once the element has ended.
 */
#include "exchange/svg/import/SVGParse_style.h"

#include "exchange/svg/import/SVGUnArchiveManager.h"

SVGParse_style::SVGParse_style(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse(parent, info), m_styleType(info.attributes.value(QStringLiteral("type")))
{
}

SVGParse_style::~SVGParse_style() = default;

void SVGParse_style::getCharacters(const QString& text, const SVGParseInfo&, KRVGeneralManager&)
{
    m_text += text;
}

void SVGParse_style::getCDATA(const QString& text, const SVGParseInfo&, KRVGeneralManager&)
{
    m_text += text;
}

void SVGParse_style::cleanupElement(const SVGParseInfo&, KRVGeneralManager&)
{
    manager().addSVGStyles(m_text);
}
