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
// (0) or half its width (1); argument 2 hatches the slabs with the Concrete pattern (0), with
// it dashed in its thin lines (1), or dashed in lines 0.5 mm wide on a lattice whose rows lean
// at 60° (2), as drawings made with values off the template's are hatched.
//
//   HatchLongMotif  a lattice whose motif reaches 40 or 120 cells (argument 0) past its own,
//                   drawn at 400 pixels a cell into a 1600 × 1000 pixel view: the screen's way
//                   drawing it first (argument 1 = 0; a colour not drawn before) and again (1),
//                   and every copy stroked (2).
//
// The machine's speed drifts: compare two builds with their runs interleaved.

#include "support/SharedScene.h"

#include "app/WindowedDocument.h"
#include "curves/KRVStrokePath.h"
#include "platform/GraphicsContext.h"
#include "platform/PathLattice.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace bench_HatchDraw {

constexpr QSize hatchViewPixels(1600, 1000);

struct HatchedSheet {
    WindowedDocument windowed;
    std::shared_ptr<KRVSectionItem> section;
    std::vector<std::shared_ptr<KRVShape>> slabs;
    // The three hatches of argument 2.
    std::vector<std::shared_ptr<KRVHatchItem>> hatches;
    QImage picture{hatchViewPixels, QImage::Format_ARGB32_Premultiplied};
    int colours = 0;

    HatchedSheet()
    {
        const auto general = windowed.document->generalManager();
        section = general->sectionManager()->items().front();
        section->setScriptingScale(20);
        const auto hatchList = general->hatchManager();
        const auto concrete = hatchList->hatchItemFromName(QStringLiteral("Concrete"));
        const auto dashed = concrete->copy();
        dashed->setHatchName(QStringLiteral("Concrete dashed"));
        dashed->setDashItem(general->dashManager()->dashItemFromSxfCode(2));
        hatchList->addHatchItem(dashed);
        const auto leaning = dashed->copy();
        leaning->setHatchName(QStringLiteral("Concrete dashed and leaning"));
        leaning->setYAngle(60);
        leaning->setLineWidthItem(general->lineWidthManager()->lineWidthItemFromSxfCode(5));
        hatchList->addHatchItem(leaning);
        hatches = {concrete, dashed, leaning};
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

    // The lines, and the tiles the screen draws them from: the slabs work their lines out
    // again in a colour not drawn before, which no tile kept was drawn in.
    void forgetLines(KRVHatchItem& hatch)
    {
        ++colours;
        hatch.setPatternColor(
            pf::Color((colours & 0xff) / 255.0, ((colours >> 8) & 0xff) / 255.0, 0.25));
        for (const auto& slab : slabs)
            slab->clearCacheValue();
    }
    void draw()
    {
        view().setNeedsDisplay();
        view().render(&picture, QPoint(), QRegion(view().rect()), QWidget::RenderFlags());
        benchmark::DoNotOptimize(picture.constBits());
    }
    // Antialiasing from argument 0; argument 1 shows the whole detail (0) or zooms in on a
    // corner of it half its width (1), where the hatch lines are wider than a pixel; the
    // hatch of argument 2. Answers the hatch.
    KRVHatchItem& setView(benchmark::State& state)
    {
        windowed.controller().setShouldAntialias(state.range(0) != 0);
        const double width = state.range(1) == 0 ? 4950 : 2400;
        view().vsibleRectFitToRect(
            section->convertRectToDisplayFromInner({{-2475, -1250, 0}, {width, width / 2}}));
        KRVHatchItem& hatch = *hatches.at(std::size_t(state.range(2)));
        for (const auto& slab : slabs)
            slab->setHatchItem(hatches.at(std::size_t(state.range(2))));
        static const char* const hatchNames[] = {"", ", dashed", ", dashed and leaning"};
        state.SetLabel(std::string(state.range(1) == 0 ? "whole detail" : "zoomed in") +
                       hatchNames[state.range(2)]);
        forgetLines(hatch);
        draw();
        return hatch;
    }
};

HatchedSheet& sheet()
{
    return benchsupport::sharedScene<HatchedSheet>();
}

void BM_HatchFirstDraw(benchmark::State& state)
{
    HatchedSheet& s = sheet();
    KRVHatchItem& hatch = s.setView(state);
    for (auto _ : state) {
        state.PauseTiming();
        s.forgetLines(hatch);
        state.ResumeTiming();
        s.draw();
    }
}
BENCHMARK(BM_HatchFirstDraw)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_HatchRedraw(benchmark::State& state)
{
    HatchedSheet& s = sheet();
    s.setView(state);
    for (auto _ : state)
        s.draw();
}
BENCHMARK(BM_HatchRedraw)->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_HatchLines(benchmark::State& state)
{
    HatchedSheet& s = sheet();
    for (auto _ : state) {
        for (const auto& slab : s.slabs)
            slab->clearCacheValue();
        for (const auto& slab : s.slabs)
            benchmark::DoNotOptimize(slab->hatchPaths());
    }
}
BENCHMARK(BM_HatchLines)->Unit(benchmark::kMillisecond);

// A lattice of cells 10 units square, 200 columns and 20 rows, whose motif (a small cross) has
// a line reaching `reach` cells along its row, hairlines drawn at 40 pixels a unit. The view
// shows the lattice's first columns, where a hatch begins at its shape's edge, and rows far
// from its first and last.
struct LongMotif {
    static constexpr QSize viewPixels{1600, 1000};
    static constexpr double pixelsPerUnit = 40;
    KRVStrokePath stroke;
    QImage picture{viewPixels, QImage::Format_ARGB32_Premultiplied};

