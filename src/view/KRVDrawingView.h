#pragma once

#include "geometry/KRVPoint.h"

#include <QPointF>

#include <memory>

class KRVDrawWindowController;
class KRVSectionItem;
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

protected:
    KRVDrawingView() = default;
    KRVDrawingView(const KRVDrawingView&) = default;
    KRVDrawingView& operator=(const KRVDrawingView&) = default;
};
