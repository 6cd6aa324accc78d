/*
 * Registers each finished pattern that has an id with the manager under that id; other children
 * are only let go.
 */
#include "exchange/svg/import/SVGParse_defs.h"

#include "exchange/svg/import/SVGUnArchiveManager.h"

SVGParse_defs::~SVGParse_defs() = default;

void SVGParse_defs::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    if (child->elementName() == QLatin1StringView("pattern") && !child->svgID().isEmpty())
        manager().setSvgGradient(child, child->svgID());
    SVGParse::removeSubElement(child, general);
}
