// The select tool on the 100,000-shape A1 sheet at 1:100 that the view benchmarks share, in a
// graphic view of 1280 × 800 pixels: a click that selects the shape under it, with the whole
// sheet in view and zoomed in on a twentieth of its width (µs); the outline picture of 1,000
// selected shapes that follows a move (ms); and one step of such a move: the picture placed at the
// new pointer and the area it left and entered repainted over the dragging snapshot (ms).

#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

#include "commands/core/KRVSelectCommand.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/EventPump.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>

namespace bench_ViewSelect {

using viewbench::ViewStoreScene;

constexpr int movedShapeCount = 1000;

struct ShownScene {
    ViewStoreScene scene;
    QWidget tabView;

    ShownScene()
    {
        tabView.resize(1280, 800);
        tab().setUpViewWithTabView(&tabView);
        view().vsibleRectFitToRect(
            scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet));
    }
    KRVTabViewItem& tab() { return *scene.section->tabViewItem(); }
    KRVGraphicView& view() { return *tab().scrollView()->documentView(); }
    // Shows the part of the sheet that is `fraction` of its width, from its centre.
    void showPart(double fraction)
    {
        const NSRect sheet = scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet);
        const double w = sheet.size.width * fraction, h = sheet.size.height * fraction;
        view().vsibleRectFitToRect({{sheet.origin.x + (sheet.size.width - w) / 2,
                                     sheet.origin.y + (sheet.size.height - h) / 2},
                                    {w, h}});
    }
    // Every hundredth shape.
    std::vector<std::shared_ptr<KRVShape>> moved() const
    {
        std::vector<std::shared_ptr<KRVShape>> shapes;
        for (int i = 0; i < movedShapeCount; ++i)
            shapes.push_back(scene.shapes[std::size_t(i) * 100]);
        return shapes;
    }
};

ShownScene& shown()
{
    return benchsupport::sharedScene<ShownScene>();
}

void BM_ClickSelection(benchmark::State& state)
{
    ShownScene& s = shown();
    s.showPart(1.0 / state.range(0));
    KRVSelectCommand tool;
    // Presses on the lower-left corners of visible shapes.
    std::vector<NSPoint> presses;
    const NSRect visible = s.view().visibleRect();
    for (std::size_t i = 0; i < s.scene.shapes.size() && presses.size() < 64; i += 97) {
        const NSPoint p =
            s.scene.section->convertPointToDisplayFromInner(s.scene.shapes[i]->realBounds().origin);
        if (KRVDisplayRectContainsRect(visible, {p, {0.001, 0.001}}))
            presses.push_back(p);
    }
    pf::Event click;
    click.type = pf::EventType::LeftMouseDown;
    std::size_t i = 0;
    for (auto _ : state) {
        tool.selectionWithEventByPoint(click, presses[i++ % presses.size()], &s.view());
        benchmark::DoNotOptimize(s.view().selectManager()->countOfSelectedShapes());
    }
    s.view().selectManager()->clearSelectedShapes();
}
BENCHMARK(BM_ClickSelection)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_DraggingImage(benchmark::State& state)
{
    ShownScene& s = shown();
    s.showPart(1);
    s.view().selectManager()->replaceSelectedShapes(s.moved());
    NSRect rect;
    for (auto _ : state) {
        s.view().makeDraggingImageToRect(rect);
        benchmark::DoNotOptimize(s.view().draggingImage().constBits());
    }
    s.view().setDraggingImage(QImage());
    s.view().selectManager()->clearSelectedShapes();
}
BENCHMARK(BM_DraggingImage)->Unit(benchmark::kMillisecond);

void BM_MoveStep(benchmark::State& state)
{
    ShownScene& s = shown();
    s.showPart(1);
    s.view().selectManager()->replaceSelectedShapes(s.moved());
    s.view().setIsMoving(true);
    s.view().setIsDragging(true);
    NSRect rect;
    s.view().makeDraggingImageToRect(rect);
    const NSPoint start{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    const double ratio = 1 / s.view().zoomFactor();
    KRVClipView& clip = s.tab().scrollView()->clipView();
    QImage picture(s.view().size(), QImage::Format_ARGB32_Premultiplied);
    NSRect previous = rect;
    int i = 0;
    for (auto _ : state) {
        const double step = 5 * ratio * (i++ % 16);
        const NSRect moved = s.view().moveDraggingImageWithCurPoint(
            {start.x + step, start.y - step}, rect.origin, start, ratio);
        const NSRect dirty = KRVIntersectionOfDisplayRects(s.view().visibleRect(),
                                                           KRVUnionOfDisplayRects(previous, moved));
        previous = moved;
        const QRegion region(clip.viewportRectFromView(dirty).toAlignedRect());
        s.view().render(&picture, QPoint(), region, QWidget::RenderFlags());
        benchmark::DoNotOptimize(picture.constBits());
    }
    s.view().setDraggingImage(QImage());
    s.view().setDraggingImageTransform(std::nullopt);
    s.view().setIsDragging(false);
    s.view().setIsMoving(false);
    s.view().selectManager()->clearSelectedShapes();
}
BENCHMARK(BM_MoveStep)->Unit(benchmark::kMillisecond);

} // namespace bench_ViewSelect
