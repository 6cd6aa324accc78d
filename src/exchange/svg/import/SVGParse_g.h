#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

#include <vector>

// A group ("g", and "switch" and "use", which are groups too): keeps its children.
class SVGParse_g : public SVGParse_graphic {
public:
    using SVGParse_graphic::SVGParse_graphic;
    ~SVGParse_g() override;

    // The graphic children in document order (clip paths left out: they are found by id).
    const std::vector<SVGParse*>& graphics() const { return m_graphics; }
    // The other children: titles, descriptions, style sheets, definitions.
    const std::vector<SVGParse*>& objects() const { return m_objects; }

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;

private:
    std::vector<SVGParse*> m_graphics;
    std::vector<SVGParse*> m_objects;
};
