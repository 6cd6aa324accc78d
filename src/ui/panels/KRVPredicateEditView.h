#pragma once

#include "geometry/KRVPoint.h"
#include "shapes/KRVDrawingView.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class KRVPredicatePaletteController;
class QMenu;

// The search palette's preview: the shapes of the palette's target that match its condition,
// drawn in the section's display coordinates at the preview's own zoom (which the drawing
// options take for the line widths). The wheel zooms by 1.25 or 0.8 about the pointer; a
// trackpad's scrolling, and a horizontal wheel, pan by 48 points over the zoom; the middle
// button drags the drawing; a pinch zooms by 1.111 or 0.9. Its context menu fits the paper or
// the matching shapes.
class KRVPredicateEditView : public QWidget, public KRVDrawingView {
    Q_OBJECT
public:
    explicit KRVPredicateEditView(KRVPredicatePaletteController* controller,
                                  QWidget* parent = nullptr);
    ~KRVPredicateEditView() override;

    KRVPredicatePaletteController* controller() const { return m_controller; }

    Kind drawingViewKind() const override { return Kind::PredicateEdit; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override;
    double zoomFactor() const override { return m_zoomFactor; }
    double recipZoom() const { return 1.0 / m_zoomFactor; }
    // Relative: the zoom is multiplied by the factor, kept within the sheets' zoom limits; the
    // bottom-left corner stays.
    void setZoomFactor(double factor);
    // The display point at the view's bottom-left corner.
    NSPoint visibleOrigin() const { return m_origin; }
    void setVisibleOrigin(NSPoint origin);
    // The display rect the view shows.
    NSRect visibleRect() const;
    // Display coordinates of a point of the widget, and back.
    NSPoint displayPointFromWidget(QPointF point) const;
    QPointF widgetPointFromDisplay(NSPoint point) const;
    // Zooms by the factor keeping the display point under the widget point where it is.
    void zoomAbout(QPointF widgetPoint, double factor);
    // Shows the display rect whole and centred. An empty or non-finite rect changes nothing.
    void vsibleRectFitToRect(NSRect rect);
    // The section rect of a display rect; the zero rect without a section.
    KRVRect convertRectToInnerFromDisplay(NSRect rect) const;
    bool beginGesture() const { return m_beginGesture; }

    QMenu& contextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    KRVPredicatePaletteController* m_controller;
    double m_zoomFactor = 1.0;
    NSPoint m_origin;
    bool m_beginGesture = false;
    bool m_panning = false;
    QPointF m_panFrom;
    QMenu* m_contextMenu = nullptr;
};
