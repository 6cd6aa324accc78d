#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"

#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

namespace pf {
struct Event;
}

class KRVDrawWindowController;
class KRVSectionItem;
class KRVSelectManager;
class KRVShape;
class KRVSnapMark;

// What the drawing model asks of a view that shapes draw into. The rules for stroke widths,
// colours, fills and dashes depend on the kind of view, not on its other behaviour, so a view
// says which kind it is:
//
//   Graphic        a section sheet of the document window
//   Layout         the layout sheet, which shows every section
//   PDFData        the off-screen view that makes PDF and pasteboard data
//   PredicateEdit  the search palette's preview, which zooms on its own
//   Preview        another preview that shows a section of its own (attach-arrow palette)
//
// Printing is no kind of its own: a graphic or layout view draws into a context that does
// not draw to the screen.
class KRVDrawingView {
public:
    enum class Kind { Graphic, Layout, PDFData, PredicateEdit, Preview };

    virtual ~KRVDrawingView() = default;

    virtual Kind drawingViewKind() const = 0;
    // The section the view shows; nullptr for a view that shows none.
    virtual std::shared_ptr<KRVSectionItem> sectionItem() const = 0;
    // The zoom the view draws at (1 = 100 %). Only the search palette's preview keeps its
    // own; the sheets zoom through their section's tab.
    virtual double zoomFactor() const = 0;

    // What the tracking loops of shapes ask of the view they run in.

    // The view's snapping engine; none for views that do not snap.
    virtual KRVSnapMark* snapMark() const { return nullptr; }
    // Through the view's snapping engine: the point a pointer at the point (section
    // coordinates) snaps to, the end point turned onto the nearest 15-degree ray from the start,
    // and the erasing of a mark still shown. A view that does not snap keeps the points as they
    // are and has no mark to erase.
    KRVPoint snappedPointAtPoint(KRVPoint point);
    KRVPoint snapOnAngle(KRVPoint start, KRVPoint end) const;
    // The end point moved onto the rect's diagonal through the start corner; unchanged in a
    // view that does not snap.
    KRVPoint snapOnRect(KRVRect rect, KRVPoint start, KRVPoint end) const;
    void eraseSnapMarkIfNeeded();
    // The document window the view belongs to: by default its section's document's.
    virtual KRVDrawWindowController* windowController() const;
    // A point of the window the view is in (an event's locationInWindow), in the view's
    // display coordinates. By default the view's display coordinates are its window's.
    virtual NSPoint convertPointFromWindow(QPointF windowPoint) const;
    // Marks a rect of the view (display coordinates) for redrawing: by default through the
    // section's tab, which tells the section's graphic view.
    virtual void setNeedsDisplayInRect(NSRect rect);
    // The copy of a shape the user is resizing by its handles, which snapping also offers;
    // none while no resize runs.
    virtual std::shared_ptr<KRVShape> resizeCopyShape() const { return nullptr; }

    // What a running tool asks of the view it runs in. A view that tracks no tools keeps
    // the defaults: nothing selected, no rubber-band timer, no highlight, events dropped.

