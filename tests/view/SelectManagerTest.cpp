/*
 * Checks the selection of a drawing view: what it holds, when it posts, what it redraws, and how
 * it passes hits, handles and snapping on to its shapes. Probe shapes give scripted answers and
 * keep the arguments they got, so a test can read back the ranges and rects the selection
 * computed. A view that owns the selection records the redraws, and an observer counts the posts.
 * The fixture places shapes with undo registration paused, so undo steps come from the tests' own
 * edits. The order of selection matters, as the first and second shape, the hit walk and ties in
 * sorting follow it.
 */
#include "../resources/SectionFixtures.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/GraphicsContext.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSnapReceiver.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace {

using Shapes = KRVSelectManager::ShapeList;

// A shape of given bounds whose answers to the selection's questions are the test's, and
// which keeps the ranges and sizes it was asked with.
class SelectProbe : public RectShape {
public:
    // Leaves the section item unset. place() adds it, while the sorting test also uses probes that
    // belong to no section.
    static std::shared_ptr<SelectProbe> make(KRVRect bounds,
                                             const std::shared_ptr<KRVLayerItem>& layer)
    {
        auto shape = std::make_shared<SelectProbe>();
        shape->setLayerItem(layer);
        shape->setRealBounds(bounds);
        return shape;
    }

    // Point and element queries share one list of ranges, and a range is noted on a miss too, so a
    // shape that was asked can be told from one that was passed over.
    bool isUnderPoint(KRVPoint, double range) override
    {
        ranges.push_back(range);
        return hit;
    }
    bool isElementUnderPoint(KRVPoint, double range, QVariantMap& record) override
    {
        ranges.push_back(range);
        if (hit)
            record.insert(QStringLiteral("ratio"), tag);
        return hit;
    }
    bool isElementInRect(KRVRect, QVariantMap& record) override
    {
        // The tag shows whose record it is: the hit test gives b 2 and c 3 and reads the numbers
        // back.
        if (hit)
            record.insert(QStringLiteral("ratio"), tag);
        return hit;
    }
    void drawHandlesWithReal(double side) override { handleSides.push_back(side); }
    bool isHandleUnderPoint(KRVPoint, double) override { return onHandle; }
    bool snappedPointAtRect(KRVRect rect, quint64, KRVSnapReceiver&) override
    {
        // Noted before the answer, so a miss leaves its rect as well.
        snapRects.push_back(rect);
        return hit;
    }

    bool hit = false;
    bool onHandle = false;
    int tag = 0;
    std::vector<double> ranges;
    std::vector<double> handleSides;
    std::vector<KRVRect> snapRects;
};

class NullSnapReceiver : public KRVSnapReceiver {
public:
    void setSnappedPoint(KRVPoint, quint64) override {}
    KRVPoint snappedObject(KRVShape*, const KRVOutline*, const KRVPoint*, unsigned long, double,
                           KRVRect, unsigned long) override
    {
        return KRVNoPoint;
    }
    quint64 highlightType() const override { return 0; }
};

// A graphic view of the section that owns a selection and keeps its redraws.
class SelectingView : public KRVDrawingView {
public:
    explicit SelectingView(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section))
    {
    }
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    // Read from the tab view item at each call, so a zoom set there in the middle of a test takes
    // effect at once.
    double zoomFactor() const override { return m_section->tabViewItem()->zoomFactor(); }
    KRVSelectManager* selectManager() const override { return &m_selection; }
    void setNeedsDisplayInRect(NSRect rect) override { repaints.push_back(rect); }
    void didChangeCursorRects() override { ++cursorRectChanges; }

    std::vector<NSRect> repaints;
    int cursorRectChanges = 0;

private:
    std::shared_ptr<KRVSectionItem> m_section;
    // Mutable because selectManager() is const yet hands out a pointer that allows changes. The
    // selection is built with a pointer to this view, through which its redraws reach the list
    // above.
    mutable KRVSelectManager m_selection{this};
};

// Two layers, A first in the list, a view of the section at 1:100, and a count of the
// selection's announcements.
class Selection : public ::testing::Test {
protected:
    Selection()
    {
        section->setScaleFactor(100);
        section->setTransform();
        section->tabViewItem()->setGraphicView(&view);
    }

