#pragma once

#include "geometry/KRVPoint.h"
#include "platform/EventPump.h"

#include <QCursor>
#include <QImage>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class KRVArc;
class KRVCircle;
class KRVDocument;
class KRVDrawingView;
class KRVPolygon;
class KRVRectangle;
class KRVSelectManager;
class KRVShape;
class QLineEdit;
class QMenu;
class QWidget;

inline const QString KRVSelectedShapeMoveingDidChangeNotification =
    QStringLiteral("selectedShapeMoveingDidChange");

// Why a click of a tool that picks an element took nothing: the reasons several tools give.
inline const QString KRVNoStraightEdgeUnderPointer =
    QStringLiteral("No straight edge under the pointer.");
inline const QString KRVNoCircleOrArcUnderPointer =
    QStringLiteral("No circle or arc under the pointer.");

// The base of every tool. Each tool is one long-lived instance that the command manager
// makes from the registry and keeps under its command name; the base class is registered
// too, as "command", for the middle-button pan outside a running tool and the model helpers
// every tool shares.
//
// Tags: 99 or less edits the current layer (a mouse-down does not run it while that layer
// is locked); 203 to 205 leave the rubber-band rect of a selection gesture blinking, so the
// tool can still use it; 999 until the registry sets one.
class KRVCommand {
public:
    KRVCommand();
    virtual ~KRVCommand();
    KRVCommand(const KRVCommand&) = delete;
    KRVCommand& operator=(const KRVCommand&) = delete;

    // Filled from the registry; the base class never changes them afterwards.
    const QString& commandName() const { return m_commandName; }
    void setCommandName(const QString& name) { m_commandName = name; }
    // The class the registry made the tool of, exactly: a subclass has its own name. Empty
    // for a tool made outside the registry.
    const QString& commandClassName() const { return m_commandClassName; }
    void setCommandClassName(const QString& name) { m_commandClassName = name; }
    long commandTag() const { return m_commandTag; }
    void setCommandTag(long tag) { m_commandTag = tag; }
    long highlightType() const { return m_highlightType; }
    void setHighlightType(long type) { m_highlightType = type; }
    bool isAction() const { return m_isAction; }
    void setIsAction(bool on) { m_isAction = on; }
    bool isTemporary() const { return m_isTemporary; }
    void setIsTemporary(bool on) { m_isTemporary = on; }
    bool acceptSnap() const { return m_acceptSnap; }
    void setAcceptSnap(bool on) { m_acceptSnap = on; }
    bool instantAction() const { return m_instantAction; }
    void setInstantAction(bool on) { m_instantAction = on; }
    // The tool panel's icon and the name of its image; null without one.
    const QImage& iconImage() const { return m_iconImage; }
    void setIconImage(const QImage& image) { m_iconImage = image; }
    const QString& iconName() const { return m_iconName; }
    void setIconName(const QString& name) { m_iconName = name; }

    // The cursor the views show while the tool is current; each tool sets its own, none keeps
    // the cursor the views have.
    const std::optional<QCursor>& commandCursor() const { return m_commandCursor; }
    void setCommandCursor(std::optional<QCursor> cursor) { m_commandCursor = std::move(cursor); }
    // True while the tool runs (actionCommandWithEvent).
    bool actionDoing() const { return m_actionDoing; }
    void setActionDoing(bool on) { m_actionDoing = on; }
    // A request to end the running tracking loop early (a menu item of the tool's own
    // context menu); every run starts with it off.
    bool stopAction() const { return m_stopAction; }
    void setStopAction(bool on) { m_stopAction = on; }

    // Whether the selection holds something the tool works on, beyond what its tag asks of the
    // selection: a menu item of a tool answering false is unavailable. The base answers true.
    virtual bool hasSomethingToActOnInSelection(const KRVSelectManager& selection) const;

    // The switch asks the new tool first (false keeps the old tool), then tells the new tool
    // it becomes current and the old one that it leaves. The base accepts and does nothing.
    virtual bool acceptCurrentCommandAtView(KRVDrawingView* view);
    virtual void willBecomeCurrentCommandAtView(KRVDrawingView* view);
    virtual void willLeaveCurrentCommandAtView(KRVDrawingView* view);

