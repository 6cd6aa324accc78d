#pragma once

#include "view/KRVDrawingView.h"

#include "platform/GraphicsContext.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class KRVClipView;
class KRVModuleMan;
class KRVScrollView;
class KRVShape;
class KRVTabViewItem;

// The drawing and event view of one section: the viewport of the section's scroll view. It
// shows the part of the section's document view that the scroll view's clip model makes
// visible, and zooms and scrolls through that model and the section's tab.
//
// View coordinates are display points, y up, as the section item converts them; the view
// owns the section's snapping engine and selection.
class KRVGraphicView : public QWidget, public KRVDrawingView {
    Q_OBJECT
public:
    explicit KRVGraphicView(QWidget* parent = nullptr);
    ~KRVGraphicView() override;

    Kind drawingViewKind() const override { return Kind::Graphic; }
    // None while no tab is set.
    std::shared_ptr<KRVSectionItem> sectionItem() const override;
    // The tab's zoom; 1 without a tab.
    double zoomFactor() const override;
    KRVSnapMark* snapMark() const override { return m_snapMark.get(); }
    KRVSelectManager* selectManager() const override { return m_selectManager.get(); }
    NSPoint convertPointFromWindow(QPointF windowPoint) const override;
    void setNeedsDisplayInRect(NSRect rect) override;
    std::shared_ptr<KRVShape> resizeCopyShape() const override { return m_resizeCopyShape; }
    void setResizeCopyShape(const std::shared_ptr<KRVShape>& shape) { m_resizeCopyShape = shape; }

    // The tab that holds the view; it owns the scroll view and so the view.
    KRVTabViewItem* tabViewItem() const { return m_tabViewItem; }
    void setTabViewItem(KRVTabViewItem* item);
    // The scroll view the view is the viewport of, and its clip model; none before it is set
    // up in one.
    KRVScrollView* scrollView() const;
    void setScrollView(KRVScrollView* scrollView);
    KRVClipView* clipView() const;

    // The visible area in view coordinates; the zero rect outside a scroll view.
    NSRect visibleRect() const;
    // Marks the whole visible area for redrawing.
    void setNeedsDisplay();

