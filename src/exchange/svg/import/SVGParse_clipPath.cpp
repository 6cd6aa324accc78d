#include "exchange/svg/import/SVGParse_clipPath.h"

#include "shapes/KRVGroup.h"

SVGParse_clipPath::~SVGParse_clipPath() = default;

void SVGParse_clipPath::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    m_elements.push_back(child);
    SVGParse::removeSubElement(child, general);
}

std::shared_ptr<KRVShape> SVGParse_clipPath::createShapeWithGeneral(KRVGeneralManager& general)
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (SVGParse* element : m_elements) {
        if (!element->isGraphic())
            continue;
        if (std::shared_ptr<KRVShape> shape =
                static_cast<SVGParse_graphic*>(element)->shapeWithGeneral(general))
            shapes.push_back(std::move(shape));
    }
    if (shapes.empty())
        return nullptr;
    std::shared_ptr<KRVShape> content;
    if (shapes.size() == 1) {
        content = shapes.front();
    } else {
        auto group = createShapeOfClass<KRVGroup>(general);
        for (const std::shared_ptr<KRVShape>& shape : shapes)
            group->addChild(shape);
        group->setAttributesFromSVGGraphic(*this, general);
        content = std::move(group);
    }
    applyOwnTransform(*content, general);
    content->makeRealBounds();
    return content;
}
