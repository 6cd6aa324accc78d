#pragma once

#include "geometry/KRVPoint.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KRVCommand;
class KRVDrawingView;
class KRVShape;
class QLineEdit;

// The click, move, click protocol every tool that draws a new shape with the mouse runs, from
// the mouse-down that started the tool until the shape joins its section or is dropped.
//
// Making the loop makes the tool's shape in the view's section (current attributes, creating
// condition), pauses the document's undo registration and shows the shape as the view's
// creating shape. run() reads the tool's events (createCommandMask) until the tool ends the
// loop; each event's point is the snapped section point under it, moved onto the 15-degree
// rays from the start under Shift when the tool asks for that. finish() adds the shape in one
// undo step when its display bounds have a width or a height, and drops it otherwise.
//
// However the loop is left (finished, dropped, an exception), periodic events stop, undo
// registration comes back on and the view lets go of the shape: an autoscroll started while
// the figure followed the mouse never outlives the tool.
class KRVCreationLoop {
public:
    // What the tool makes of an event: the loop goes on or ends.
    enum class Step { Continue, Finish };

    // The tool's part. Every hook gets the event and its point (section coordinates, snapped,
    // angle-snapped under Shift where asked); a hook left empty takes the common behaviour.
    struct Hooks {
        // A mouse move with no button held: the figure follows the point. Autoscroll starts
        // or stops after it.
        std::function<void(const pf::Event&, KRVPoint)> mouseMoved;
        // A key. Return and Enter come here only once the field of the tool's value view
        // being typed into has taken its number (one it refuses stays there for correction,
        // and the loop goes on). Common: Return and Enter end the loop; any other key goes to
        // the window's keyboard focus. Escape never comes here: it ends the tracking
        // (pf::TrackingScope).
        std::function<Step(const pf::Event&, KRVPoint)> keyDown;
        // A press of the left button, after it is counted. Common: nothing more.
        std::function<Step(const pf::Event&, KRVPoint)> leftMouseDown;
        // A release of the left button. Common: the release of the click numbered
        // clicksToEnd (the mouse-down that started the tool is the first) ends the loop.
        std::function<Step(const pf::Event&, KRVPoint)> leftMouseUp;
        int clicksToEnd = 2;
        // A move with the left button held. Common: ignored.
        std::function<void(const pf::Event&, KRVPoint)> leftMouseDragged;
        // A press of the right button. Common: the view's context menu, which offers the
        // tool's own items and Cancel.
        std::function<Step(const pf::Event&, KRVPoint)> rightMouseDown;
        // A press of another button. Common: the view's handling (the middle button pans).
        std::function<Step(const pf::Event&, KRVPoint)> otherMouseDown;
        // A key let go. Common: ignored.
        std::function<void(const pf::Event&, KRVPoint)> keyUp;
        // A change of the modifier keys: read only when set (the loop then asks for these
        // events too, beyond the tool's mask).
        std::function<Step(const pf::Event&, KRVPoint)> flagsChanged;
        // Whether Shift moves the point onto the 15-degree rays from the start.
        bool snapsOnAngle = true;
        // The modifier keys (pf::AlternateKeyMask and the like) any of which, held, keeps the
        // point where the mouse is, unsnapped.
        quint64 unsnappingKeys = 0;
        // Whether Return and Enter end the loop in the common key handling; otherwise they
        // go to the keyboard focus like any other key.
        bool returnEnds = true;
    };

    // Nothing is made without a view, its section or a shape of the class: isValid() is false.
    KRVCreationLoop(KRVCommand& command, KRVDrawingView* view, const QString& shapeClassName);
    ~KRVCreationLoop();
    KRVCreationLoop(const KRVCreationLoop&) = delete;
    KRVCreationLoop& operator=(const KRVCreationLoop&) = delete;

    bool isValid() const { return m_shape != nullptr; }
    const std::shared_ptr<KRVShape>& shape() const { return m_shape; }
    // Another shape made as the first was, shown after the ones before it as the view's
    // creating shapes; none for a class that makes none or a loop that is not valid.
    std::shared_ptr<KRVShape> addShape(const QString& shapeClassName);
    KRVDrawingView* view() const { return m_view; }

    // The section point of an event: window to display to section, then snapped by the
    // view's snap mark (the point itself without one). The display point goes to display.
    KRVPoint pointOfEvent(const pf::Event& event, NSPoint* display = nullptr) const;
    // The same point unsnapped.
    KRVPoint innerPointOfEvent(const pf::Event& event, NSPoint* display = nullptr) const;
    // The point the Shift steps turn about; the snapped mouse-down point unless the tool
    // sets another.
    KRVPoint start() const { return m_start; }
    void setStart(KRVPoint start) { m_start = start; }

    // Reads events until a hook or the second click ends the loop: true. False when the
    // event source has none left (a quitting application, scripted events run out), and when
    // the user ended the tracking (Escape, a press outside the view, another tool chosen,
    // Cancel in the context menu): the tool then drops its figure.
    bool run(const Hooks& hooks);
    // The presses of the left button so far, the one that started the tool included.
    int clickCount() const { return m_clickCount; }
    // The last event run() read; none before.
    const std::optional<pf::Event>& lastEvent() const { return m_lastEvent; }

    // How much of a figure must be there for it to be kept.
    enum class Extent { WidthOrHeight, WidthAndHeight };
    // Ends the creation: registration back on, and the shape added (condition 32, one undo
    // step, selected when the user default asks) when its display bounds have the extent;
    // whether it was added. A second call adds nothing.
    bool finish(Extent needed = Extent::WidthOrHeight);
    // Whether the shape's display bounds have the extent.
    static bool hasExtent(const KRVShape& shape, Extent needed = Extent::WidthOrHeight);
    // Ends the creation as finish() does, adding the shapes the tool chose (its loop's or any
    // it made) in condition 32 and one undo step; an empty list adds nothing. Whether any
    // was added.
    bool finishAdding(const std::vector<std::shared_ptr<KRVShape>>& shapes);

    // The shape's bounds and drawing after a change of its geometry: caches dropped, real
    // bounds remade, the old and new area redrawn.
    static void refreshShape(KRVShape& shape);

    // Whether a key goes to a field being typed into: tools that read keys of their own
    // leave those to the field.
    static bool keyGoesToText(const pf::Event& key);

    // A value typed into a tool's value-view field: the field's text as a number
    // (KRVRealNumberOfString); none for a text that is no finite number, which a tool refuses.
    static std::optional<double> typedValue(const QLineEdit& field);

private:
    void end();

    KRVCommand& m_command;
    KRVDrawingView* m_view = nullptr;
    std::shared_ptr<KRVShape> m_shape;
    std::vector<std::shared_ptr<KRVShape>> m_creating;
    std::optional<pf::UndoRegistrationPause> m_undoPause;
    KRVPoint m_start;
    std::optional<pf::Event> m_lastEvent;
    int m_clickCount = 1;
    bool m_ended = false;
};
