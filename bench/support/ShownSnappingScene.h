#pragma once

// The 100,000-shape A1 sheet at 1:100 that the view benchmarks share, of rectangles that
// snap, shown in a 1280 × 800 pixel window that delivers mouse moves, with 1,024 fixed
// pointer positions spread over the viewport: the scene of the benchmarks of input that
// snaps.

#include "ShownTab.h"
#include "SnappingRectangle.h"
#include "ViewStoreScene.h"

#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVTabViewItem.h"

#include "platform/EventPump.h"

#include <QWidget>

#include <memory>
#include <random>
#include <vector>

namespace benchsupport {

struct ShownSnappingScene {
    viewbench::ViewStoreScene scene{snappingRectangle};
    KRVDrawWindowController window;
    QWidget tabView;
    std::unique_ptr<ShownTab> shown;
    NSRect sheet;
    std::vector<NSPoint> positions;

    ShownSnappingScene()
    {
        scene.general->setDrawWindowController(&window);
        window.setAcceptsMouseMovedEvents(true);
        shown =
            std::make_unique<ShownTab>(*scene.section->tabViewItem(), tabView, QSize(1280, 800));
        sheet = scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet);
    }
    ~ShownSnappingScene() { scene.general->setDrawWindowController(nullptr); }
    KRVGraphicView& view() { return shown->view(); }

    void showPart(double fraction)
    {
        shown->showPart(sheet, fraction);
        // Pointer positions spread over the viewport.
        std::mt19937 random(102);
        std::uniform_real_distribution<double> x(0, view().width());
        std::uniform_real_distribution<double> y(0, view().height());
        positions.clear();
        for (int i = 0; i < 1024; ++i)
            positions.push_back({x(random), y(random)});
    }
    pf::Event eventAtPixel(pf::EventType type, NSPoint pixel)
    {
        pf::Event event;
        event.type = type;
        event.locationInWindow = view().mapTo(view().window(), QPointF(pixel.x, pixel.y));
        return event;
    }
};

} // namespace benchsupport
