#pragma once

#include "exchange/svg/import/SVGParse.h"

#include <memory>

class KRVShadowValue;

// A "filter": its primitives fold into one drop shadow. A Gaussian blur gives the blur
// radius, an offset the shadow's size, a flood its colour and a composite the shadow of the
// fill; later primitives of a kind replace earlier ones, other primitives do nothing. The
// shadow is read, and given to no shape.
class SVGParse_filter : public SVGParse {
public:
    // Registers the filter under its id.
    SVGParse_filter(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_filter() override;

    const std::shared_ptr<KRVShadowValue>& shadow() const { return m_shadow; }
    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;

private:
    std::shared_ptr<KRVShadowValue> m_shadow;
};
