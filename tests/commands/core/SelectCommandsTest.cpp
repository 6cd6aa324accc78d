/*
 * Runs the selection commands directly on a small section with two squares and compares the
 * selected shapes, the beeps and the rubber band with tables of expected results. TwoSquares
 * supplies the section, the view and the press event; a test puts the rect of the drag into the
 * view beforehand, and the command reads it there instead of following the mouse. The press point
 * and the dragged rect are set separately, which lets a test see which of them a command used.
 */
#include "CommandTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCancelSelectedShapesCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVSelectAllShapesCommand.h"
#include "commands/core/KRVSelectCommand.h"
#include "commands/core/KRVSelectElementOfShapesCommand.h"
#include "view/KRVCursor.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using commandtest::BeepCounter;
using commandtest::RubberBandView;

// A view whose rubber band answers the test's rect and which notes the marching rect.
class MarchingView : public RubberBandView {
public:
    using RubberBandView::RubberBandView;
    // These two overrides only note the calls in flags, so a test can read afterwards whether the
    // rect was shown and its timer started. No timer runs.
    void setIsRubberBandVisible(bool on) override { visible = on; }
    void startTimerToDrawRubberBandRect() override { timerDoing = true; }
    bool visible = false;
};

// Two 10 mm squares side by side, a at x 0 and b at x 30, in a view of the section; a click
// hits a square on its outline.
struct TwoSquares : SectionDocument {
    // The order of the members counts: the squares take layers[0] in their initialisers, so the
    // layers must be declared first. Both squares share this one layer, and locking it affects
    // both.
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"L"});
    std::shared_ptr<RectShape> a = RectShape::make({{0, 0, 0}, {10, 10}}, layers[0]);
    std::shared_ptr<RectShape> b = RectShape::make({{30, 0, 0}, {10, 10}}, layers[0]);
    MarchingView view{section};

    TwoSquares()
    {
        for (const auto& shape : {a, b})
            shape->setSectionItem(section);
        section->addShapes({a, b});
    }

    // Depends on the section's scale, so a test that changes the scale must do so before it
    // converts points.
    NSPoint display(KRVPoint inner) { return section->convertPointToDisplayFromInner(inner); }
    // Takes the display point as the window location without mapping it through a window. The
    // modifiers go in unchanged, 0 for a plain click.
    pf::Event press(KRVPoint inner, quint64 modifiers)
    {
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        const NSPoint p = display(inner);
        event.locationInWindow = QPointF(p.x, p.y);
        event.modifierFlags = modifiers;
        return event;
    }
    // Returns a set of addresses, so the order of selection does not matter in a comparison. A
    // missing list and an empty one both give an empty set.
    std::set<const KRVShape*> selected()
    {
        std::set<const KRVShape*> shapes;
        if (const auto& list = view.selectManager()->selectedShapes())
            for (const auto& shape : *list)
                shapes.insert(shape.get());
        return shapes;
    }
    void run(KRVCommand& tool, const pf::Event& event)
    {
        // Calls the command itself and not through the command manager, so the current tool plays
        // no part.
        tool.actionCommandWithEvent(&event, &view);
    }
};