    explicit LongMotif(int reach)
    {
        pf::PathLattice lattice;
        const QPointF origin(-21, -105);
        lattice.origin = origin;
        lattice.firstCopy.moveToPoint(origin + QPointF(4, 5));
        lattice.firstCopy.lineToPoint(origin + QPointF(6, 5));
        lattice.firstCopy.moveToPoint(origin + QPointF(5, 4));
        lattice.firstCopy.lineToPoint(origin + QPointF(5, 6));
        lattice.firstCopy.moveToPoint(origin + QPointF(1, 2));
        lattice.firstCopy.lineToPoint(origin + QPointF(1 + 10.0 * reach, 2));
        lattice.columnStep = {10, 0};
        lattice.rowStep = {0, 10};
        lattice.columns = 200;
        lattice.rows = 20;
        stroke.setStrokeLattice(std::move(lattice));
    }

    // The view y-up about the user space's origin, clipped to itself as a view's exposed part
    // is.
    template <class Drawing> void draw(const QColor& colour, Drawing drawing)
    {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.translate(viewPixels.width() / 2.0, viewPixels.height() / 2.0);
        painter.scale(pixelsPerUnit, -pixelsPerUnit);
        pf::GraphicsContext::Scope scope(painter, true);
        pf::GraphicsContext& context = scope.context();
        QPainterPath shown;
        shown.addRect(painter.transform().inverted().mapRect(QRectF(picture.rect())));
        context.clipToPath(shown);
        context.setStrokeColor(colour);
        drawing(context);
        benchmark::DoNotOptimize(picture.constBits());
    }
};

void BM_HatchLongMotif(benchmark::State& state)
{
    LongMotif scene(int(state.range(0)));
    // Counted across the benchmark's runs, which the library repeats.
    static int colours = 0;
    const int way = int(state.range(1));
    for (auto _ : state) {
        // A colour not drawn before, which no kept tile was drawn in.
        const QColor colour = way == 0 ? QColor::fromRgb(QRgb(++colours)) : QColor(Qt::black);
        scene.draw(colour, [&](pf::GraphicsContext&) {
            if (way == 2) {
                pf::BezierPath attributes;
                attributes.setLineWidth(0);
                attributes.strokeConverted(scene.stroke.convertedStrokePath());
            } else {
                scene.stroke.strokeWithWidth(0, nullptr);
            }
        });
    }
    static const char* const ways[] = {"first drawing", "drawn again", "every copy stroked"};
    state.SetLabel(ways[way]);
}
BENCHMARK(BM_HatchLongMotif)->ArgsProduct({{40, 120}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

} // namespace bench_HatchDraw
