#pragma once

#include "../core/CommandTestSupport.h"
#include "platform/UndoManager.h"

#include <QStringList>

#include <memory>
#include <vector>

// Three shapes on each of the first two layers, added with no undo: "lower" on the view
// document's layer, "upper" on the first of the further layers.
struct LayeredShapesDocument : commandtest::ViewDocument {
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;
    std::vector<std::shared_ptr<KRVLayerItem>> more;
    ShapeList lower, upper;

    explicit LayeredShapesDocument(const QStringList& furtherLayers)
        : more(addLayers(furtherLayers))
    {
        for (int i = 0; i < 3; ++i) {
            lower.push_back(RectShape::make({{10.0 * i, 0, 0}, {5, 5}}, layers[0]));
            upper.push_back(RectShape::make({{10.0 * i, 10, 0}, {5, 5}}, more[0]));
        }
        for (const ShapeList* list : {&lower, &upper})
            for (const auto& shape : *list)
                shape->setSectionItem(section);
        section->addShapes(lower);
        section->addShapes(upper);
        undo().removeAllActions();
    }
    ShapeList onLayer(const std::shared_ptr<KRVLayerItem>& layer) const
    {
        const ShapeList* shapes = section->shapeManager()->shapesAtLayerItem(layer.get());
        return shapes ? *shapes : ShapeList();
    }
};
