#pragma once

#include "exchange/svg/import/SVGParse.h"

// "defs": nothing inside becomes a shape of its own. Gradients, clip paths, masks, filters
// and markers register themselves as they start; a pattern with an id is registered here.
class SVGParse_defs : public SVGParse {
public:
    using SVGParse::SVGParse;
    ~SVGParse_defs() override;

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;
};