    // The MIME types the view takes dropped: colours, gradients, files, then the image types
    // the image reader knows.
    static QStringList dragTypes();
    // Whether any shape's class differs from the first shape's (the exact class: a subclass
    // differs); false for none or one.
    static bool hasDiffAboutClassInShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);

    // Dragging state: while on, a frozen copy of the sheet (the buffer image, with the view
    // rect it shows) stands for the section and only the overlays are drawn live. Turning it
    // on takes a new copy every time, turning it off drops it.
    bool isDragging() const { return m_isDragging; }
    void setIsDragging(bool on);
    // The stored copy; null while none is stored.
    const QImage& bufferImage() const { return m_bufferImage; }
    // Stores the image as the copy of the visible rect of now.
    void setBufferImage(const QImage& image);
    NSRect bufferRect() const { return m_bufferRect; }
    void refreshBufferImage();
    void clearBufferImage() { setBufferImage(QImage()); }
    // The sheet of the visible area as drawn now, one pixel a device pixel, without the
    // overlays: a copy of the sheet layer, which only parts not yet drawn are rendered for.
    QImage createBufferImage();
    bool ignoreDragging() const { return m_ignoreDragging; }
    void setIgnoreDragging(bool on) { m_ignoreDragging = on; }
    bool isMoving() const { return m_isMoving; }
    void setIsMoving(bool on) { m_isMoving = on; }
    // While the view is panned by hand, the buffer image is drawn whole with its lower-left
    // corner here (view coordinates) and nothing else; the zero point turns that off.
    NSPoint dissolvePoint() const { return m_dissolvePoint; }
    void setDissolvePoint(NSPoint point) { m_dissolvePoint = point; }

    // The sheet layer: background, grid, paper, shapes and the module overlay of the visible
    // area at device resolution, kept between paints. A redraw asked for (setNeedsDisplay…)
    // renders its part again; a scroll by whole pixels shifts it and renders the strip that
    // comes into view; any other change of zoom, size or origin renders it whole.
    const QImage& sheetImage() const { return m_sheet; }
    // The part (viewport pixels) still to render.
    const QRegion& sheetDirtyRegion() const { return m_sheetDirty; }

    // Two overlays, drawn when their shapes' bounds meet the rect (section coordinates): the
    // shapes a command is creating, and the shape edited in place, clipped to its bounds.
    void drawCreatingShapesInRect(KRVRect innerRect);
    void drawEditingShapeInRect(KRVRect innerRect);

    // Shapes a command is creating, drawn over the picture of the dragging state. Shapes
    // start the dragging state with a fresh picture; none after shapes erases the snap mark
    // over them and ends it; none after none does nothing.
    const std::optional<std::vector<std::shared_ptr<KRVShape>>>& creatingShapes() const
    {
        return m_creatingShapes;
    }
    void setCreatingShapes(const std::optional<std::vector<std::shared_ptr<KRVShape>>>& shapes);

    // Redraws the old and the new outline, each grown by 3 screen points and one view point,
    // and leaves the dragging state; nothing when the path equals the one stored.
    void setHighlightPath(const std::optional<pf::BezierPath>& path) override;
    const std::optional<pf::BezierPath>& highlightPath() const { return m_highlightPath; }

    std::shared_ptr<KRVShape> editingShape() const override { return m_editingShape; }
    void setEditingShape(const std::shared_ptr<KRVShape>& shape) { m_editingShape = shape; }

    // The view's own antialias flag (the window's flag decides how it draws): stored as
    // whether the value given is 1.
    void setShouldAntialias(int value) { m_shouldAntialias = value == 1; }
    bool shoudAntialias() const { return m_shouldAntialias; }

    const pf::Shadow& shadow() const { return m_shadow; }
    pf::Shadow& shadow() { return m_shadow; }
    const pf::Shadow& highlightShadow() const { return m_highlightShadow; }
    pf::Shadow& highlightShadow() { return m_highlightShadow; }

    // Gestures. A touch sequence or a begin/end gesture pair sets beginGesture while it lasts;
    // the wheel then scrolls plainly.
    bool beginGesture() const { return m_beginGesture; }
    void setBeginGesture(bool on) { m_beginGesture = on; }
    void beginGestureWithEvent(const pf::Event& event) override;
    void endGestureWithEvent(const pf::Event& event) override;
    // One zoom step by the sign of the magnification (in by 1.111, out by 0.9), keeping the
    // point under the pointer on its pixel; 0 only redraws. With "speedyLiveMagnify" set the
    // view shows the picture frozen at the first step, scaled, until no step has come for
    // 0.12 s.
    void magnifyWithEvent(const pf::Event& event) override;
    bool liveMagnify() const { return m_liveMagnify; }
    void setLiveMagnify(bool on) { m_liveMagnify = on; }
    NSPoint magnifyOrigin() const { return m_magnifyOrigin; }
    void setMagnifyOrigin(NSPoint origin) { m_magnifyOrigin = origin; }
    void willEndLiveMagnifyAfterDelay();
    void cancelWillEndLiveMagnify();
    void doEndLiveMagnify();
    static constexpr int liveMagnifyEndDelayMs = 120;

    // Zooms and scrolls so that the rect (view coordinates) fills the visible area, centred.
    // A rect that gives no finite positive scale (an empty one from a file) changes nothing
    // and answers false.
    bool vsibleRectFitToRect(NSRect rect);
    // Shifts the view sideways by 28 screen points for the vertical text ruler: left when it
    // is shown, back when it is hidden.
    void scrollForVerticalRuler(bool shown);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Draws the view's area `rect` (view coordinates) into the current graphics context, set
    // up for view coordinates: in one of the three states (live magnification, dragging,
    // normal) and with the overlays. Painting on screen goes through the sheet layer instead,
    // for views that keep one.
    virtual void drawRect(NSRect rect);
    // What the sheet layer holds, drawn into the current graphics context: the background,
    // the grid, the paper, the section's shapes and, in a plain graphic view with "modulMan"
    // on, the module overlay.
    virtual void drawSheetInRect(NSRect rect);
    // Whether paints go through the sheet layer; a view that draws otherwise paints through
    // drawRect.
    virtual bool usesSheetLayer() const { return true; }
    // The live overlays over the sheet or its buffer image, in drawing order.
    void drawOverlays(pf::GraphicsContext& context, NSRect rect);

private:
    void paintViewportRect(QPainter& painter, const QRect& pixels);
    void paintThroughSheet(QPainter& painter, const QRegion& region);
    void drawBufferImage(QPainter& painter, const QRect& pixels) const;
    void drawHighlightPath(pf::GraphicsContext& context);
    bool drawsModuleOverlay() const;
    // Whether the module overlay is drawn somewhere in the visible rect.
    bool showsModuleOverlay(NSRect visible);
    // Brings the sheet to the clip's size, zoom and origin, shifting or dropping its pixels.
    void syncSheet();
    void renderSheet(const QRegion& region);

    QPointer<KRVTabViewItem> m_tabViewItem;
    QPointer<KRVScrollView> m_scrollView;
    QMetaObject::Connection m_tabRedraws;
    QMetaObject::Connection m_tabBackground;
    std::unique_ptr<KRVSnapMark> m_snapMark;
    std::unique_ptr<KRVSelectManager> m_selectManager;
    pf::Shadow m_shadow;
    pf::Shadow m_highlightShadow;
    std::optional<std::vector<std::shared_ptr<KRVShape>>> m_creatingShapes;
    std::shared_ptr<KRVShape> m_editingShape;
    std::shared_ptr<KRVShape> m_resizeCopyShape;
    bool m_isDragging = false;
    bool m_isMoving = false;
    bool m_ignoreDragging = false;
    bool m_beginGesture = false;
    bool m_liveMagnify = false;
    bool m_shouldAntialias = false;
    NSPoint m_magnifyOrigin;
    std::optional<pf::BezierPath> m_highlightPath;
    NSPoint m_dissolvePoint;
    QImage m_bufferImage;
    NSRect m_bufferRect;
    QImage m_sheet;
    NSPoint m_sheetOrigin;
    double m_sheetZoom = 0;
    QRegion m_sheetDirty;
    std::unique_ptr<KRVModuleMan> m_moduleMan;
    QTimer m_liveMagnifyEnd;
};
