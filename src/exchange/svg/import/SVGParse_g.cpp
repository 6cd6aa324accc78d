/*
 * Sorts a group's children as they end and later joins their shapes into one group shape. A child
 * that is itself a group goes through the same steps, so nesting is handled by recursion.
 */
#include "exchange/svg/import/SVGParse_g.h"

#include "shapes/KRVGroup.h"

SVGParse_g::~SVGParse_g() = default;

void SVGParse_g::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    // A clip path is graphic but skipped by the second test, so it lands in neither list.
    if (!child->isGraphic())
        m_objects.push_back(child);
    else if (child->elementName() != QLatin1StringView("clipPath"))
        m_graphics.push_back(child);
    SVGParse::removeSubElement(child, general);
}

std::vector<std::shared_ptr<KRVShape>>
SVGParse_g::childShapesWithGeneral(KRVGeneralManager& general)
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (SVGParse* child : renderedGraphics()) {
        // The cast needs graphic elements, which m_graphics guarantees; an override of
        // renderedGraphics has to keep to that.
        if (std::shared_ptr<KRVShape> shape =
                static_cast<SVGParse_graphic*>(child)->shapeWithGeneral(general))
            shapes.push_back(std::move(shape));
    }
    return shapes;
}

std::shared_ptr<KRVGroup> SVGParse_g::groupOfChildShapesWithGeneral(KRVGeneralManager& general)
{
    const std::vector<std::shared_ptr<KRVShape>> children = childShapesWithGeneral(general);
    if (children.empty())
        return nullptr;
    auto group = createShapeOfClass<KRVGroup>(general);
    for (const std::shared_ptr<KRVShape>& child : children)
        group->addChild(child);
    return group;
}

std::shared_ptr<KRVShape> SVGParse_g::createShapeWithGeneral(KRVGeneralManager& general)
{
    const std::shared_ptr<KRVGroup> group = groupOfChildShapesWithGeneral(general);
    if (!group)
        return nullptr;
    group->setAttributesFromSVGGraphic(*this, general);
    // The bounds are made before finishShape, which measures the shape when it clips.
    group->makeRealBounds();
    return finishShape(group, general);
}
