#pragma once

#include "../../commands/core/CommandTestSupport.h"

#include "curves/KRVVertexes.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVPolygon.h"

#include <memory>
#include <vector>

namespace booleancommandtest {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

inline std::shared_ptr<KRVPolygon> polygonShape(const std::vector<KRVPoint>& points,
                                                bool closed = true)
{
    auto list = std::make_shared<KRVVertexes>();
    list->vertexes() = points;
    list->setIsPathClosed(closed);
    auto shape = std::make_shared<KRVPolygon>();
    shape->setOutLine(list);
    return shape;
}

inline std::shared_ptr<KRVPolygon> squareShape(double x0, double y0, double x1, double y1)
{
    return polygonShape({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
}

// The shapes go into the document's section on its layer.
inline void placeOnLayer(commandtest::ViewDocument& doc, const ShapeList& shapes)
{
    for (const auto& shape : shapes) {
        shape->setLayerItem(doc.layers[0]);
        shape->setSectionItem(doc.section);
        shape->makeRealBounds();
    }
    doc.section->addShapes(shapes);
}

inline ShapeList shapesOnLayer(const commandtest::ViewDocument& doc)
{
    const ShapeList* shapes = doc.section->shapeManager()->shapesAtLayerItem(doc.layers[0].get());
    return shapes ? *shapes : ShapeList();
}

} // namespace booleancommandtest
