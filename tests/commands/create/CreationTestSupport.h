#pragma once

#include "../core/CommandTestSupport.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandViewController.h"
#include "curves/KRVVertexes.h"
#include "platform/CursorStack.h"
#include "platform/EventPump.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShape.h"
#include "support/PointExpectations.h"
#include "ui/controls/KRVRealTextField.h"
#include "view/KRVSnapMark.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace creationtest {

// A view of a section with a snap mark that keeps what a creation tool asks of it: the shapes
// under creation, whether it autoscrolls (as a graphic view does: periodic events run while
// the last mouse point is outside the visible rect, until they are stopped), and what the
// right button does. A wheel event stands for something the user does elsewhere while the
// loop runs (typing into a field): it runs the next of `actions`.
class CreationView : public commandtest::RecordingView {
public:
    explicit CreationView(std::shared_ptr<KRVSectionItem> section)
        : RecordingView(std::move(section)), m_mark(this)
    {
    }

    KRVSnapMark* snapMark() const override { return &m_mark; }
    void
    setCreatingShapes(const std::optional<std::vector<std::shared_ptr<KRVShape>>>& shapes) override
    {
        creating = shapes;
        if (shapes)
            everCreating = true;
    }
    void occurPeriodicEventsIfNeeded(const pf::Event&, NSPoint point) override
    {
        const bool inside = point.x >= visible.origin.x && point.y >= visible.origin.y &&
                            point.x <= visible.origin.x + visible.size.width &&
                            point.y <= visible.origin.y + visible.size.height;
        periodic = !inside;
    }
    void stopPeriodicEvents() override { periodic = false; }
    void startEditingShape(const std::shared_ptr<KRVShape>& shape, const pf::Event&) override
    {
        editing = shape;
    }
    void doAutoscrollEvent() override { ++autoscrolls; }
    // The line band the user drags: where it ends is for the test to say.
    void lineRubberBandFromStartPoint(KRVPoint& start, KRVPoint& end, bool acceptSnap,
                                      bool& copyFlag) override
    {
        if (onLineRubberBand)
            onLineRubberBand(start, end);
        else
            RecordingView::lineRubberBandFromStartPoint(start, end, acceptSnap, copyFlag);
    }
    void rightMouseDown(const pf::Event& event) override
    {
        if (onRightMouseDown)
            onRightMouseDown(event);
    }
    void scrollWheel(const pf::Event&) override
    {
        if (actions.empty())
            return;
        const std::function<void()> action = std::move(actions.front());
        actions.pop_front();
        action();
    }

    NSRect visible{{-1000, -1000}, {2000, 2000}};
    std::optional<std::vector<std::shared_ptr<KRVShape>>> creating;
    bool everCreating = false;
    bool periodic = false;
    int autoscrolls = 0;
    std::function<void(const pf::Event&)> onRightMouseDown;
    std::function<void(KRVPoint& start, KRVPoint& end)> onLineRubberBand;
    // The shape opened for editing in place; none before.
    std::shared_ptr<KRVShape> editing;
    std::deque<std::function<void()>> actions;

private:
    mutable KRVSnapMark m_mark;
};

// A document with one editable layer and a creation view of its section, and scripted
// gestures in section millimetres.
struct CreationDocument : commandtest::ViewDocument {
    // Never waits for real input: a loop whose events run out ends.
    pf::ScriptedEvents scripted;
    CreationView drawing{section};

    ~CreationDocument() { pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask); }

    pf::Event event(pf::EventType type, KRVPoint inner, quint64 flags = 0) const
    {
        const NSPoint shown = section->convertPointToDisplayFromInner(inner);
        pf::Event made;
        made.type = type;
        made.locationInWindow = QPointF(shown.x, shown.y);
        made.modifierFlags = flags;
        made.buttonNumber = type == pf::EventType::RightMouseDown ? 1 : 0;
        return made;
    }
    void queue(pf::EventType type, KRVPoint inner, quint64 flags = 0)
    {
        pf::EventPump::shared().postEvent(event(type, inner, flags));
    }
    void move(KRVPoint inner, quint64 flags = 0) { queue(pf::EventType::MouseMoved, inner, flags); }
    // A press and release at the point: the second click of a gesture.
    void click(KRVPoint inner, quint64 flags = 0)
    {
        queue(pf::EventType::LeftMouseDown, inner, flags);
        queue(pf::EventType::LeftMouseUp, inner, flags);
    }
    // A press and release carrying the click count the pump gives them: 2 for the second
    // click of a double click.
    void clickCounted(KRVPoint inner, int clickCount, quint64 flags = 0)
    {
        for (const pf::EventType type :
             {pf::EventType::LeftMouseDown, pf::EventType::LeftMouseUp}) {
            pf::Event made = event(type, inner, flags);
            made.clickCount = clickCount;
            pf::EventPump::shared().postEvent(made);
        }
    }
    void doubleClick(KRVPoint inner)
    {
        clickCounted(inner, 1);
        clickCounted(inner, 2);
    }
    // A key let go (the keys a loop reads on release).
    void keyUp(const QString& text)
    {
        pf::Event made;
        made.type = pf::EventType::KeyUp;
        made.characters = text;
        pf::EventPump::shared().postEvent(made);
    }
    // A key aimed at the widget with the keyboard focus (none: a key aimed nowhere).
    void key(int qtKey, const QString& text, QWidget* focus = nullptr)
    {
        pf::Event made;
        made.type = pf::EventType::KeyDown;
        made.keyCode = qtKey;
        made.characters = text;
        if (focus) {
            made.widget = focus;
            made.qtEvent =
                std::make_shared<QKeyEvent>(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        }
        pf::EventPump::shared().postEvent(made);
    }
    void returnKey(QWidget* focus = nullptr) { key(Qt::Key_Return, QStringLiteral("\r"), focus); }
    // Tab aimed nowhere, the way a tool's own loop reads it; Shift with Tab as the window
    // system sends it, as Backtab with Shift held.
    void tab(bool shift = false)
    {
        pf::Event made;
        made.type = pf::EventType::KeyDown;
        made.keyCode = shift ? Qt::Key_Backtab : Qt::Key_Tab;
        made.characters = QStringLiteral("\t");
        made.modifierFlags = shift ? pf::ShiftKeyMask : 0;
        pf::EventPump::shared().postEvent(made);
    }
    // A press of another mouse button (3 back, 4 forward).
    void otherButton(int number)
    {
        pf::Event made = event(pf::EventType::OtherMouseDown, {0, 0, 0});
        made.buttonNumber = number;
        pf::EventPump::shared().postEvent(made);
    }
    // Something the user does while the loop runs, in its place among the queued events.
    void during(std::function<void()> action)
    {
        drawing.actions.push_back(std::move(action));
        pf::Event wheel;
        wheel.type = pf::EventType::ScrollWheel;
        pf::EventPump::shared().postEvent(wheel);
    }
    // Types the text into the command panel's field and leaves the field with Tab, which the
    // loop hands on to the field as the focus.
    void typeInto(KRVRealTextField* field, const QString& text)
    {
        during([field, text] { field->setText(text); });
        key(Qt::Key_Tab, QStringLiteral("\t"), field);
    }
    // The tool runs from a press at the start over the events queued before.
    void run(KRVCommand& tool, KRVPoint start, quint64 flags = 0)
    {
        const pf::Event press = event(pf::EventType::LeftMouseDown, start, flags);
        tool.actionCommandWithEvent(&press, &drawing);
        undo().endEventGroup();
    }

    KRVShapeManager::ShapeList shapes() const { return section->shapeManager()->allShapes(); }
    int undoSteps()
    {
        int steps = 0;
        while (undo().canUndo()) {
            undo().undo();
            ++steps;
        }
        return steps;
    }
};

