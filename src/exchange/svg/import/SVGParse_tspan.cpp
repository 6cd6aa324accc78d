/*
 * Reads a span's place once, at construction, then gathers its characters as they are delivered.
 */
#include "exchange/svg/import/SVGParse_tspan.h"

#include "exchange/svg/import/SVGTextRuns.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"

SVGParse_tspan::SVGParse_tspan(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_graphic(parent, info)
{
    setSvg_unit(manager().unitFromString(attributeDic().value(QStringLiteral("x"))));
    m_x = svgFirstLength(*this, QStringLiteral("x"));
    m_y = svgFirstLength(*this, QStringLiteral("y"));
    // A missing offset becomes 0, while a missing x or y stays distinct from 0.
    m_dx = svgFirstLength(*this, QStringLiteral("dx")).value_or(0.0);
    m_dy = svgFirstLength(*this, QStringLiteral("dy")).value_or(0.0);
}

SVGParse_tspan::~SVGParse_tspan() = default;

void SVGParse_tspan::getCharacters(const QString& text, const SVGParseInfo&, KRVGeneralManager&)
{
    // Later pieces are appended, so no delivery is lost.
    m_chars = m_chars.isNull() ? text : m_chars + text;
}
