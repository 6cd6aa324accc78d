#pragma once

#include "geometry/KRVPoint.h"
#include "platform/NotificationCenter.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class KRVDrawingView;
class KRVShape;
class KRVSnapReceiver;
namespace pf {
struct Event;
}

inline const QString KRVSelectedShapesDidChangeNotification =
    QStringLiteral("selectedShapesDidChange");

// The shapes selected in one graphic view's section. Commands, views, palettes and scripts
// change the selection only here; after each change the manager keeps the display rect the
// change touched and posts KRVSelectedShapesDidChangeNotification with itself as object, and
// its view redraws that rect.
//
// "No selection" (none, after a clear) and an empty selection select nothing alike; they
// differ in what the next change redraws. A shape is selected at most once: a list that names
// a shape twice (a script's) selects it once, so a move of the selection moves it once.
//
// The view makes its manager and keeps it as long as it lives; the manager hooks the view's
// handler (KRVDrawingView::receiveSelectedShapesDidChange) to its own notifications.
class KRVSelectManager {
public:
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

    explicit KRVSelectManager(KRVDrawingView* view);
    ~KRVSelectManager();
    KRVSelectManager(const KRVSelectManager&) = delete;
    KRVSelectManager& operator=(const KRVSelectManager&) = delete;

    KRVDrawingView* myView() const { return m_view; }

    // The selection in selection order; none after a clear. The setter changes nothing else:
    // no redraw, no notification.
    const std::optional<ShapeList>& selectedShapes() const { return m_selectedShapes; }
    void setSelectedShapes(std::optional<ShapeList> shapes)
    {
        m_selectedShapes = std::move(shapes);
    }

    bool isSelectedShapes() const { return countOfSelectedShapes() > 0; }
    bool isOnlyOneSelectedShapes() const { return countOfSelectedShapes() == 1; }
    unsigned long countOfSelectedShapes() const;
    std::shared_ptr<KRVShape> selectedFirstShape() const { return selectedShapeAt(0); }
    std::shared_ptr<KRVShape> selectedSecondShape() const { return selectedShapeAt(1); }
    // That very shape is selected.
    bool isSelectedForShape(const KRVShape* shape) const;

    // Appends the shapes not selected yet, in the list's order, and redraws the whole new
    // selection; with no selection the list becomes it. An empty list changes nothing; a list
    // of selected shapes still posts.
    void addSelectedShapes(const ShapeList& shapes);
    // Makes the list the selection and redraws what was and what is selected: the old
    // selection where it was last redrawn and where it is now. An empty list changes nothing
    // and does not clear.
    void replaceSelectedShapes(const ShapeList& shapes);
    // Keeps the selected shapes not in the list and redraws the old selection as
    // replaceSelectedShapes does; posts even when none of them was. Nothing while nothing is
    // selected or the list is empty.
    void removeSelectedShapes(const ShapeList& shapes);
    // Selects nothing (none); posts when there was a selection, even an empty one.
    void clearSelectedShapes();

    // The selection in the document's layer order (the first layer of the layer list first;
    // a shape whose layer is not in the list last), within a layer from the bottom of the
    // drawing order up; shapes of equal position keep their selection order. None without
    // a selection.
    std::optional<ShapeList> sortedSelectedShapes() const;
    // The selection in the order it is drawn, the bottom first (KRVShapesInDrawingOrder):
    // the order in which copies of it are added. Empty without a selection.
    ShapeList selectedShapesInDrawingOrder() const;

    // The display rect the last change touched.
    NSRect refreshBounds() const { return m_refreshBounds; }
    void setRefreshBounds(NSRect rect) { m_refreshBounds = rect; }
    // The display rect of the shapes' real bounds, padded by 3 section units on every side.
    NSRect boundsFromArray(const ShapeList& shapes) const;
    void postSelectedShapesDidChange();

    // The argument `real` of the operations below is the number of section millimetres one
    // screen millimetre shows: the section's scale factor over the tab's zoom. Hit ranges and
    // handles are six screen points of it.
    static double handleSizeWithReal(double real);

    // Draws the handles of the selected shapes whose real bounds meet or touch the rect
    // (section coordinates) into the current graphics context, through the section's display
    // transform.
    void drawNobOfSelectedShapesInRect(KRVRect rect, double real) const;
    // The first selected shape under the point (section coordinates); failing that, the first
    // whose drawn handles are under it, which on a shape smaller than its handles reach beyond
    // the shape: a press anywhere on what shows selected takes the shape.
    std::shared_ptr<KRVShape> selectedShapeUndoerPoint(KRVPoint point, double real) const;
    bool isSelectedShapesUnderPoint(KRVPoint point, double real) const;
    // The first selected shape with a part under the point fills the record.
    bool selectElementByPoint(KRVPoint point, const pf::Event* event, double real,
                              QVariantMap& record) const;
    // Each selected shape with parts in the rect adds a record of them to the list.
    bool selectElementInRect(KRVRect rect, const pf::Event* event, KRVDrawingView* view,
                             QVariantList& records) const;
    // The first selected shape that offers a snap point within 3 screen points of the point
    // hands it to the mark.
    bool snappedPointSnapMask(quint64 mask, KRVSnapReceiver& mark, KRVPoint point) const;

private:
    std::shared_ptr<KRVShape> selectedShapeAt(std::size_t index) const;
    double sectionScaleFactor() const;
    // Where the selection's handles may be on screen: the rect of the last change and the
    // padded bounds of the selection now.
    NSRect selectionShownBounds() const;

    KRVDrawingView* m_view;
    std::optional<ShapeList> m_selectedShapes;
    NSRect m_refreshBounds;
    pf::ObserverToken m_viewObservation;
};