// The points (30, 5) and (0, 5) lie on the left sides of b and a; (20, 50) lies above both
// squares, which end at y = 10. The starting selection is chosen so that the wrong rule gives
// another set: with only a selected, a plain click on b must drop a, while Shift must keep it.
TEST(SelectCommand, AClickPicksTheShapeUnderItByTheModifiers)
{
    enum Pre { OnlyA, Both };
    const struct {
        const char* name;
        Pre pre;
        KRVPoint at;
        quint64 modifiers;
        std::set<char> expected;
    } rows[] = {
        {"a plain click selects the shape alone", OnlyA, {30, 5, 0}, 0, {'b'}},
        {"Shift adds the shape", OnlyA, {30, 5, 0}, pf::ShiftKeyMask, {'a', 'b'}},
        {"Shift keeps a selected shape", OnlyA, {0, 5, 0}, pf::ShiftKeyMask, {'a'}},
        {"Option removes a selected shape", Both, {0, 5, 0}, pf::AlternateKeyMask, {'b'}},
        {"a plain click on empty space clears", Both, {20, 50, 0}, 0, {}},
        {"a Shift-click on empty space keeps", Both, {20, 50, 0}, pf::ShiftKeyMask, {'a', 'b'}},
        {"an Option-click on empty space keeps", OnlyA, {20, 50, 0}, pf::AlternateKeyMask, {'a'}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TwoSquares doc;
        KRVSelectCommand tool;
        if (row.pre == OnlyA)
            doc.view.selectManager()->replaceSelectedShapes({doc.a});
        else
            doc.view.selectManager()->replaceSelectedShapes({doc.a, doc.b});
        // A rect without width or height at the press point stands for a mouse that did not move,
        // so the command treats the press as a click.
        doc.view.dragged = {doc.display(row.at), {0, 0}};
        doc.run(tool, doc.press(row.at, row.modifiers));
        std::set<const KRVShape*> expected;
        for (char name : row.expected)
            expected.insert(name == 'a' ? doc.a.get() : doc.b.get());
        EXPECT_EQ(doc.selected(), expected);
        // Selecting is no step of the document's history.
        doc.undo().endEventGroup();
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

// The press and the rect lie apart: a click takes what is under the press, a drag what the rect
// crosses. At scale 1 the rect runs from x = 29 to 89 and touches b but not a, while the press is
// on a. A height of 0.9 is under one unit and selects a in spite of the width of 60; a height of 1
// selects b. At 1/100, 0.011 points are 1.1 units and count as a drag, while 0.009 are 0.9 units
// and count as a click.
TEST(SelectCommand, ADragUnderOneSectionUnitIsAClickWhereThePressWas)
{
    const struct {
        const char* name;
        double scale;
        KRVPoint press;
        NSSize size; // of the rect dragged across b's left edge, in display points
        const char* expected;
    } rows[] = {
        {"a flat drag at scale 1 is a click on a", 1, {0, 5, 0}, {60, 0.9}, "a"},
        {"a drag of a point at scale 1 takes b", 1, {0, 5, 0}, {60, 1}, "b"},
        {"at scale 1/100 a hundredth of a point takes b", 100, {3000, 3000, 0}, {60, 0.011}, "b"},
        {"at scale 1/100 under a hundredth is a click on nothing",
         100,
         {3000, 3000, 0},
         {60, 0.009},
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TwoSquares doc;
        doc.section->setScaleFactor(row.scale);
        KRVSelectCommand tool;
        // Both squares start out selected, so each row has to change something, including the one
        // that expects nothing.
        doc.view.selectManager()->replaceSelectedShapes({doc.a, doc.b});
        doc.view.dragged = {doc.display({29, 5, 0}), row.size};
        doc.run(tool, doc.press(row.press, 0));
        std::set<const KRVShape*> expected;
        // An empty string leaves the expected set empty, for the click that hits no shape.
        if (row.expected[0])
            expected.insert(row.expected[0] == 'a' ? doc.a.get() : doc.b.get());
        EXPECT_EQ(doc.selected(), expected);
    }
}

TEST(SelectCommand, SelectAllTakesTheSelectableShapesOrKeepsTheSelection)
{
    TwoSquares doc;
    KRVSelectAllShapesCommand all;
    doc.run(all, doc.press({0, 0, 0}, 0));
    EXPECT_EQ(doc.selected(), (std::set<const KRVShape*>{doc.a.get(), doc.b.get()}));

    // A section with nothing selectable leaves the selection as it was.
    doc.layers[0]->setIsEditable(false);
    // One square is selected here on purpose: selecting both or clearing the selection would each
    // give a different set from keeping it.
    doc.view.selectManager()->replaceSelectedShapes({doc.a});
    doc.run(all, doc.press({0, 0, 0}, 0));
    EXPECT_EQ(doc.selected(), std::set<const KRVShape*>{doc.a.get()});
}

TEST(SelectCommand, CancelClearsAndMakesTheSelectToolCurrent)
{
    TwoSquares doc;
    // This manager belongs to the application and outlives the test, so the select tool is
    // registered only if it is not there yet.
    KRVCommandManager& manager = KRVAppDelegate::sharedAppDelegate().commandManager();
    if (!manager.commandFromName(QStringLiteral("select")))
        manager.setUpCommandFromArray(
            {QVariantMap{{"className", "KRVSelectCommand"}, {"commandName", "select"}}});
    // With no current tool at the start, the name found below can only come from the cancel
    // command.
    manager.setCurrentCommand(nullptr, nullptr);
    doc.view.selectManager()->replaceSelectedShapes({doc.a});
    KRVCancelSelectedShapesCommand cancel;
    doc.run(cancel, doc.press({0, 0, 0}, 0));
    EXPECT_TRUE(doc.selected().empty());
    ASSERT_TRUE(manager.currentCommand());
    EXPECT_EQ(manager.currentCommand()->commandName(), QStringLiteral("select"));
    // The current tool is shared state, so it is cleared again for the tests that follow.
    manager.setCurrentCommand(nullptr, nullptr);
}

// The sides are measured on the screen, as size times zoom, and one side of 2 is enough. At zoom 4
// a height of 0.5 gives 2 and marches, while 0.4 gives 1.6 and does not. Without a selection the
// command beeps, however large the rect is.
TEST(SelectCommand, TheElementRectMarchesOnlyWhenASideReachesTwoScreenPoints)
{
    const struct {
        const char* name;
        bool withSelection;
        double zoom;
        NSSize size;
        int beeps;
        bool marches;
    } rows[] = {
        {"nothing selected beeps", false, 1, {50, 50}, 1, false},
        {"one by one screen point", true, 1, {1, 1}, 0, false},
        {"two points wide", true, 1, {2, 0.5}, 0, true},
        {"two points high at zoom 4", true, 4, {0.1, 0.5}, 0, true},
        {"under two points at zoom 4", true, 4, {0.4, 0.4}, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TwoSquares doc;
        doc.section->tabViewItem()->setZoomFactor(row.zoom);
        if (row.withSelection)
            doc.view.selectManager()->replaceSelectedShapes({doc.a});
        doc.view.dragged = {doc.display({0, 0, 0}), row.size};
        BeepCounter beeps;
        KRVSelectElementOfShapesCommand tool;
        doc.run(tool, doc.press({0, 0, 0}, 0));
        EXPECT_EQ(beeps.beeps, row.beeps);
        EXPECT_EQ(doc.view.timerDoing, row.marches);
        EXPECT_EQ(doc.view.visible, row.marches);
        // The tool shows its own cursor while it is current.
        ASSERT_TRUE(tool.commandCursor());
        // Equal cache keys show that both cursors carry the very same pixmap; comparing the
        // cursors' shapes would not tell two pixmap cursors apart.
        EXPECT_EQ(tool.commandCursor()->pixmap().cacheKey(),
                  KRVCursor::selectElementCursor().pixmap().cacheKey());
    }
}

} // namespace
