// Copying and pasting shapes between two documents through the clipboard: the copy writes the
// shapes' records, a picture and a PDF of them; the paste reads the records back into the
// other document on the layers of the shapes' names.
#include "support/BenchDocument.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "platform/Color.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "ui/panels/KRVRequestLayerAtPastboardPaletteController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_App {

// Times the copy and the paste, first apart, then as a pair, and last each clipboard form by
// itself. Every benchmark fills its own source document through fillWithShapes; the pasting ones
// add an empty target and keep a KeepLayers object alive to answer the question the paste asks.
// The clipboard is the only link between the documents, so a copy has to come before the first
// paste. After each paste the target is undone outside the timing.
constexpr int appBenchShapes = 10000;

using benchsupport::BenchDocument;

// 10,000 rectangles on eight layers in sixteen colours, all selected.
void fillWithShapes(BenchDocument& source)
{
    const auto layers = source.document->generalManager()->layerManager();
    for (int layer = 0; layer < 8; ++layer)
        layers->addLayerItem(
            KRVLayerItem::makeWithName(QStringLiteral("layer %1").arg(layer), layers));
    std::vector<std::shared_ptr<KRVShape>> shapes;
    // Lasts to the end of the function, so adding the shapes to the section is covered as well as
    // the setters.
    const pf::UndoRegistrationPause pause(source.document->undoManager());
    for (int i = 0; i < appBenchShapes; ++i) {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setSectionItem(source.section);
        // Index 0 is passed over, so the indices run from 1 to 8: i = 7 gives 8 and i = 8 gives 1
        // again.
        shape->setLayerItem(layers->layerItemAtIndex(1 + i % 8));
        // A grid of 100 columns with a step of 4 and squares of side 3, so neighbours stay 1
        // apart. Shape 1234 is in column 34 and row 12, at (136, 48).
        shape->setRectangle({{double(i % 100) * 4, double(i / 100) * 4, 0}, {3, 3}});
        // Only the red part varies, from 0 to 15 / 16. As 16 is twice the number of layers, each
        // layer holds shapes of two colours.
        shape->setStrokeColor(pf::Color((i % 16) / 16.0, 0.5, 0.25));
        shape->makeRealBounds();
        shapes.push_back(shape);
    }
    source.section->addShapes(shapes);
    source.selection().replaceSelectedShapes(shapes);
}

// Answers the layer question of a paste from another document: the shapes keep their layers.
struct KeepLayers {
    QTimer timer;
    KeepLayers()
    {
        // With an interval of 0 the timer fires whenever an event loop is running and idle. The
        // benchmark loop runs none itself, so the answer comes while the paste waits for its
        // dialog.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [] {
            auto& palette = KRVRequestLayerAtPastboardPaletteController::
                sharedRequestLayerAtPastboardPaletteController();
            // The timer keeps firing, so a tick without the question on screen must do nothing.
            if (!palette.window().isVisible())
                return;
            // The row is chosen before OK is clicked, as the click ends the dialog with whatever
            // is checked.
            palette.matrix()
                .button(int(KRVRequestLayerAtPastboardPaletteController::ownLayersRow))
                ->setChecked(true);
            palette.okButton().click();
        });
        timer.start();
    }
};

void BM_CopyShapes(benchmark::State& state)
{
    BenchDocument source;
    fillWithShapes(source);
    for (auto _ : state)
        source.document->copy();
    state.SetItemsProcessed(state.iterations() * appBenchShapes);
}
BENCHMARK(BM_CopyShapes)->Unit(benchmark::kMillisecond);

void BM_PasteShapesIntoAnotherDocument(benchmark::State& state)
{
    BenchDocument source;
    BenchDocument target;
    fillWithShapes(source);
    // One copy serves all rounds, since pasting leaves the clipboard as it is.
    source.document->copy();
    // Must outlive the loop: its timer stops when it is destroyed, and the next paste would wait
    // for an answer.
    const KeepLayers answer;
    for (auto _ : state) {
        target.document->paste();
        state.PauseTiming();
        // Takes the pasted shapes out again; otherwise the target would grow by 10,000 shapes a
        // round and later rounds would time a fuller document.
        target.document->undoManager()->undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * appBenchShapes);
}
BENCHMARK(BM_PasteShapesIntoAnotherDocument)->Unit(benchmark::kMillisecond);

void BM_CopyAndPasteBetweenDocuments(benchmark::State& state)
{
    BenchDocument source;
    BenchDocument target;
    fillWithShapes(source);
    const KeepLayers answer;
    for (auto _ : state) {
        source.document->copy();
        target.document->paste();
        state.PauseTiming();
        target.document->undoManager()->undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * appBenchShapes);
}
BENCHMARK(BM_CopyAndPasteBetweenDocuments)->Unit(benchmark::kMillisecond);

} // namespace bench_App

namespace bench_App {

// The three forms a copy puts on the clipboard, each alone.
template <QByteArray (KRVDocument::*form)()> void BM_CopyForm(benchmark::State& state)
{
    BenchDocument source;
    fillWithShapes(source);
    // Calls the form directly on the document, so neither the clipboard nor a paste is part of the
    // time.
    for (auto _ : state)
        benchmark::DoNotOptimize(((*source.document).*form)());
    state.SetItemsProcessed(state.iterations() * appBenchShapes);
}
BENCHMARK_TEMPLATE(BM_CopyForm, &KRVDocument::pasteboardDataForShapes)
    ->Name("BM_CopyForm/records")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CopyForm, &KRVDocument::paseteboardDataForTIFF)
    ->Name("BM_CopyForm/tiff")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CopyForm, &KRVDocument::pasteboardDataForPDF)
    ->Name("BM_CopyForm/pdf")
    ->Unit(benchmark::kMillisecond);

} // namespace bench_App