    // The pause ends with the inner block, before the shape is returned, so edits that the test
    // makes afterwards are registered.
    std::shared_ptr<SelectProbe> place(KRVRect bounds, int layer = 0)
    {
        auto shape = SelectProbe::make(bounds, layers[std::size_t(layer)]);
        shape->setSectionItem(section);
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            section->shapeManager()->addShape(shape);
        }
        return shape;
    }
    NSRect padded(KRVRect bounds) const
    {
        // Negative insets grow the rect, by 300 display units on each side.
        return KRVInsetDisplayRect(section->convertRectToDisplayFromInner(bounds), -300, -300);
    }

    // The order of these members matters: section and layers are taken from doc, the view from
    // section, and the selection reference points into the view. token comes last and so is
    // destroyed first, while the selection and the counter it refers to still exist.
    SectionDocument doc;
    std::shared_ptr<KRVSectionItem> section = doc.section;
    std::vector<std::shared_ptr<KRVLayerItem>> layers = doc.addLayers({"A", "B"});
    SelectingView view{section};
    KRVSelectManager& selection = *view.selectManager();
    int posts = 0;
    pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        KRVSelectedShapesDidChangeNotification, pf::ObjectId(&selection),
        [this](const pf::Notification&) { ++posts; });
};

TEST_F(Selection, ChangesPostEvenWhenTheyChangeNothingButEmptyArgumentsDoNot)
{
    const auto a = place({{0, 0, 0}, {10, 10}});
    const auto b = place({{20, 0, 0}, {10, 10}});
    const auto c = place({{40, 0, 0}, {10, 10}});

    // Removing from a selection that has no list, or clearing it, is as silent as an empty
    // argument, although a is a valid shape.
    selection.replaceSelectedShapes({});
    selection.addSelectedShapes({});
    selection.removeSelectedShapes({a});
    selection.clearSelectedShapes();
    EXPECT_EQ(posts, 0) << "nothing selected, nothing given";
    EXPECT_FALSE(selection.selectedShapes());

    selection.addSelectedShapes({b, a});
    EXPECT_EQ(*selection.selectedShapes(), (Shapes{b, a}));
    // The second post. a and b are known and keep their places, so c alone is appended.
    selection.addSelectedShapes({a, c, b});
    EXPECT_EQ(*selection.selectedShapes(), (Shapes{b, a, c})) << "new ones appended in order";
    selection.addSelectedShapes({a});
    EXPECT_EQ(posts, 3) << "adding a selected shape still posts";

    // An empty argument leaves the list as it is; emptying it takes clearSelectedShapes() or the
    // removal of its shapes.
    selection.replaceSelectedShapes({});
    EXPECT_EQ(*selection.selectedShapes(), (Shapes{b, a, c})) << "no clear";
    selection.removeSelectedShapes({});
    EXPECT_EQ(posts, 3);

    selection.removeSelectedShapes({a});
    EXPECT_EQ(*selection.selectedShapes(), (Shapes{b, c}));
    selection.removeSelectedShapes({a});
    EXPECT_EQ(posts, 5) << "removing an unselected shape still posts";

    selection.removeSelectedShapes({b, c});
    // Removal down to nothing leaves an empty list, which differs from having no list: clearing
    // the former still posts once, clearing the latter does not.
    EXPECT_TRUE(selection.selectedShapes() && selection.selectedShapes()->empty());
    selection.removeSelectedShapes({b});
    EXPECT_EQ(posts, 6) << "nothing to remove from an empty selection";
    selection.clearSelectedShapes();
    EXPECT_EQ(posts, 7) << "clearing an empty selection posts once";
    EXPECT_FALSE(selection.selectedShapes());
    selection.clearSelectedShapes();
    EXPECT_EQ(posts, 7);
}

TEST_F(Selection, QueriesOfTheSelection)
{
    const auto a = place({{0, 0, 0}, {10, 10}});
    const auto b = place({{20, 0, 0}, {10, 10}});
    EXPECT_EQ(selection.countOfSelectedShapes(), 0u);
    EXPECT_FALSE(selection.isSelectedShapes());
    EXPECT_EQ(selection.selectedFirstShape(), nullptr);

    selection.replaceSelectedShapes({a});
    EXPECT_TRUE(selection.isOnlyOneSelectedShapes());
    EXPECT_EQ(selection.selectedFirstShape(), a);
    EXPECT_EQ(selection.selectedSecondShape(), nullptr);
    EXPECT_TRUE(selection.isSelectedForShape(a.get()));
    EXPECT_FALSE(selection.isSelectedForShape(b.get()));

    // b is appended, so a stays the first shape and b becomes the second.
    selection.addSelectedShapes({b});
    EXPECT_FALSE(selection.isOnlyOneSelectedShapes());
    EXPECT_EQ(selection.selectedSecondShape(), b);
    EXPECT_EQ(selection.countOfSelectedShapes(), 2u);
}