    // Hooks of the tool's own views and menus; the base has none of them.
    // The cursor shown while Option is held.
    virtual std::optional<QCursor> alternateCommandCursor() const { return std::nullopt; }
    // The value view the command panel shows for the tool; empty for none.
    virtual QString commandViewName() const { return QString(); }
    virtual QWidget* firstKeyControl() const { return nullptr; }
    virtual QWidget* lastKeyControl() const { return nullptr; }
    // The context menu while the tool runs.
    virtual QMenu* commandContextMenu(KRVDrawingView* view);
    // Whether a right click shows that menu already while the tool waits for its first click:
    // true for a tool of one click whose menu runs it. The base shows it only while it runs.
    virtual bool offersMenuBeforeItRuns() const { return false; }
    // The command panel's text fields ask the current tool before they end editing.
    virtual bool controlTextShouldEndEditing(QLineEdit* control);
    // Whether a number typed on the sheet while the tool waits for its first click is a value
    // for the tool's first field rather than a short-cut: true for a tool whose clicks need a
    // number given beforehand. The base keeps the digits the tools' keys until a run begins.
    virtual bool takesNumberBeforeItRuns() const { return false; }

    // The event kinds a tool's own loop reads: the left button, the right button's press and
    // release, mouse moves, keys, periodic events, the wheel, the other buttons' press and
    // release, magnify and the gesture brackets (0x46590C7E).
    virtual pf::EventMask createCommandMask() const;

    // The one entry by which a tool runs, with no event for a tool chosen by name and no view
    // when no document window is in front: the tool takes the view's document, is the
    // application's running command while its work runs, and lets go of the document after.
    // The tool tracks the mouse in the view (a pf::TrackingScope of it): its loops read only
    // the view's events, and Escape, a press elsewhere or another tool chosen end them (see
    // trackingCancelled). When the outermost run is over, the keyboard focus comes back to
    // the view from the fields of the tool's value view, and a tool chosen during the run is
    // chosen.
    void actionCommandWithEvent(const pf::Event* event, KRVDrawingView* view);
    // Whether the user ended the tracking of the run under way (Escape, a press outside the
    // view, another tool chosen, Cancel in the context menu): its loops have ended early and
    // the tool leaves everything as it was.
    static bool trackingCancelled();

    // What a tool's own loop hands back for the view to handle. The middle button pans the
    // view (a double click fits the paper instead); the other buttons are passed over.
    void otherMouseDown(const pf::Event& event, KRVDrawingView* view);
    void rightMouseDown(const pf::Event& event, KRVDrawingView* view);
    void keyDown(const pf::Event& event, KRVDrawingView* view);
    void scrollWheel(const pf::Event& event, KRVDrawingView* view);
    void magnifyWithEvent(const pf::Event& event, KRVDrawingView* view);
    void beginGestureWithEvent(const pf::Event& event, KRVDrawingView* view);
    void endGestureWithEvent(const pf::Event& event, KRVDrawingView* view);
    std::optional<pf::Event> autoscrollEventAtView(KRVDrawingView* view);
    void doAutoscrollEventAtView(KRVDrawingView* view);
    void occurPeriodicEventsIfNeeded(const pf::Event& event, NSPoint point, KRVDrawingView* view);
    void stopPeriodicEventsAtView(KRVDrawingView* view);

