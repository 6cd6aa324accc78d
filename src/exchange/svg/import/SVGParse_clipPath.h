#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

#include <vector>

// A "clipPath" or a "mask": its content becomes one shape, made anew for every element that
// names it, which puts it last into a group clipped or masked by it.
class SVGParse_clipPath : public SVGParse_graphic {
public:
    using SVGParse_graphic::SVGParse_graphic;
    ~SVGParse_clipPath() override;

    const std::vector<SVGParse*>& elements() const { return m_elements; }
    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;
    // The one child's shape, or a group of the children's shapes with the element's
    // attributes; either with the element's own transform. None without a child that makes
    // a shape; children that are no graphics are passed over.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    std::vector<SVGParse*> m_elements;
};