// A list that names a shape twice (a script's) selects it once, so moving the selection
// moves the shape once.
TEST_F(Selection, AShapeListedTwiceIsSelectedAndMovedOnce)
{
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setSectionItem(section);
    rectangle->setLayerItem(layers[0]);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        rectangle->setRectangle(KRVRect{{0, 0, 0}, {10, 5}});
    }
    selection.replaceSelectedShapes({rectangle, rectangle});
    ASSERT_EQ(selection.countOfSelectedShapes(), 1u);
    for (const auto& shape : *selection.selectedShapes())
        shape->moveBySize(KRVSize{7, 0});
    // A second entry for the same shape would have moved it twice, to 14.
    EXPECT_EQ(rectangle->rectangle().origin.x, 7);

    selection.clearSelectedShapes();
    // The null between the two is dropped along with the repeat.
    selection.addSelectedShapes({rectangle, nullptr, rectangle});
    EXPECT_EQ(*selection.selectedShapes(), (Shapes{rectangle}));
}

TEST_F(Selection, EachChangeRedrawsWhatItTouchedInTheView)
{
    const KRVRect boundsA{{0, 0, 0}, {10, 10}};
    const KRVRect boundsB{{50, 20, 0}, {5, 5}};
    const auto a = place(boundsA);
    const auto b = place(boundsB);

    selection.replaceSelectedShapes({a});
    EXPECT_EQ(selection.refreshBounds(), padded(boundsA)) << "padded by 3 section units";
    selection.replaceSelectedShapes({b});
    EXPECT_EQ(selection.refreshBounds(), KRVUnionOfDisplayRects(padded(boundsA), padded(boundsB)))
        << "what was and what is selected";
    selection.addSelectedShapes({a});
    // Before the padding the union runs from (0, 0) to (55, 25), since B spans 50 to 55 by 20 to
    // 25.
    EXPECT_EQ(selection.refreshBounds(), padded(KRVUnionRect(boundsA, boundsB)));
    selection.clearSelectedShapes();
    // Nothing is selected any more, so the area is that of the shapes just let go, the same as
    // before.
    EXPECT_EQ(selection.refreshBounds(), padded(KRVUnionRect(boundsA, boundsB)));

    // One repaint for each of the four calls above, not one per shape.
    ASSERT_EQ(view.repaints.size(), 4u);
    EXPECT_EQ(view.repaints.back(), selection.refreshBounds());
    EXPECT_EQ(view.cursorRectChanges, 4);

    // Another view's selection does not reach this view.
    SelectingView other{section};
    other.selectManager()->replaceSelectedShapes({a});
    EXPECT_EQ(view.repaints.size(), 4u);
    EXPECT_EQ(other.repaints.size(), 1u);
}

