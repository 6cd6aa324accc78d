#pragma once

#include "exchange/svg/import/SVGParse_linearGradient.h"

// A "radialGradient": centre, radius and focus by SVG's defaults (the centre and radius at
// half the bounds, the focus on the centre).
class SVGParse_radialGradient : public SVGParse_linearGradient {
public:
    using SVGParse_linearGradient::SVGParse_linearGradient;
    ~SVGParse_radialGradient() override;

    unsigned long type() const override { return 1; }
    KRVFill paintServerFillInShape(KRVShape& shape, const SVGParse_graphic& element,
                                   KRVGeneralManager& general) override;

    // The radial fill: stored focus (start) and centre (end) through the page transform,
    // radii 0 and r (its transformed length), and the centre's place in the shape's bounds
    // (−1…1 on each axis, y up) as the shape shows it.
    std::shared_ptr<KRVGradient> radialGradientInShape(KRVShape& shape,
                                                       KRVGeneralManager& general) const;
};
