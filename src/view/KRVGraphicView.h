#pragma once

#include "shapes/KRVDrawingView.h"
#include "view/KRVTabViewItem.h"

#include "platform/AffineTransform.h"
#include "platform/EventPump.h"
#include "platform/GraphicsContext.h"

#include <QCursor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KRVClipView;
class KRVCommand;
class KRVImage;
class KRVModuleMan;
class KRVScrollView;
class KRVShape;
class KRVTabViewItem;
class QMenu;
class QMimeData;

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
    // over them, redraws where they were drawn and ends it; none after none does nothing.
    const std::optional<std::vector<std::shared_ptr<KRVShape>>>& creatingShapes() const
    {
        return m_creatingShapes;
    }
    void
    setCreatingShapes(const std::optional<std::vector<std::shared_ptr<KRVShape>>>& shapes) override;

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
    // view shows the picture frozen at the first step, scaled, and nothing over it, until no
    // step has come for the zoom pause. Without it the sheet as last drawn stands, scaled, for
    // the sheet under overlays drawn live, and is drawn anew once the pause has passed.
    void magnifyWithEvent(const pf::Event& event) override;
    bool liveMagnify() const { return m_liveMagnify; }
    void setLiveMagnify(bool on) { m_liveMagnify = on; }
    NSPoint magnifyOrigin() const { return m_magnifyOrigin; }
    void setMagnifyOrigin(NSPoint origin) { m_magnifyOrigin = origin; }
    // The zoom pause: liveMagnifyEndDelayMs after the last wheel or pinch zoom step the view
    // draws properly again (doEndLiveMagnify). The delay can be set (tests).
    void willEndLiveMagnifyAfterDelay();
    void cancelWillEndLiveMagnify();
    void doEndLiveMagnify();
    static constexpr int liveMagnifyEndDelayMs = 120;
    void setZoomPauseMs(int ms) { m_liveMagnifyEnd.setInterval(ms); }
    // Whether the sheet as drawn before the zoom steps stands, scaled, for the sheet (without
    // "speedyLiveMagnify"), as it does until the zoom pause has passed and the sheet has been
    // drawn anew.
    bool showsScaledSheet() const { return !m_scaledSheet.isNull(); }

    // Zooms and scrolls so that the rect (view coordinates) fills the visible area, centred.
    // A rect that gives no finite positive scale (an empty one from a file) changes nothing
    // and answers false.
    bool vsibleRectFitToRect(NSRect rect);
    // Multiplies the zoom by the factor, as far as the tab's zoom limits let it, keeping the
    // point (view coordinates) on its pixel. Scroll bars and redraw are the caller's.
    void zoomKeepingPoint(double factor, NSPoint point);
    // Shifts the view sideways by 28 screen points for the vertical text ruler: left when it
    // is shown, back when it is hidden. The ruler that the window shows anyway takes no room
    // of its own: nothing shifts then, and the shift back undoes only a shift made.
    void scrollForVerticalRuler(bool shown);
    // The in-place text editor's rulers take the window's command box: true hides the box
    // and gives its height to the sheets, false shows it again. A view in no document window
    // has no box.
    void scrollForUsesInspectorBar(bool uses);
    // Runs the rectangle loop from the press and fits the view to the rect when it is more
    // than 10 view points wide and high; a smaller rect changes nothing.
    void zoomUpViewWithEvent(const pf::Event& event);

    // Event entry (KRVGraphicViewEvents.cpp). A press goes to the shape edited in place, then
    // a double click on the selection starts editing, then the select tool's own cases, then
    // the current tool; a tool that picks shapes finds what is under the press in the snap
    // mark's snapped stack. The layout view routes presses its own way.
    virtual void mouseDown(const pf::Event& event);
    // Snapping and highlighting for the current tool; the tool itself is not called.
    void mouseMoved(const pf::Event& event);
    // The element under the pointer (section coordinates), for a tool that picks shapes (a
    // highlight type above 0): highlighted, and left in the snap mark's snapped stack for the
    // tool. The press and every move take it, and so does the end of a line rubber band. A tool
    // picks where the pointer is: the point is never snapped, since a snap (to the grid above all)
    // moves it off the outline the user pointed at.
    void pickElementUnderPointer(KRVPoint inner, const KRVCommand* command);
    // The middle button: a pan, or on a double click the fit to the paper.
    void otherMouseDown(const pf::Event& event);
    // Shows the context menu at the event, and returns when it has closed.
    void rightMouseDown(const pf::Event& event) override;
    QMenu* menuForEvent(const pf::Event& event);
    // Tab goes to the window; the start of a number goes to the field of a tool waiting for
    // it (takesNumberBeforeItRuns); every other key may choose a tool by its short-cut.
    void keyDown(const pf::Event& event) override;
    // Option switches between the tool's cursor and its alternate cursor.
    void flagsChanged(const pf::Event& event);
    // Steps of 48 screen points, and a zoom step about the pointer for a mouse wheel.
    void scrollWheel(const pf::Event& event) override;

    // In-place editing of the selection (KRVGraphicViewSelectTool.cpp): a press handed to
    // the edited shape answers whether it took it.
    bool continueEditingWithEvent(const pf::Event& event);
    void endEditing();
    void startEditingWithEvent(const pf::Event& event);
    void startEditingShape(const std::shared_ptr<KRVShape>& shape, const pf::Event& event) override;
    void startEditingWithEventWithModifierFlags(const pf::Event& event);
    void endEditingOfShape(const KRVShape& shape) override;

    // Cursor rects (KRVGraphicViewCursorRects.cpp): the resize cursor over the knobs of the
    // one selected shape while the select tool is current and nothing is edited in place;
    // the tab's document cursor elsewhere. Rects are in view coordinates.
    void resetCursorRects();
    void addCursorRects(const QList<NSRect>& rects);
    void discardCursorRects();
    const QList<NSRect>& cursorRects() const { return m_cursorRects; }
    void didChangeCursorRects() override;

    // Rubber bands (KRVGraphicViewRubberBand.cpp).
    NSRect rectRubberBandWithEvent(const pf::Event& event, bool& fullContain) override;
    void lineRubberBandFromStartPoint(KRVPoint& start, KRVPoint& end, bool acceptSnap,
                                      bool& copyFlag) override;
    // The pick of two points with the outline picture of the selection following the mouse
    // (moving the selection by mouse).
    void lineRubberBandWithDraggingImageFromStartPoint(KRVPoint& start, KRVPoint& end,
                                                       bool acceptSnap, bool& copyFlag) override;
    // Three clicks, each snapped: the centre, the first point, the end point; between the
    // first two a band runs from the centre, after them the picture turns about it. Shift
    // after the centre keeps the point on the angles from it.
    void lineRubberBandForRotateCommandAtCenter(KRVPoint& center, KRVPoint& start, KRVPoint& end,
                                                bool& copyFlag) override;
    void startTimerToDrawRubberBandRect() override;
    void requestDrawingRubberBandRect();
    void stopTimerToDrawRubberBandRect() override;
    bool isTimerDoing() const override { return m_rubberBandTimer.isActive(); }
    NSPoint rubberBandStartPoint() const override { return m_rubberBandStartPoint; }
    NSPoint rubberBandEndPoint() const override { return m_rubberBandEndPoint; }
    // Undoable, for a tool that draws its own band through the view.
    void setRubberBandStartPoint(NSPoint point) override;
    void setRubberBandEndPoint(NSPoint point) override;
    bool isRubberBandVisible() const { return m_isRubberBandVisible; }
    void setIsRubberBandVisible(bool on) override { m_isRubberBandVisible = on; }
    bool isRubberBandRect() const { return m_isRubberBandRect; }
    void setIsRubberBandRect(bool on) override { m_isRubberBandRect = on; }
    // The rect spanned by the two points, in single precision.
    NSRect rubberBandRect() const;
    // The dash phase counter of the rectangle, one more after each drawing; the drawings use
    // the phases 0 to 9 in turn, so the dash marches round every ten.
    double rubberBandPhase() const { return m_phase; }
    // The band when it is visible, as a rect or a line; the views draw it over the shapes
    // and handles and under the snap mark.
    void drawRubberBandInRect(pf::GraphicsContext& context, NSRect rect);
    void drawRubberBandRectInRect(pf::GraphicsContext& context, NSRect rect);
    void drawRubberBandLineInRect(pf::GraphicsContext& context, NSRect rect);
    static constexpr int rubberBandTimerIntervalMs = 200;