// The view's right click chooses the item of the tool's context menu named by its key.
inline void chooseOnRightClick(CreationDocument& doc, KRVCommand& tool, const QString& key)
{
    doc.drawing.onRightMouseDown = [&doc, &tool, key](const pf::Event&) {
        QMenu* menu = tool.commandContextMenu(&doc.drawing);
        ASSERT_TRUE(menu);
        auto* item = menu->findChild<QAction*>(key);
        ASSERT_TRUE(item) << key.toStdString();
        item->trigger();
    };
}

// What every ending of a tool's loop leaves: the view holds no shape under creation and the
// cursor stack what it held before the loop (depth `cursors`); a figure that is not wanted
// leaves no shape and no undo step. Whether the figure is wanted, for the caller to check.
inline bool expectEnding(CreationDocument& doc, int cursors, bool wanted)
{
    EXPECT_EQ(pf::CursorStack::depth(), cursors);
    EXPECT_FALSE(doc.drawing.creating);
    if (!wanted) {
        EXPECT_TRUE(doc.shapes().empty());
        EXPECT_FALSE(doc.undo().canUndo());
    }
    return wanted;
}

// The one shape of the sheet, when it is of the class; none otherwise.
template <class Shape> std::shared_ptr<Shape> onlyShape(const CreationDocument& doc)
{
    const auto shapes = doc.shapes();
    return shapes.size() == 1u ? std::dynamic_pointer_cast<Shape>(shapes[0]) : nullptr;
}

// The points of a polygon's outline, or of one of its inside lines; none for another shape.
inline std::vector<KRVPoint> pointsOf(const KRVVertexes& outline)
{
    std::vector<KRVPoint> points;
    for (unsigned long i = 0; i < outline.count(); ++i)
        points.push_back(outline.pointAtIndex(i));
    return points;
}
inline std::vector<KRVPoint> pointsOf(const std::shared_ptr<KRVShape>& shape)
{
    const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(shape);
    return polygon ? pointsOf(*polygon->outLine()) : std::vector<KRVPoint>();
}

inline void expectRect(const KRVRect& got, const KRVRect& want)
{
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-6);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-6);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-6);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-6);
}

// Keeps the command panel's settings of the keys as they were: a test may change them, and
// the panel is shared by every test of the program.
class PanelValuesKept {
public:
    explicit PanelValuesKept(std::initializer_list<const char*> keys)
    {
        KRVCommandViewController& panel = KRVCommandViewController::sharedCommandViewController();
        for (const char* key : keys)
            m_kept.emplace_back(QString::fromLatin1(key),
                                panel.doubleForKey(QString::fromLatin1(key)));
    }
    ~PanelValuesKept()
    {
        KRVCommandViewController& panel = KRVCommandViewController::sharedCommandViewController();
        for (const auto& [key, value] : m_kept)
            panel.setDouble(value, key);
    }
    PanelValuesKept(const PanelValuesKept&) = delete;
    PanelValuesKept& operator=(const PanelValuesKept&) = delete;

private:
    std::vector<std::pair<QString, double>> m_kept;
};

// The command panel's field of a setting, with the tool as the panel's current command so
// that its end of editing reaches the tool.
inline KRVRealTextField* panelField(const std::shared_ptr<KRVCommand>& tool, const QString& key)
{
    KRVCommandViewController& panel = KRVCommandViewController::sharedCommandViewController();
    panel.setCurrentCommand(tool);
    return panel.fieldForKey(key);
}

} // namespace creationtest
