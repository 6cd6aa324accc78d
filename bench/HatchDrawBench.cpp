// The first drawing of a hatched sheet: a 1:20 paving detail on the new drawing's A3 sheet,
// twelve slabs of 1.2 m × 0.8 m hatched with the template's Concrete pattern (a stone symbol
// laid every 10 mm: 115,000 copies, 4.6 million path elements), shown in a 1600 × 1000 pixel
// view fitted to the slabs.
//
//   HatchFirstDraw  the tab shown for the first time: every slab works out its hatch lines and
//                   the view draws them, its tiles made anew (aim: within 0.1 s)
//   HatchRedraw     the same view drawn again with the lines and tiles kept (aim: within 0.1 s)
//   HatchLines      working out the lines alone, without drawing them (the copies are laid only
//                   when exact lines are asked for)
//
// Argument 0 draws without antialiasing (0) or with it (1); argument 1 shows the whole detail
// (0) or half its width (1). The machine's speed drifts: compare two builds with their
// runs interleaved.

#include "support/SharedScene.h"

#include "app/WindowedDocument.h"
#include "platform/LatticeTiles.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace bench_HatchDraw {

constexpr QSize hatchViewPixels(1600, 1000);

struct HatchedSheet {
    WindowedDocument windowed;
    std::shared_ptr<KRVSectionItem> section;
    std::vector<std::shared_ptr<KRVShape>> slabs;
    QImage picture{hatchViewPixels, QImage::Format_ARGB32_Premultiplied};

    HatchedSheet()
    {
        const auto general = windowed.document->generalManager();
        section = general->sectionManager()->items().front();
        section->setScriptingScale(20);
        const auto concrete =
            general->hatchManager()->hatchItemFromName(QStringLiteral("Concrete"));
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                auto slab = std::make_shared<KRVRectangle>();
                slab->setRectangle({{column * 1250.0 - 2475, row * 850.0 - 1250, 0}, {1200, 800}});
                slab->setHatchItem(concrete);
                slab->setDrawsHatch(true);
                slab->setSectionItem(section);
                slab->setLayerItem(general->layerManager()->currentLayerItem());
                slab->makeRealBounds();
                slabs.push_back(slab);
            }
        }
        section->addShapes(slabs);

        // The document window, its view as large as the benchmark's picture, showing the sheet.
        windowed.controller().sectionTabView().selectTabViewItem(section->tabViewItem());
        KRVDrawWindow& window = windowed.window();
        window.show();
        QCoreApplication::processEvents();
        window.resize(window.size() + hatchViewPixels - view().size());
        QCoreApplication::processEvents();
        if (view().size() != hatchViewPixels)
            qFatal("HatchDraw: the view is %d x %d pixels", view().width(), view().height());
    }

    KRVTabViewItem& tab() { return *section->tabViewItem(); }
    KRVGraphicView& view() { return *tab().scrollView()->documentView(); }

    // The lines and the tiles the screen draws them from.
    void forgetLines()
    {
        for (const auto& slab : slabs)
            slab->clearCacheValue();
        pf::forgetLatticeTiles();
    }
    void draw()
    {
        view().setNeedsDisplay();
        view().render(&picture, QPoint(), QRegion(view().rect()), QWidget::RenderFlags());
        benchmark::DoNotOptimize(picture.constBits());
    }
    // Antialiasing from argument 0; argument 1 shows the whole detail (0) or zooms in on a
    // corner of it half its width (1), where the hatch lines are wider than a pixel.
    void setView(benchmark::State& state)
    {
        windowed.controller().setShouldAntialias(state.range(0) != 0);
        const double width = state.range(1) == 0 ? 4950 : 2400;
        view().vsibleRectFitToRect(
            section->convertRectToDisplayFromInner({{-2475, -1250, 0}, {width, width / 2}}));
        state.SetLabel(state.range(1) == 0 ? "whole detail" : "zoomed in");
        forgetLines();
        draw();
    }
};

HatchedSheet& sheet()
{
    return benchsupport::sharedScene<HatchedSheet>();
}

void BM_HatchFirstDraw(benchmark::State& state)
{
    HatchedSheet& s = sheet();
    s.setView(state);
    for (auto _ : state) {
        state.PauseTiming();
        s.forgetLines();
        state.ResumeTiming();
        s.draw();
    }
}
BENCHMARK(BM_HatchFirstDraw)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_HatchRedraw(benchmark::State& state)
{
    HatchedSheet& s = sheet();
    s.setView(state);
    for (auto _ : state)
        s.draw();
}
BENCHMARK(BM_HatchRedraw)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_HatchLines(benchmark::State& state)
{
    HatchedSheet& s = sheet();
    for (auto _ : state) {
        s.forgetLines();
        for (const auto& slab : s.slabs)
            benchmark::DoNotOptimize(slab->hatchPaths());
    }
}
BENCHMARK(BM_HatchLines)->Unit(benchmark::kMillisecond);

} // namespace bench_HatchDraw
