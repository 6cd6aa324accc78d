#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

#include <vector>

class KRVGroup;

// A group ("g", and "use", which is a group too): keeps its children and becomes one group
// shape of theirs.
class SVGParse_g : public SVGParse_graphic {
public:
    using SVGParse_graphic::SVGParse_graphic;
    ~SVGParse_g() override;

    // The graphic children in document order (clip paths left out: they are found by id).
    const std::vector<SVGParse*>& graphics() const { return m_graphics; }
    // The other children: titles, descriptions, style sheets, definitions.
    const std::vector<SVGParse*>& objects() const { return m_objects; }
    // The children that are drawn: all of them for a group.
    virtual std::vector<SVGParse*> renderedGraphics() const { return m_graphics; }
    // The shapes of the drawn children, in order, each with its own transform applied.
    std::vector<std::shared_ptr<KRVShape>> childShapesWithGeneral(KRVGeneralManager& general);
    // A new group of those shapes; none when no child makes one.
    std::shared_ptr<KRVGroup> groupOfChildShapesWithGeneral(KRVGeneralManager& general);

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;
    // A group of the children's shapes with the element's attributes, then, as every shape
    // ends, clipped, masked and moved by the element's own transform (finishShape). None
    // when no child makes a shape.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    std::vector<SVGParse*> m_graphics;
    std::vector<SVGParse*> m_objects;
};
