// Dragging the upper right handle of a selected group of 100 closed polygons of 1,000 vertices
// each (100,000 vertices), in a graphic view of 1280 × 800 pixels showing it: the select tool's
// press on the handle, then a drag of 200 steps that the resize loop reads from the event pump,
// out from the corner and, the next round, back.
//
//   the time per step of the drag (ms; the aim is one frame, 16 ms);
//   the counter "undo_bytes": what the drag's undo step holds, measured as the heap the undo
//   manager gives back when its steps are removed after the drag. A drag should cost one copy
//   of the group's geometry (about 24 bytes a vertex), however many steps it takes.

#include "support/SharedScene.h"

#include "curves/KRVVertexes.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace bench_GroupResize {

constexpr int resizedMemberCount = 100;
constexpr int resizedVerticesPerMember = 1000;
constexpr int resizeStepsPerDrag = 200;
// Each member in a cell of a 10 × 10 grid, a drag step 0.05 mm along both axes.
constexpr double resizeCellMm = 10;
constexpr double resizeStepMm = 0.05;

// The bytes the allocator has handed out and not had back.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

struct ResizeScene : SectionDocument {
    QWidget tabView;
    std::shared_ptr<KRVGroup> group = std::make_shared<KRVGroup>();
    // Whether the last drag went out from the corner: the next one goes back.
    bool grown = false;

    ResizeScene()
    {
        const std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"parts"});
        {
            const pf::UndoRegistrationPause pause(&undo());
            for (int i = 0; i < resizedMemberCount; ++i) {
                const double cx = resizeCellMm * (i % 10 + 0.5);
                const double cy = resizeCellMm * (i / 10 + 0.5);
                auto line = std::make_shared<KRVVertexes>();
                line->vertexes().reserve(resizedVerticesPerMember);
                for (int v = 0; v < resizedVerticesPerMember; ++v) {
                    const double a = 2 * std::numbers::pi * v / resizedVerticesPerMember;
                    // A wavy ring, so that no vertex is level with the next.
                    const double r = resizeCellMm * (0.35 + 0.05 * std::sin(7 * a));
                    line->vertexes().push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
                }
                line->setIsPathClosed(true);
                auto polygon = std::make_shared<KRVPolygon>();
                polygon->setOutLine(line);
                polygon->setLayerItem(layers.front());
                polygon->makeRealBounds();
                group->addChild(polygon);
            }
            group->setLayerItem(layers.front());
            group->setSectionItem(section);
            group->makeRealBounds();
            section->shapeManager()->addShape(group);
        }
        undo().removeAllActions();
        tabView.resize(1280, 800);
        tab().setUpViewWithTabView(&tabView);
        // Room around the group for the drags.
        const KRVRect b = group->realBounds();
        view().vsibleRectFitToRect(section->convertRectToDisplayFromInner(
            {{b.origin.x - b.size.width / 2, b.origin.y - b.size.height / 2, 0},
             {b.size.width * 2, b.size.height * 2}}));
        view().selectManager()->replaceSelectedShapes({group});
    }
    KRVTabViewItem& tab() { return *section->tabViewItem(); }
    KRVGraphicView& view() { return *tab().scrollView()->documentView(); }
    pf::Event event(pf::EventType type, KRVPoint inner)
    {
        const NSPoint shown = section->convertPointToDisplayFromInner(inner);
        pf::Event made;
        made.type = type;
        made.locationInWindow = view().mapTo(
            view().window(), tab().scrollView()->clipView().viewportPointFromView(shown));
        return made;
    }
};

ResizeScene& resizeScene()
{
    return benchsupport::sharedScene<ResizeScene>();
}

void BM_GroupHandleDragStep(benchmark::State& state)
{
    ResizeScene& s = resizeScene();
    double undoBytes = 0;
    for (auto _ : state) {
        const KRVRect b = s.group->realBounds();
        const KRVPoint corner = KRVMakePoint(b.origin.x + b.size.width, b.origin.y + b.size.height);
        // Out from the corner, then back, so that the group keeps its size over the rounds.
        const double way = s.grown ? -resizeStepMm : resizeStepMm;
        s.grown = !s.grown;
        {
            const pf::ScriptedEvents scripted;
            pf::EventPump& pump = pf::EventPump::shared();
            for (int step = 1; step <= resizeStepsPerDrag; ++step)
                pump.postEvent(s.event(pf::EventType::LeftMouseDragged,
                                       KRVMakePoint(corner.x + way * step, corner.y + way * step)));
            const double end = way * resizeStepsPerDrag;
            pump.postEvent(
                s.event(pf::EventType::LeftMouseUp, KRVMakePoint(corner.x + end, corner.y + end)));
            // Just inside the corner, where its handle lies.
            const pf::Event press =
                s.event(pf::EventType::LeftMouseDown,
                        KRVMakePoint(corner.x - resizeStepMm, corner.y - resizeStepMm));
            QElapsedTimer clock;
            clock.start();
            s.view().mouseDownWithSelectTool(press);
            state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9 / resizeStepsPerDrag);
        }
        s.undo().endEventGroup();
        if (!s.undo().canUndo()) {
            state.SkipWithError("the drag left no undo step");
            break;
        }
        const double held = heapInUse();
        s.undo().removeAllActions();
        undoBytes += held - heapInUse();
    }
    state.counters["undo_bytes"] =
        benchmark::Counter(undoBytes, benchmark::Counter::kAvgIterations);
}
// A fixed count of drags: each round also drops its undo step, which the manual time leaves
// out, so rounds until the steps alone filled the default time would take minutes.
BENCHMARK(BM_GroupHandleDragStep)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace bench_GroupResize
