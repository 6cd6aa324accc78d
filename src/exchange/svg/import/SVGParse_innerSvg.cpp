/*
 * Makes a nested drawing's shape through the viewport code it inherits.
 */
#include "exchange/svg/import/SVGParse_innerSvg.h"

SVGParse_innerSvg::~SVGParse_innerSvg() = default;

std::shared_ptr<KRVShape> SVGParse_innerSvg::createShapeWithGeneral(KRVGeneralManager& general)
{
    return shapeInViewport(general);
}
