#pragma once

// The document the view benchmarks work on: one A1 sheet at 1:100 (84,100 × 59,400 mm of
// section) with eight layers and 100,000 shapes, most of them the size of rooms, walls and
// fittings, some long thin lines and some points, spread over the sheet. Built once per
// program, from a fixed seed. The shapes are RectShape (bounds and an outline) unless the
// benchmark gives a maker of its own, as the snapping one does for shapes that snap.

#include "resources/SectionFixtures.h"

#include <functional>
#include <random>
#include <vector>

namespace viewbench {

inline constexpr int sceneShapeCount = 100000;
inline constexpr double sceneScale = 100;
inline constexpr KRVRect sceneSheet{{0, 0, 0}, {841 * sceneScale, 594 * sceneScale}};

using SceneShapeMaker = std::function<std::shared_ptr<KRVShape>(
    KRVRect bounds, const std::shared_ptr<KRVLayerItem>& layer)>;

struct ViewStoreScene : SectionDocument {
    std::vector<std::shared_ptr<KRVLayerItem>> layers;
    std::vector<std::shared_ptr<KRVShape>> shapes;

    // The count of shapes may be other than sceneShapeCount for benchmarks that measure how
    // a time grows with the document; the shapes are the first of the same sequence.
    explicit ViewStoreScene(const SceneShapeMaker& makeShape = {}, int shapeCount = sceneShapeCount)
    {
        // The scale first: the store sizes the cells of a layer's index by it.
        section->setRatio_x(float(sceneScale));
        section->setRatio_y(float(sceneScale));
        // Shapes are drawn through the display transform, which follows the scale only
        // when it is made again, as the scale settings of the program do.
        section->setTransform();
        layers =
            addLayers({"walls", "doors", "windows", "fittings", "grid", "text", "dims", "hatch"});
        std::mt19937 random(8122130);
        std::uniform_real_distribution<double> x(0, sceneSheet.size.width);
        std::uniform_real_distribution<double> y(0, sceneSheet.size.height);
        std::uniform_real_distribution<double> logSize(std::log(50.0), std::log(5000.0));
        std::uniform_int_distribution<int> kind(0, 19);
        std::uniform_int_distribution<std::size_t> layer(0, layers.size() - 1);
        const pf::UndoRegistrationPause pause(&undo());
        shapes.reserve(std::size_t(shapeCount));
        for (int i = 0; i < shapeCount; ++i) {
            KRVRect bounds{{x(random), y(random), 0}, {0, 0}};
            switch (kind(random)) {
            case 0: // a long line along x or y
                (i % 2 ? bounds.size.width : bounds.size.height) = 20 * std::exp(logSize(random));
                break;
            case 1: // a point
                break;
            default:
                bounds.size = {std::exp(logSize(random)), std::exp(logSize(random))};
                break;
            }
            std::shared_ptr<KRVShape> shape = makeShape
                                                  ? makeShape(bounds, layers[layer(random)])
                                                  : RectShape::make(bounds, layers[layer(random)]);
            shape->setSectionItem(section);
            section->shapeManager()->addShape(shape);
            shapes.push_back(std::move(shape));
        }
    }
};

} // namespace viewbench
