/*
 * Puts a section into an exposed window so that tests can drive the select tool with mouse events.
 * The constructor sets the paper and current layer, builds and shows the tab's views, fixes the
 * zoom and scroll position, and then makes the tool current. Tests add shapes with square or
 * image, build the opening event with press, and send later events to the shared pump with post.
 * The command manager is shared too, so the destructor clears the current command.
 */
#pragma once

#include "../resources/SectionFixtures.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVSelectCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/EventPump.h"
#include "resources/KRVFormItem.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace selectiontest {

// A section shown in a 640 by 480 tab at zoom 1, its inner origin 100 points in from the
// visible rect's lower-left corner, with one current layer and the select tool current.
struct ShownSelection : SectionDocument {
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    QWidget tabView;
    // The base class is constructed before the members, so addLayers can be called from this
    // initializer.
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"L"});
    std::shared_ptr<KRVSelectCommand> tool = std::make_shared<KRVSelectCommand>();

    explicit ShownSelection(double zoom = 1)
    {
        form->setPaperRectInDisplay({{16000, 16000}, {842, 595}});
        general->setFormItem(form);
        general->layerManager()->setCurrentLayerItemIndex(0);
        tabView.resize(640, 480);
        tab().setUpViewWithTabView(&tabView);
        scroll().show();
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a window that
        // fails to show is recorded and the setup goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll()));
        // The argument is relative to the present zoom: going from 2 to 1 passes 0.5.
        tab().setZoomFactor(zoom / tab().zoomFactor());
        const NSPoint origin = section->convertPointToDisplayFromInner({0, 0, 0});
        clip().setBoundsOrigin({origin.x - 100, origin.y - 100});
        scroll().updateScrollBars();
        tool->setCommandName(QStringLiteral("select"));
        KRVAppDelegate::sharedAppDelegate().commandManager().setCurrentCommand(tool, nullptr);
    }
    ~ShownSelection()
    {
        // The app delegate outlives the fixture, so without this the tool would still be current
        // in the next test.
        KRVAppDelegate::sharedAppDelegate().commandManager().setCurrentCommand(nullptr, nullptr);
    }

    KRVTabViewItem& tab() { return *section->tabViewItem(); }
    KRVScrollView& scroll() { return *tab().scrollView(); }
    KRVGraphicView& view() { return *scroll().documentView(); }
    KRVClipView& clip() { return scroll().clipView(); }
    KRVSelectManager& selection() { return *view().selectManager(); }

    // The window point of an inner point.
    QPointF at(KRVPoint inner)
    {
        // The point goes from inner to display, then to viewport, then to window coordinates.
        // mapTo needs an ancestor widget, which window() supplies.
        const NSPoint p = section->convertPointToDisplayFromInner(inner);
        return view().mapTo(view().window(), clip().viewportPointFromView(p));
    }
    // Only builds the event and does not queue it. The window point is worked out now, so scroll
    // and zoom before calling.
    pf::Event press(KRVPoint inner, quint64 modifiers = 0, int clicks = 1)
    {
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.locationInWindow = at(inner);
        event.modifierFlags = modifiers;
        event.clickCount = clicks;
        return event;
    }
    // Takes a window point, so inner points go through at first.
    static void post(pf::EventType type, QPointF where, quint64 modifiers = 0)
    {
        pf::Event event;
        event.type = type;
        event.locationInWindow = where;
        event.modifierFlags = modifiers;
        pf::EventPump::shared().postEvent(event);
    }

    // A closed square polygon of the side with its lower-left corner at the point, filed in
    // the section without undo.
    std::shared_ptr<KRVPolygon> square(KRVPoint corner, double side)
    {
        auto polygon = std::make_shared<KRVPolygon>();
        for (const KRVPoint p : {corner, KRVPoint{corner.x + side, corner.y, 0},
                                 KRVPoint{corner.x + side, corner.y + side, 0},
                                 KRVPoint{corner.x, corner.y + side, 0}})
            polygon->outLine()->appendPoint(p);
        // The four points give three edges; closing adds the fourth, back to the corner.
        polygon->outLine()->setIsPathClosed(true);
        polygon->setLayerItem(layers[0]);
        polygon->setSectionItem(section);
        polygon->makeRealBounds();
        section->addShapes({polygon});
        return polygon;
    }
    // An image of a red picture of the size in pixels (points), lower-left at the corner.
    std::shared_ptr<KRVImage> image(KRVPoint corner, QSize pixels = {40, 30})
    {
        QImage red(pixels, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QString error;
        auto shape = std::make_shared<KRVImage>();
        // The pause lasts until the function returns, so building the shape registers no step that
        // leftAnUndoStep would count.
        const pf::UndoRegistrationPause pause(document->undoManager());
        shape->setSectionItem(section);
        shape->setImage(KRVPicture::pictureWithImage(red, error));
        // Only the corner is passed, so the picture must already be set to supply the size.
        shape->setRectangle(shape->makeNaturalRectWithOrigin(corner));
        shape->setLayerItem(layers[0]);
        shape->makeRealBounds();
        section->addShapes({shape});
        return shape;
    }
    // Whether the last gesture left a step to undo.
    bool leftAnUndoStep()
    {
        // Ends the event's undo group before asking. A step registered before the gesture would
        // also give true.
        undo().endEventGroup();
        return undo().canUndo();
    }
};

} // namespace selectiontest