private:
    void pickPointLoop(KRVPoint& start, KRVPoint& end, bool acceptSnap, bool& copyFlag,
                       bool withDraggingImage);
    // The next event of a pick loop: periodic events scroll, gestures and magnification go
    // to the view's own handling, and the loop sees only the rest. None when the pump ends.
    std::optional<pf::Event> nextPickEvent();
    // The view's context menu for a right click inside a pick; true when the running tool's
    // choice asked the pick to stop.
    bool rightClickEndsPick(const pf::Event& event, KRVCommand* action);
    // The last point of a pick: autoscroll stops, and Option held on the event asks for a copy.
    void finishPick(const pf::Event& event, KRVPoint p, KRVPoint& end, bool& copyFlag);
    // The end of a loop with the dragging picture: picture and band gone, the view redrawn.
    void endDraggingImageLoop();

public:
    // The select tool's own handling of a press: a knob of the one selected shape resizes it,
    // a press held still on a selected image drags a pattern gradient out of it, a press on
    // the selection moves it (Option: copies); anything else goes to the select tool.
    void mouseDownWithSelectTool(const pf::Event& event);

    // Moving and resizing the selection. Each runs a tracking loop until the button goes up;
    // everything one loop does is one undo step.
    // The knob of the one selected shape under the point (view coordinates); 0 for none.
    quint32 selectedShapeKnobOnMousePoint(NSPoint point) const;
    // Resizes the one selected shape by the knob as the mouse drags it; a press released
    // before the pointer has moved shortestDrag changes nothing and makes no undo step.
    void selectedShapesResizeBymouseDragged(const pf::Event& event, quint32 knob);
    // Moves the selection with the mouse, and with Option held at the release leaves a copy
    // of each shape at its old place. False (nothing moved, no undo) for a move under
    // shortestDrag.
    bool selectedShapesMoveBymouseDragged(const pf::Event& event);
    // Display points: a drag shorter than this is a click.
    static constexpr float shortestDrag = 0.01f;
    // Moves every selected shape by the size (section coordinates), in selection order.
    void selectShapesMoveToSize(KRVSize size);
    // Autoscroll while a tracking loop's drag is outside the visible rect: periodic events
    // after 0.1 s every 0.1 s, each scrolling by the last drag event outside.
    static constexpr double autoscrollDelaySeconds = 0.1;
    static constexpr double autoscrollPeriodSeconds = 0.1;
    std::optional<pf::Event> autoscrollEvent() override { return m_autoscrollEvent; }
    bool isPeriodic() const { return m_isPeriodic; }
    void occurPeriodicEventsIfNeeded(const pf::Event& event, NSPoint point) override;
    void doAutoscrollEvent() override;
    void stopPeriodicEvents() override;

    // The outline picture that follows the mouse while the selection moves or turns: one
    // picture unit a screen point, a margin of 4 units, light grey on a dark sheet.
    // Builds it and answers the view rect it covers (without the margin) in `rect`.
    void makeDraggingImageToRect(NSRect& rect);
    // Places the picture moved by the mouse's displacement from the start (view coordinates,
    // ratio 1 / zoom); answers the view rect it covers.
    NSRect moveDraggingImageWithCurPoint(NSPoint current, NSPoint imageOrigin, NSPoint start,
                                         double ratio);
    // Places the picture turned about the centre by the angle from the first point to the
    // current one; answers a view rect that holds it.
    NSRect rotateDraggingImageWithCurPoint(NSPoint current, NSPoint imageOrigin, NSPoint firstPoint,
                                           NSPoint center, double ratio);
    // The turn from the first point to the current one about the centre, counter-clockwise,
    // in [0, 360) degrees.
    static double draggingImageAngle(NSPoint current, NSPoint firstPoint, NSPoint center);
    void drawDraggingShapesImageInRect(NSRect rect);
    const QImage& draggingImage() const { return m_draggingImage; }
    // The picture's size in picture units, as made (single precision).
    NSSize draggingImageSize() const { return m_draggingImageSize; }
    void setDraggingImage(const QImage& image);
    const std::optional<pf::AffineTransform>& draggingImageTransform() const
    {
        return m_draggingImageTransform;
    }
    void setDraggingImageTransform(std::optional<pf::AffineTransform> transform)
    {
        m_draggingImageTransform = std::move(transform);
    }

    // The gradient drag out of a selected image: a press held still for 0.8 s starts a drag
    // of a pattern gradient made from the image's picture (true). A release or a move before
    // then answers false and is left for the caller's loop.
    bool createGradientWithEvent(const pf::Event& event, KRVImage& image);

    // Drops. Colours and gradients fill the fillable shape under the drop; files become images
    // stacked upwards from the drop; image data becomes one image with its lower-left corner
    // at the drop. Locations are in view coordinates.
    Qt::DropAction dragOperationForDraggingInfo(const QMimeData& data, NSPoint location) const;
    void concludeDragOperation(const QMimeData& data, NSPoint location);
    // An image shape of the picture in the data, selected alone; false, nothing changed, when
    // the data holds no readable picture.
    bool makeNewImageFromPasteboard(const QMimeData& data, KRVPoint origin);
    // An image shape of the picture file, not selected; none for a file of no picture type
    // or one that does not read.
    std::shared_ptr<KRVImage> makeNewImageFromContentsOfFile(const QString& path, KRVPoint origin);
    // An SVG file as a group; none while SVG files cannot be read (the user is told).
    std::shared_ptr<KRVShape> makeNewGroupFromSVGFile(const QString& path, KRVPoint point);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Claims a key that keyDown types into the waiting tool's field before a menu takes it.
    bool takesShortcutOverride(QKeyEvent& event);
    // Whether the key starts a number for the current tool, which waits for its first click.
    static bool takesNumberTypedHere(const pf::Event& key);
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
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
    // The live overlays over the sheet or its buffer image, in drawing order; the moving
    // selection's picture only when asked (its place is stale for one drawing after a scroll).
    void drawOverlays(pf::GraphicsContext& context, NSRect rect, bool withDraggingImage = true);

