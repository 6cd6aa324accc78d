#pragma once

#include "exchange/svg/import/SVGParse.h"

#include <vector>

// The root "svg" element: keeps its top-level children for shape making.
class SVGParse_svg : public SVGParse {
public:
    using SVGParse::SVGParse;
    ~SVGParse_svg() override;

    // The children kept, in document order: everything but definitions, titles,
    // descriptions, style sheets, clip paths and markers, which did their work while read.
    const std::vector<SVGParse*>& svgGraphics() const { return m_svgGraphics; }

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;

private:
    std::vector<SVGParse*> m_svgGraphics;
};