// Regression: a selected shape moved (by numbers, a script, Undo) kept its handles on screen
// where it went once another shape was selected or it left the selection: the redraw covered
// only where the selection had been when it was made.
TEST_F(Selection, AChangeRedrawsTheOldSelectionWhereItIsNow)
{
    const KRVRect boundsA{{0, 0, 0}, {10, 10}};
    const KRVRect movedA{{40, 0, 0}, {10, 10}};
    const KRVRect boundsB{{0, 50, 0}, {5, 5}};
    const struct {
        const char* name;
        std::function<void(KRVSelectManager&, const Shapes&)> change;
    } rows[] = {
        {"another shape selected instead",
         [](KRVSelectManager& s, const Shapes& b) { s.replaceSelectedShapes(b); }},
        {"the moved shape taken out",
         [](KRVSelectManager& s, const Shapes&) {
             // a was selected before b, so the first shape is the moved one.
             s.removeSelectedShapes({s.selectedFirstShape()});
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = place(boundsA);
        const auto b = place(boundsB);
        selection.replaceSelectedShapes({a});
        selection.addSelectedShapes({b});
        // Sets the bounds directly, with no call to the selection: a goes from x 0 to 10 over to x
        // 40 to 50. The next change has to cover both places.
        a->setRealBounds(movedA);

        row.change(selection, {b});
        EXPECT_TRUE(KRVDisplayRectContainsRect(selection.refreshBounds(), padded(movedA)));
        EXPECT_TRUE(KRVDisplayRectContainsRect(selection.refreshBounds(), padded(boundsA)));
        // The shapes stay in the section, but the next row must start without a selection.
        selection.clearSelectedShapes();
    }
}

TEST_F(Selection, HitsReachSixScreenPointsAtTheViewsScale)
{
    const auto a = place({{0, 0, 0}, {10, 10}});
    const auto b = place({{20, 0, 0}, {10, 10}});
    const auto c = place({{40, 0, 0}, {10, 10}});
    // a stays a miss, so the walk through a, b, c has to go past it, ask b and stop there.
    b->hit = c->hit = true;
    b->tag = 2;
    c->tag = 3;
    EXPECT_EQ(selection.selectedShapeUndoerPoint({}, 100), nullptr) << "nothing selected";
    selection.replaceSelectedShapes({a, b, c});

    const struct {
        const char* name;
        double zoom;
        // Six points of 25.4 / 72 make 2.11667; times 100 that is 211.667, and zoom 2 halves it.
        double range;
    } rows[] = {{"1:100 at zoom 1", 1, 211.666666666668}, {"at zoom 2", 2, 105.833333333334}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // a is asked once per row; without this the second row would count two ranges.
        a->ranges.clear();
        const double real = section->scaleFactor() / row.zoom;
        EXPECT_EQ(selection.selectedShapeUndoerPoint({5, 5, 0}, real), b) << "the first hit";
        ASSERT_EQ(a->ranges.size(), 1u);
        EXPECT_DOUBLE_EQ(a->ranges[0], row.range);
        EXPECT_TRUE(c->ranges.empty()) << "the walk ends at the first hit";
    }

    QVariantMap record;
    EXPECT_TRUE(selection.selectElementByPoint({5, 5, 0}, nullptr, 100, record));
    EXPECT_EQ(record.value(QStringLiteral("ratio")), 2);
    QVariantList records;
    EXPECT_TRUE(selection.selectElementInRect({{0, 0, 0}, {50, 10}}, nullptr, &view, records));
    // The rect query does not stop at the first hit: b and c each add a record, in selection
    // order, and a, a miss, adds none.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].toMap().value(QStringLiteral("ratio")), 3);

    // A shape under the point comes before one whose handles are.
    a->onHandle = true;
    // a comes first in the selection, yet b wins: handles are tried after the shapes themselves
    // have missed.
    EXPECT_EQ(selection.selectedShapeUndoerPoint({5, 5, 0}, 100), b);
    b->hit = c->hit = false;
    EXPECT_EQ(selection.selectedShapeUndoerPoint({5, 5, 0}, 100), a) << "on its handles";
    a->onHandle = false;
    EXPECT_FALSE(selection.isSelectedShapesUnderPoint({5, 5, 0}, 100));
    records.clear();
    EXPECT_FALSE(selection.selectElementInRect({{0, 0, 0}, {50, 10}}, nullptr, &view, records));
    EXPECT_TRUE(records.isEmpty());
}

TEST_F(Selection, HandlesAreDrawnWhereTheBoundsMeetTheRectTouchingIncluded)
{
    const auto inside = place({{0, 0, 0}, {10, 10}});
    // Begins at x 20, just where the rect ends; apart begins at 30.5, well past it.
    const auto touching = place({{20, 0, 0}, {10, 10}});
    const auto apart = place({{30.5, 0, 0}, {10, 10}});
    // Runs with no selection and before the graphics context below is set, so it has to return
    // without drawing.
    selection.drawNobOfSelectedShapesInRect({{0, 0, 0}, {20, 10}}, 100);
    selection.replaceSelectedShapes({inside, touching, apart});

    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    const pf::GraphicsContext::Scope scope(image);
    selection.drawNobOfSelectedShapesInRect({{0, 0, 0}, {20, 10}}, 50);
    ASSERT_EQ(inside->handleSides.size(), 1u);
    // The side is the 50 passed in times six points of 25.4 / 72, about 105.833.
    EXPECT_DOUBLE_EQ(inside->handleSides[0], 50 * 2.11666666666668);
    EXPECT_EQ(touching->handleSides.size(), 1u);
    EXPECT_TRUE(apart->handleSides.empty());
}

TEST_F(Selection, SelectedShapesSnapInASquareOfThreeScreenPoints)
{
    const auto a = place({{0, 0, 0}, {10, 10}});
    const auto b = place({{20, 0, 0}, {10, 10}});
    b->hit = true;
    NullSnapReceiver mark;
    // With no selection there is nothing to snap to, even though b would answer yes.
    EXPECT_FALSE(selection.snappedPointSnapMask(0x02, mark, {}));
    selection.replaceSelectedShapes({a, b});
    // The view takes its zoom from here, and the square follows: 3 * 100 / 2 = 150. Unlike the hit
    // range it has no 25.4 / 72 in it.
    section->tabViewItem()->setZoomFactor(2);
    EXPECT_TRUE(selection.snappedPointSnapMask(0x02, mark, {5, 5, 0}));
    // a misses and b hits, so the true result came from b, while a still shows the rect it was
    // asked with.
    ASSERT_EQ(a->snapRects.size(), 1u);
    EXPECT_EQ(a->snapRects[0], KRVSquareRectAroundPoint({5, 5, 0}, 150));
}

// By layer, the first of the layer list first, then by position in the layer; a shape whose
// layer is not in the list comes last; shapes of equal place keep their selection order.
TEST_F(Selection, SortingFollowsTheLayerListAndTheDrawingOrder)
{
    EXPECT_FALSE(selection.sortedSelectedShapes()) << "no selection";
    const auto a0 = place({{0, 0, 0}, {1, 1}}, 0);
    const auto a1 = place({{0, 0, 0}, {1, 1}}, 0);
    const auto b0 = place({{0, 0, 0}, {1, 1}}, 1);
    // A layer that is not added to the section's list, against lost2 with no layer at all. Both
    // count as having no place.
    const auto stray = KRVLayerItem::makeWithName(QStringLiteral("gone"), nullptr);
    const auto lost1 = SelectProbe::make({{0, 0, 0}, {1, 1}}, stray);
    const auto lost2 = SelectProbe::make({{0, 0, 0}, {1, 1}}, nullptr);

    selection.addSelectedShapes({lost1, b0, a1, lost2, a0});
    // Leaves an empty list instead of none, a case the next check tells apart from the first one
    // of this test.
    selection.removeSelectedShapes({lost1, b0, a1, lost2, a0});
    EXPECT_EQ(selection.sortedSelectedShapes(), Shapes{}) << "an empty selection sorts empty";

    selection.addSelectedShapes({lost1, b0, a1, lost2, a0});
    EXPECT_EQ(selection.sortedSelectedShapes(), (Shapes{a0, a1, b0, lost1, lost2}));
    selection.replaceSelectedShapes({lost2, a1, lost1, a0});
    // lost2 now stands before lost1, the reverse of the check above, because it was selected
    // first.
    EXPECT_EQ(selection.sortedSelectedShapes(), (Shapes{a0, a1, lost2, lost1}));
}

// Undo and redo of an insertion or removal empty the view's selection: the shape the step
// takes out may be selected. Plain edits and moves leave it.
TEST_F(Selection, UndoAndRedoOfInsertionsAndRemovalsClearTheSelection)
{
    const auto kept = place({{0, 0, 0}, {1, 1}});
    const auto added = SelectProbe::make({{5, 5, 0}, {1, 1}}, layers[0]);
    added->setSectionItem(section);
    selection.replaceSelectedShapes({kept});
    section->shapeManager()->addShape(added);
    // Closes the step, so that the insertion can be undone on its own.
    doc.undo().endEventGroup();
    EXPECT_TRUE(selection.isSelectedShapes()) << "a plain insertion leaves the selection";

    selection.replaceSelectedShapes({added});
    const int before = posts;
    doc.undo().undo();
    EXPECT_FALSE(selection.selectedShapes());
    EXPECT_EQ(posts, before + 1);
    selection.replaceSelectedShapes({kept});
    // Redo puts added back. It does not touch kept, yet the selection is cleared all the same.
    doc.undo().redo();
    EXPECT_FALSE(selection.selectedShapes());

    selection.replaceSelectedShapes({kept});
    // After the redo the layer holds both shapes again, so there is an index 1 to move to.
    section->shapeManager()->moveShapeAtIndex(0, 1, layers[0]);
    doc.undo().endEventGroup();
    doc.undo().undo();
    EXPECT_TRUE(selection.isSelectedShapes()) << "undoing a move leaves the selection";
}

} // namespace