    // The view's selection; none for a view that selects nothing. A view that selects makes
    // its manager with itself, which hooks receiveSelectedShapesDidChange to the manager's
    // changes.
    virtual KRVSelectManager* selectManager() const { return nullptr; }
    // Empties the view's selection; nothing in a view that selects nothing.
    void clearSelectedShapes() const;
    // The shape edited in place in the view; none while none is.
    virtual std::shared_ptr<KRVShape> editingShape() const { return nullptr; }
    // Makes the shape the one edited in place and opens its editing with the event (a new
    // text area opens for typing); nothing in a view that edits no shapes in place.
    virtual void startEditingShape(const std::shared_ptr<KRVShape>&, const pf::Event&) {}
    // The shape has left its section: when it is the one edited in place, the editing ends.
    virtual void endEditingOfShape(const KRVShape&) {}
    // The view's own manager changed the selection: the rect it touched is redrawn and the
    // cursor rects follow the new selection.
    void receiveSelectedShapesDidChange(const KRVSelectManager& manager);
    virtual void didChangeCursorRects() {}
    // The blinking redraw of the rubber-band rect a selection gesture left on screen.
    virtual bool isTimerDoing() const { return false; }
    virtual void stopTimerToDrawRubberBandRect() {}
    // Keeps the last rubber-band rect on screen, redrawn by the timer until it is stopped.
    virtual void setIsRubberBandVisible(bool) {}
    virtual void startTimerToDrawRubberBandRect() {}
    // The rubber band a tool moves in its own loop: a rect or a line between two display
    // points. A view without rubber bands keeps nothing and answers the zero points.
    virtual void setIsRubberBandRect(bool) {}
    virtual void setRubberBandStartPoint(NSPoint) {}
    virtual void setRubberBandEndPoint(NSPoint) {}
    virtual NSPoint rubberBandStartPoint() const { return {}; }
    virtual NSPoint rubberBandEndPoint() const { return {}; }
    // The rubber-band loops a tool runs in the view, until the mouse goes up: the rect
    // dragged from the event, in display coordinates (fullContain tells whether it was
    // dragged to the right, to take only shapes wholly inside), and the pick of two points
    // (section coordinates): the release that follows fixes the start, the next release the
    // end, both snapped when acceptSnap is on; copyFlag turns true when Option is held at the
    // end and is never cleared. A view without the loops answers the zero rect, and the start
    // point as the end.
    virtual NSRect rectRubberBandWithEvent(const pf::Event&, bool& fullContain)
    {
        fullContain = false;
        return {};
    }
    virtual void lineRubberBandFromStartPoint(KRVPoint& start, KRVPoint& end, bool /*acceptSnap*/,
                                              bool& /*copyFlag*/)
    {
        end = start;
    }
    virtual void lineRubberBandWithDraggingImageFromStartPoint(KRVPoint& start, KRVPoint& end,
                                                               bool /*acceptSnap*/,
                                                               bool& /*copyFlag*/)
    {
        end = start;
    }
    // The turn of the selection: the centre, the first point and the end point (section
    // coordinates). A view without the loop leaves them as they are.
    virtual void lineRubberBandForRotateCommandAtCenter(KRVPoint&, KRVPoint&, KRVPoint&, bool&) {}
    // The outline of what a highlighting tool shows under the mouse; none drops it.
    virtual void setHighlightPath(const std::optional<pf::BezierPath>&) {}
    // The shapes a creation tool is building, which the view draws over the sheet while they
    // grow; none when the tool has ended. A view that draws no tools' shapes ignores them.
    virtual void setCreatingShapes(const std::optional<std::vector<std::shared_ptr<KRVShape>>>&) {}
    // Events a tool's own loop does not handle, handed back to the view: the view's own
    // handling of the right button (its context menu), the wheel and the gestures, and the
    // key-down for the window's focus widget.
    virtual void rightMouseDown(const pf::Event&) {}
    virtual void keyDown(const pf::Event&) {}
    virtual void scrollWheel(const pf::Event&) {}
    virtual void magnifyWithEvent(const pf::Event&) {}
    virtual void beginGestureWithEvent(const pf::Event&) {}
    virtual void endGestureWithEvent(const pf::Event&) {}
    // Autoscroll while a drag leaves the visible rect: the loop passes each mouse position,
    // the view starts or stops its periodic events, and each periodic event scrolls.
    virtual std::optional<pf::Event> autoscrollEvent();
    virtual void doAutoscrollEvent() {}
    virtual void occurPeriodicEventsIfNeeded(const pf::Event&, NSPoint) {}
    virtual void stopPeriodicEvents() {}

protected:
    KRVDrawingView() = default;
    KRVDrawingView(const KRVDrawingView&) = default;
    KRVDrawingView& operator=(const KRVDrawingView&) = default;
};
