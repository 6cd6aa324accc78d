// The snap mark's searches on the 100,000-shape A1 sheet at 1:100 that the view benchmarks
// share, filled with rectangles that snap: a snap search with every kind of snapping on, and a
// highlight search for straight segments, at three zooms (the search square is 3 screen points,
// so the zoom sets how many shapes are asked). Each iteration is one search at the next of
// 1,024 fixed positions.

#include "support/SharedScene.h"
#include "support/SnappingRectangle.h"
#include "support/ViewStoreScene.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGrid.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include <benchmark/benchmark.h>

namespace bench_ViewSnap {

// The sheet's graphic view as far as snapping asks: its mark and an empty selection; repaint
// requests go nowhere.
class SnapBenchView : public KRVDrawingView {
public:
    explicit SnapBenchView(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section))
    {
    }
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return m_section->tabViewItem()->zoomFactor(); }
    KRVSnapMark* snapMark() const override { return &m_mark; }
    KRVSelectManager* selectManager() const override { return &m_selection; }
    void setNeedsDisplayInRect(NSRect) override {}
    void setHighlightPath(const std::optional<pf::BezierPath>& path) override
    {
        benchmark::DoNotOptimize(path.has_value());
    }

    KRVSnapMark& mark() { return m_mark; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
    mutable KRVSnapMark m_mark{this};
    mutable KRVSelectManager m_selection{this};
};

struct SnapBenchScene {
    viewbench::ViewStoreScene document{benchsupport::snappingRectangle};
    KRVDrawWindowController window;
    SnapBenchView view{document.section};
    std::vector<KRVPoint> positions;

    SnapBenchScene()
    {
        document.general->setDrawWindowController(&window);
        std::mt19937 random(120);
        std::uniform_real_distribution<double> x(0, viewbench::sceneSheet.size.width);
        std::uniform_real_distribution<double> y(0, viewbench::sceneSheet.size.height);
        for (int i = 0; i < 1024; ++i)
            positions.push_back(KRVMakePoint(x(random), y(random)));
    }

    void setZoom(double zoom)
    {
        const auto& tab = document.section->tabViewItem();
        tab->setZoomFactor(zoom / tab->zoomFactor());
    }
};

SnapBenchScene& snapScene()
{
    return benchsupport::sharedScene<SnapBenchScene>();
}

// Zooms in percent: a quarter, full size, four times.
void snapZooms(benchmark::internal::Benchmark* bench)
{
    bench->Arg(25)->Arg(100)->Arg(400)->ArgName("zoom%")->Unit(benchmark::kMicrosecond);
}

void BM_SnapSearchEveryBit(benchmark::State& state)
{
    SnapBenchScene& s = snapScene();
    s.setZoom(state.range(0) / 100.0);
    s.window.setSelectedSnapMask(KRVSnapMaskCorner | KRVSnapMaskMiddle | KRVSnapMaskCrossing |
                                 KRVSnapMaskCenter | KRVSnapMaskOnLine | KRVSnapMaskExtension |
                                 KRVSnapMaskGrid);
    s.document.section->tabViewItem()->grid()->setShowGrid(true);
    std::size_t next = 0;
    for (auto _ : state) {
        const KRVPoint position = s.positions[next++ % s.positions.size()];
        benchmark::DoNotOptimize(s.view.mark().snappedPointAtPoint(position, s.view));
    }
}

void BM_HighlightSearch(benchmark::State& state)
{
    SnapBenchScene& s = snapScene();
    s.setZoom(state.range(0) / 100.0);
    std::size_t next = 0;
    for (auto _ : state) {
        const KRVPoint position = s.positions[next++ % s.positions.size()];
        // Type 1: the straight segments of rectangles, polygons and splines.
        s.view.mark().highlightPathAtPoint(position, s.view, 1);
    }
}

BENCHMARK(BM_SnapSearchEveryBit)->Apply(snapZooms);
BENCHMARK(BM_HighlightSearch)->Apply(snapZooms);

} // namespace bench_ViewSnap
