// The inspector panel's update for 100,000 selected shapes (ms): all alike, so that each of
// its six mixed-value tests walks the whole selection, and with a first shape that differs
// from the rest in every attribute shown, so that each test stops at the second shape; and
// the six walks alone, without the controls.
#include "support/BenchDocument.h"

#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_InspectorUpdate {

constexpr int selectedShapeCount = 100000;

// A document from the new-document template, its sheet shown, followed by the inspector, with
// 100,000 selected rectangles on one layer; with firstDiffers the first is a circle on another
// layer with its own dash, line width, hatch and line style.
struct InspectedSelection : benchsupport::BenchDocument {
    KRVInspectorPanelController& inspector =
        KRVInspectorPanelController::sharedInspectorPanelController();
    std::vector<std::shared_ptr<KRVShape>> shapes;

    explicit InspectedSelection(bool firstDiffers)
    {
        const auto layers = document->generalManager()->layerManager();
        const auto other = KRVLayerItem::makeWithName(QStringLiteral("other"), layers);
        layers->addLayerItem(other);
        const pf::UndoRegistrationPause pause(document->undoManager());
        for (int i = 0; i < selectedShapeCount; ++i) {
            std::shared_ptr<KRVShape> shape;
            if (firstDiffers && i == 0)
                shape = std::make_shared<KRVCircle>();
            else
                shape = std::make_shared<KRVRectangle>();
            auto* rectangle = static_cast<KRVRectangle*>(shape.get());
            rectangle->setRectangle({{double(i % 300) * 4, double(i / 300) * 4, 0}, {3, 3}});
            shape->setSectionItem(section);
            shape->setLayerItem(firstDiffers && i == 0 ? other : layers->layerItemAtIndex(0));
            if (firstDiffers && i == 0) {
                shape->setDashItem(std::make_shared<KRVDashItem>());
                shape->setLineWidthItem(std::make_shared<KRVLineWidthItem>());
                shape->setHatchItem(KRVHatchItem::make());
                shape->setLineCapStyle(1);
            }
            shape->makeRealBounds();
            shapes.push_back(shape);
        }
        section->addShapes(shapes);
        inspector.window();
        inspector.setDocument(document);
        inspector.view()->selectManager()->replaceSelectedShapes(shapes);
    }
    ~InspectedSelection() { inspector.setDocument(nullptr); }
};

void BM_InspectorUpdate(benchmark::State& state)
{
    InspectedSelection selection(state.range(0) != 0);
    for (auto _ : state)
        selection.inspector.updateUI();
    state.SetItemsProcessed(state.iterations() * selectedShapeCount);
    state.SetLabel(state.range(0) ? "first shape differs" : "all alike");
}
BENCHMARK(BM_InspectorUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InspectorMixedValueWalks(benchmark::State& state)
{
    InspectedSelection selection(false);
    using Inspector = KRVInspectorPanelController;
    for (auto _ : state) {
        const auto& shapes = selection.shapes;
        benchmark::DoNotOptimize(Inspector::hasDiffAboutClassInShapes(shapes) ||
                                 Inspector::hasDiffAboutLayerItemInShapes(shapes) ||
                                 Inspector::hasDiffAboutDashItemInShapes(shapes) ||
                                 Inspector::hasDiffAboutLineWidthItemInShapes(shapes) ||
                                 Inspector::hasDiffAboutLineStyleNumberInShapes(shapes) ||
                                 Inspector::hasDiffAboutHatchItemInShapes(shapes));
    }
    state.SetItemsProcessed(state.iterations() * selectedShapeCount);
    state.SetLabel("six walks, all alike");
}
BENCHMARK(BM_InspectorMixedValueWalks)->Unit(benchmark::kMillisecond);

} // namespace bench_InspectorUpdate
