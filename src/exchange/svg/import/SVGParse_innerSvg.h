#pragma once

#include "exchange/svg/import/SVGParse_symbol.h"

// An "svg" inside the drawing: a group with a viewport of its own at its x and y, as wide
// and high as it says (else as the viewport around it), its view box fitted into it and its
// content clipped to it as a symbol's is. A use that draws it may give it another size.
class SVGParse_innerSvg : public SVGParse_symbol {
public:
    using SVGParse_symbol::SVGParse_symbol;
    ~SVGParse_innerSvg() override;

    // The content in the viewport, wherever it stands.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;
};
