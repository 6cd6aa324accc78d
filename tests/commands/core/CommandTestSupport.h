#pragma once

#include "../../resources/SectionFixtures.h"
#include "commands/core/KRVCommand.h"
#include "platform/Alert.h"
#include "platform/EventPump.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "support/StoredShapeForms.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace commandtest {

// A graphic view of a section that keeps what tools ask of it: the events handed back, the
// rubber-band timer, the highlight path and the redraws. onRunStart is called when a run
// looks at the timer, which a run does first.
class RecordingView : public KRVDrawingView {
public:
    explicit RecordingView(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section))
    {
    }

    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return m_section->tabViewItem()->zoomFactor(); }
    KRVSelectManager* selectManager() const override { return &m_selection; }
    void setNeedsDisplayInRect(NSRect rect) override { repaints.push_back(rect); }

    bool isTimerDoing() const override
    {
        if (onRunStart)
            onRunStart();
        return timerDoing;
    }
    void stopTimerToDrawRubberBandRect() override { timerDoing = false; }
    void setHighlightPath(const std::optional<pf::BezierPath>& path) override
    {
        if (!path)
            ++highlightClears;
    }

    void rightMouseDown(const pf::Event&) override { handedBack.push_back("right down"); }
    void keyDown(const pf::Event& event) override
    {
        handedBack.push_back("key " + event.characters.toStdString());
    }
    void scrollWheel(const pf::Event&) override { handedBack.push_back("wheel"); }
    void magnifyWithEvent(const pf::Event&) override { handedBack.push_back("magnify"); }
    void beginGestureWithEvent(const pf::Event&) override { handedBack.push_back("begin"); }
    void endGestureWithEvent(const pf::Event&) override { handedBack.push_back("end"); }
    void occurPeriodicEventsIfNeeded(const pf::Event&, NSPoint) override
    {
        handedBack.push_back("position");
    }
    void doAutoscrollEvent() override { handedBack.push_back("autoscroll"); }
    void stopPeriodicEvents() override { handedBack.push_back("stop periodic"); }

    bool timerDoing = false;
    int highlightClears = 0;
    std::vector<std::string> handedBack;
    std::vector<NSRect> repaints;
    std::function<void()> onRunStart;

private:
    std::shared_ptr<KRVSectionItem> m_section;
    mutable KRVSelectManager m_selection{this};
};

// A view whose rubber bands answer what the test gave beforehand: the dragged rect, and the
// end of a line (noting whether the tool asked for snapping).
class RubberBandView : public RecordingView {
public:
    using RecordingView::RecordingView;
    NSRect rectRubberBandWithEvent(const pf::Event&, bool& fullContain) override
    {
        fullContain = false;
        return dragged;
    }
    void lineRubberBandFromStartPoint(KRVPoint&, KRVPoint& lineEnd, bool acceptSnap, bool&) override
    {
        snapped = acceptSnap;
        lineEnd = end;
    }
    NSRect dragged;
    KRVPoint end;
    bool snapped = false;
};

// Counts the beeps for its lifetime.
struct BeepCounter {
    BeepCounter() : previous(pf::setBeepHook([this] { ++beeps; })) {}
    ~BeepCounter() { pf::setBeepHook(previous); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;
    int beeps = 0;
    pf::BeepHook previous;
};

// A tool whose hooks and work are the test's.
class ProbeTool : public KRVCommand {
public:
    explicit ProbeTool(std::vector<std::string>* log = nullptr, std::string name = {})
        : m_log(log), m_name(std::move(name))
    {
    }

    bool acceptCurrentCommandAtView(KRVDrawingView*) override
    {
        note("accept");
        return accepts;
    }
    void willBecomeCurrentCommandAtView(KRVDrawingView*) override
    {
        note("will become");
        if (onWillBecome)
            onWillBecome();
    }
    void willLeaveCurrentCommandAtView(KRVDrawingView*) override
    {
        note("will leave");
        if (onWillLeave)
            onWillLeave();
    }

    bool accepts = true;
    int runs = 0;
    std::function<void()> onWillBecome;
    std::function<void()> onWillLeave;
    std::function<void(const pf::Event*, KRVDrawingView*)> work;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event, KRVDrawingView* view) override
    {
        ++runs;
        note("run");
        if (work)
            work(event, view);
    }

private:
    void note(const char* what)
    {
        if (m_log)
            m_log->push_back(m_name + " " + what);
    }

    std::vector<std::string>* m_log;
    std::string m_name;
};

// A document with a window controller, one layer (current) and a view of its section.
struct ViewDocument : SectionDocument {
    KRVDrawWindowController window;
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"L"});
    RecordingView view{section};

    ViewDocument()
    {
        general->setDrawWindowController(&window);
        general->layerManager()->setCurrentLayerItemIndex(0);
    }
    ~ViewDocument() { general->setDrawWindowController(nullptr); }
};

// What the drawing stores of each shape on the first layer, a group's members within its
// record.
inline std::vector<storedforms::StoredShape> storedLayer(const ViewDocument& doc)
{
    std::vector<storedforms::StoredShape> stored;
    if (const auto* shapes = doc.section->shapeManager()->shapesAtLayerItem(doc.layers[0].get()))
        for (const std::shared_ptr<KRVShape>& shape : *shapes)
            stored.push_back(storedforms::storedShape(*shape, *doc.general));
    return stored;
}

inline void expectSameRecords(const std::vector<storedforms::StoredShape>& actual,
                              const std::vector<storedforms::StoredShape>& expected,
                              const char* when)
{
    SCOPED_TRACE(when);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const std::optional<std::string> difference =
            storedforms::firstStoredDifference(expected[i], actual[i]);
        EXPECT_FALSE(difference) << "shape " << i + 1 << ", " << *difference;
    }
}

// Undo and Redo twice: each Undo gives back the records before, each Redo those after.
inline void expectUndoAndRedoExact(ViewDocument& doc,
                                   const std::vector<storedforms::StoredShape>& before,
                                   const std::vector<storedforms::StoredShape>& after)
{
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(doc.undo().canUndo());
        doc.undo().undo();
        expectSameRecords(storedLayer(doc), before, "undone");
        ASSERT_TRUE(doc.undo().canRedo());
        doc.undo().redo();
        expectSameRecords(storedLayer(doc), after, "redone");
    }
}

} // namespace commandtest
