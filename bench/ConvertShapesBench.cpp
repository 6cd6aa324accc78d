// Converting 10,000 selected shapes, half circles and half rounded rectangles, each run
// through the whole command as from the menu: the conversion, the removal of the sources and
// the filing and selection of the results in one undo step (ms; the aim is 200 ms each):
//
//   to polygons at flatness 0.10 (the dialog answered by OK at once);
//   to splines.

#include "support/SharedScene.h"

#include "commands/core/CommandTestSupport.h"
#include "commands/modify/KRVConvertShapeToPolygonCommand.h"
#include "commands/modify/KRVConvertShapeToSplineCommand.h"
#include "platform/UndoManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVRectangle.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVRequestFlatnessPaletteController.h"

#include <QPushButton>

#include <benchmark/benchmark.h>

namespace bench_ConvertShapes {

constexpr int shapeCount = 10000;

struct ConvertScene {
    commandtest::ViewDocument doc;
    std::vector<std::shared_ptr<KRVShape>> sources;

    ConvertScene()
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        for (int i = 0; i < shapeCount; ++i) {
            std::shared_ptr<KRVRectangle> shape =
                i % 2 ? std::make_shared<KRVRectangle>() : std::make_shared<KRVCircle>();
            const double x = double(i % 100) * 30, y = double(i / 100) * 30;
            shape->setRectangle({{x, y, 0}, {20, 12}});
            if (i % 2) {
                shape->setRadiusOfX(3);
                shape->setRadiusOfY(3);
            }
            shape->setLayerItem(doc.layers[0]);
            shape->setSectionItem(doc.section);
            shape->setShapeCondition(KRVShapeConditionNormal);
            shape->makeRealBounds();
            sources.push_back(shape);
        }
        doc.section->addShapes(sources);
    }

    // Undoes the run and selects the sources again, outside the timing.
    void restore(benchmark::State& state)
    {
        state.PauseTiming();
        doc.undo().endEventGroup();
        doc.undo().undo();
        doc.undo().removeAllActions();
        doc.view.selectManager()->replaceSelectedShapes(sources);
        state.ResumeTiming();
    }
};

ConvertScene& convertScene()
{
    return benchsupport::sharedScene<ConvertScene>();
}

template <class Command> void runConversion(benchmark::State& state)
{
    ConvertScene& scene = convertScene();
    scene.doc.view.selectManager()->replaceSelectedShapes(scene.sources);
    const KRVModalPaletteController::ModalRunnerScope answer([](KRVModalPaletteController& shown) {
        auto& palette = static_cast<KRVRequestFlatnessPaletteController&>(shown);
        palette.flatnessField().setText(QStringLiteral("0.10"));
        palette.okButton().click();
    });
    Command command;
    for (auto _ : state) {
        command.actionCommandWithEvent(nullptr, &scene.doc.view);
        scene.restore(state);
    }
}

void BM_ConvertToPolygons(benchmark::State& state)
{
    runConversion<KRVConvertShapeToPolygonCommand>(state);
}
BENCHMARK(BM_ConvertToPolygons)->Unit(benchmark::kMillisecond);

void BM_ConvertToSplines(benchmark::State& state)
{
    runConversion<KRVConvertShapeToSplineCommand>(state);
}
BENCHMARK(BM_ConvertToSplines)->Unit(benchmark::kMillisecond);

} // namespace bench_ConvertShapes