    // The document of the view the command runs in; none between runs.
    std::shared_ptr<KRVDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<KRVDocument>& document) { m_document = document; }

    // A new shape of a shape class, in the view's section with the document's current
    // attributes and in its creating condition, added nowhere and registered for no undo;
    // none for a name that is no shape class.
    std::shared_ptr<KRVShape> createShapeFromClassName(const QString& className,
                                                       KRVDrawingView* view);
    // Files the finished shapes in their sections (undoably; the caller names the step) and,
    // when the user default "isSelectedOnCreateShape" is on, makes them the view's selection.
    static void setUpShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                            KRVDrawingView* view);
    // Takes the shapes out of their sections, undoably.
    static void removeShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);

    // The eyedropper: the shape's attribute key list applied from the source to each target
    // (which also takes the source's section), then its bounds remade; no undo is registered.
    void applyPropertiesToShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                 const KRVShape& source);

    // Moves the rect so that its reference point lies at (0, 0), size kept, for placing a
    // shape by number relative to a picked point: 0 the centre; 1 to 4 the lower left, upper
    // left, upper right and lower right corners; 5 to 8 the middles of the lower, left, upper
    // and right edges (y up). Any other index leaves the rect alone.
    static void changeRectByIndex(quint32 index, KRVRect& rect);

    // A mouse-moved event where the pointer is now over the view's window, for a tool run from
    // a key or a menu that works at the mouse; none for a view that is no widget in a window.
    static std::optional<pf::Event> pointerEventInView(KRVDrawingView* view);

    // Posts KRVSelectedShapeMoveingDidChangeNotification with the tool as object.
    void postSelectedShapeMoveingDidChange();

    // A beep and the message in the status line of the view's window, for a tool that cannot
    // do what the user asked (a click that picked nothing it takes, say): the user hears that
    // nothing happened and reads why. The next run of a tool in the window clears it, as does
    // the choice of a tool.
    static void reportInStatusLine(KRVDrawingView* view, const QString& message);

    // What replaces a shape whose moved points no longer fit its own kind (a rectangle with
    // one corner moved): a closed polygon through the shape's four points, with its
    // attributes, added nowhere. Nothing is registered for undo.
    std::shared_ptr<KRVPolygon> createNewShapeByMoveElementFromShape(const KRVShape& shape);

    // Element picking (KRVCommandPicking.cpp). The scope says where to search: 0 the view's
    // section (shapes on visible and editable layers), 1 the view's selection, 2 the shape
    // edited in the view; any other scope finds nothing. Points are in section coordinates.
    //
    // The element under the point fills the record; whether one was found. Silent.
    bool selectElementAtState(long state, KRVPoint point, const pf::Event* event,
                              QVariantMap& record, KRVDrawingView* view);
    // An element at each end of a line dragged from the event: records appended to the list
    // (the first even when the second is missing), the two ends to the click points. Beeps
    // and answers false when an end meets no element.
    bool selectElementsAtStateLineRubberBand(long state, const pf::Event& event,
                                             QVariantList& records, QVariantList& clickPoints,
                                             KRVDrawingView* view);
    // The elements in a rect dragged from the event: "selectRect" holds the rect (section
    // coordinates) in every case, "selectElements" the records when any was found. Beeps and
    // answers false when none was.
    bool selectElementsAtStateRectRubberBand(long state, const pf::Event& event,
                                             KRVDrawingView* view, QVariantMap& result);
    // The same search in a rect already in section coordinates.
    bool selectElementsAtStateInRect(long state, KRVRect rect, const pf::Event* event,
                                     KRVDrawingView* view, QVariantMap& result);
    // Shows a straight segment of the record as the view's highlight; none clears it; other
    // elements leave the highlight as it is.
    void setHighlightPathToView(KRVDrawingView* view, const std::optional<QVariantMap>& record);

    // Two-point lines (the first and last outline points stand for the line).
    // The crossing of the two infinite lines; KRVNoPoint for parallel ones.
    static KRVPoint crossKRVPointOfShape(const KRVPolygon& first, const KRVPolygon& second);
    // −1 both ends in the rect (edges count), 0 neither, 1 one: then the line is turned, when
    // needed, so that the end inside comes last.
    static int checkLine(KRVPolygon& line, KRVRect rect);
    // Cuts the line at a (a == b) or takes out the piece between a and b: the line keeps its
    // first point and ends at the nearer cut, the new line (which must hold two points and
    // takes the line's attributes) runs from the farther cut to the old last point. False and
    // nothing changed unless the line has exactly two points.
    static bool divideLine(KRVPolygon& line, KRVPolygon& newLine, KRVPoint a, KRVPoint b);

    // Polygons standing for other shapes, each with the source's attributes, in the normal
    // condition with bounds made; whether the polygon was filled.
    // The four corners of the turned rectangle, closed: lower left, upper left, upper right,
    // lower right of the rectangle's own frame.
    static bool convertRectangle(const KRVRectangle& rectangle, KRVPolygon& polygon);
    // Open, from the start along the arc in its own direction, 10 steps then the far end.
    static bool convertArc(const KRVArc& arc, KRVPolygon& polygon);
    // 36 points every 10° counter-clockwise from the rightmost, closed; an ellipse is
    // refused.
    static bool convertCircle(const KRVCircle& circle, KRVPolygon& polygon);
    // Curves are not converted: always false.
    static bool convertBezier(const KRVShape& shape, KRVPolygon& polygon);

protected:
    // The tool's own work; the base does nothing.
    virtual void actionInternalCommandMethodWithEvent(const pf::Event* event, KRVDrawingView* view);

private:
    std::weak_ptr<KRVDocument> m_document;
    QImage m_iconImage;
    QString m_commandName;
    QString m_commandClassName;
    QString m_iconName;
    // The value until the registry sets one.
    long m_commandTag = 999;
    long m_highlightType = 0;
    std::optional<QCursor> m_commandCursor;
    bool m_isAction = false;
    bool m_isTemporary = false;
    bool m_acceptSnap = false;
    bool m_instantAction = false;
    bool m_actionDoing = false;
    bool m_stopAction = false;
};