private:
    void paintViewportRect(QPainter& painter, const QRect& pixels);
    // The Qt input events of the view, converted, to their handlers; false for one that
    // converts to no event.
    bool dispatchInput(QEvent& event);
    // The wheel's own handling; false when the scroll view is to scroll plainly instead.
    bool handleScrollWheel(const pf::Event& event);
    // The resize cursor inside a cursor rect, the document cursor outside.
    void updateCursorAtPoint(NSPoint point);
    void showCursor(const std::optional<QCursor>& cursor);
    // Scrolls the clip by how far the event lies outside the visible rect.
    void autoscrollWithEvent(const pf::Event& event);
    void paintThroughSheet(QPainter& painter, const QRegion& region);
    // An image standing for the view rect `shows`, scaled to where that rect lies now, over
    // the colour around it.
    void drawStandIn(QPainter& painter, const QRegion& region, const QImage& image, NSRect shows,
                     const QColor& around) const;
    // The pictures that stand for the sheet while wheel or pinch zoom steps last, taken before
    // the first step: the frozen picture of live magnification (and where it was taken), or
    // the sheet as drawn (a view without a sheet layer draws every step instead).
    void freezeForLiveMagnify();
    void keepSheetForZoomSteps();
    // After a zoom step: the zoom pause starts again, and live magnification is on when asked.
    void restartZoomPause(bool speedy);
    // After the zoom pause, once the events that came meanwhile have been handled: draws the
    // sheet anew and shows it.
    void renderSettledSheet();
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
    bool m_shiftedForVerticalRuler = false;
    bool m_shouldAntialias = false;
    NSPoint m_magnifyOrigin;
    std::optional<pf::BezierPath> m_highlightPath;
    NSPoint m_dissolvePoint;
    QImage m_bufferImage;
    NSRect m_bufferRect;
    QImage m_sheet;
    // The sheet as drawn before a run of zoom steps, with the view rect it shows.
    QImage m_scaledSheet;
    NSRect m_scaledSheetRect;
    NSPoint m_sheetOrigin;
    double m_sheetZoom = 0;
    QRegion m_sheetDirty;
    std::unique_ptr<KRVModuleMan> m_moduleMan;
    QTimer m_liveMagnifyEnd;
    QTimer m_settle;
    QList<NSRect> m_cursorRects;
    bool m_inCursorRect = false;
    QTimer m_rubberBandTimer;
    NSPoint m_rubberBandStartPoint;
    NSPoint m_rubberBandEndPoint;
    bool m_isRubberBandVisible = false;
    bool m_isRubberBandRect = false;
    double m_phase = 0;
    QImage m_draggingImage;
    NSSize m_draggingImageSize;
    std::optional<pf::AffineTransform> m_draggingImageTransform;
    // Where the picture is drawn, in its own units before the transform.
    NSPoint m_draggingImageOrigin;
    bool m_isPeriodic = false;
    std::optional<pf::Event> m_autoscrollEvent;
};
