/*
 * Shows a section's views in an exposed window and supplies a command whose behaviour the test
 * writes. ShownView connects the window controller and the paper to the document before the tab
 * builds its views. Tests then choose zoom and position with showAt, and make mouse input at view
 * points with event or queue. Points become window points when the event is made, so showAt has to
 * come first. ScriptedTool runs the function stored in it and counts its runs.
 */
#pragma once

#include "../resources/SectionFixtures.h"
#include "commands/core/KRVCommand.h"
#include "platform/EventPump.h"
#include "resources/KRVFormItem.h"
#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace viewtest {

// Being inline, this is one object shared by the test files that include the header.
inline const NSRect shownPaper{{1000, 1000}, {842, 595}};

// A document with a window controller and three layers (the first current), its section's
// views built in a 640 by 480 tab and shown on the offscreen platform.
struct ShownView : SectionDocument {
    KRVDrawWindowController window;
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"A", "B", "C"});
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    QWidget tabView;

    ShownView()
    {
        general->setDrawWindowController(&window);
        general->layerManager()->setCurrentLayerItemIndex(0);
        form->setPaperRectInDisplay(shownPaper);
        general->setFormItem(form);
        tabView.resize(640, 480);
        tab().setUpViewWithTabView(&tabView);
        scroll().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll()));
    }
    // The controller is a member and is destroyed before the base class's document, so the
    // document must let go of it first.
    ~ShownView() { general->setDrawWindowController(nullptr); }

    KRVTabViewItem& tab() { return *section->tabViewItem(); }
    KRVScrollView& scroll() { return *tab().scrollView(); }
    KRVGraphicView& view() { return *scroll().documentView(); }
    KRVClipView& clip() { return scroll().clipView(); }

    // Zoom exactly z, the view point at the centre of the viewport.
    void showAt(double z, NSPoint centre)
    {
        // The factor is relative to the present zoom: going from 2 to 0.5 passes 0.25.
        tab().setZoomFactor(z / tab().zoomFactor());
        // Read after zooming, because the zoom changes how many view points fit. A 300 by 200 rect
        // centred on (500, 400) then starts at (350, 300).
        const NSRect v = view().visibleRect();
        clip().setBoundsOrigin({centre.x - v.size.width / 2, centre.y - v.size.height / 2});
        scroll().updateScrollBars();
    }
    // The inverse of showAt's positioning, for checking which view point is in the middle after a
    // scroll or zoom.
    NSPoint centre()
    {
        const NSRect v = view().visibleRect();
        return {v.origin.x + v.size.width / 2, v.origin.y + v.size.height / 2};
    }

    QPointF windowPoint(NSPoint p)
    {
        return view().mapTo(view().window(), clip().viewportPointFromView(p));
    }
    pf::Event event(pf::EventType type, NSPoint at, quint64 flags = 0, int clickCount = 1)
    {
        pf::Event made;
        made.type = type;
        made.locationInWindow = windowPoint(at);
        made.modifierFlags = flags;
        made.clickCount = clickCount;
        // Down, up and drag events of the other button carry the same number; left-button events
        // keep the default of pf::Event.
        if (type == pf::EventType::OtherMouseDown || type == pf::EventType::OtherMouseUp ||
            type == pf::EventType::OtherMouseDragged)
            made.buttonNumber = 2;
        if (type == pf::EventType::RightMouseDown)
            made.buttonNumber = 1;
        return made;
    }
    // Queues an event for the next tracking loop.
    void queue(pf::EventType type, NSPoint at, quint64 flags = 0)
    {
        // Built by event, so it has a click count of 1 and follows the same button numbers.
        pf::EventPump::shared().postEvent(event(type, at, flags));
    }
    KRVPoint inner(NSPoint p) const
    {
        return section->convertPointToInnerFromDisplay(KRVMakePoint(p.x, p.y));
    }
};

// A tool whose run is the test's, with an optional menu of its own while it runs.
class ScriptedTool : public KRVCommand {
public:
    // May be left empty; the run is still counted.
    std::function<void(const pf::Event*, KRVDrawingView*)> work;
    // Called anew for each menu request. While it is empty, the tool reports no menu.
    std::function<QMenu*()> menu;
    int runs = 0;

    QMenu* commandContextMenu(KRVDrawingView*) override { return menu ? menu() : nullptr; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event, KRVDrawingView* view) override
    {
        // Counted before the work starts, so the function sees 1 during the first run.
        ++runs;
        if (work)
            work(event, view);
    }
};

} // namespace viewtest
