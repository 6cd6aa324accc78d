/*
 * Checks which shapes and elements a section hands back for a point or a rubber-band rectangle,
 * and how shapes are restacked and moved between layers. The Picking fixture puts scripted
 * PickShapes into the layers of one section, and the tests then question the section, which passes
 * the questions on to the shapes. A shape answers from its flags, so the results show the order of
 * asking and the filtering by layer rather than real geometry. Undo groups are closed by hand
 * before the undo state is read.
 */
#include "SnapTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace snaptest;

// A shape that answers the pick questions as told and keeps the ranges it was asked with.
class PickShape : public ProbeShape {
public:
    static std::shared_ptr<PickShape> make(KRVRect bounds, int name)
    {
        auto shape = std::make_shared<PickShape>();
        shape->setRealBounds(bounds);
        shape->name = name;
        return shape;
    }

    // Records the range before answering, so a test can tell how often the shape was asked as well
    // as with what. The element question below appends to the same list.
    bool isUnderPoint(KRVPoint, double range) override
    {
        pickRanges.push_back(range);
        return under;
    }
    bool isElementUnderPoint(KRVPoint, double range, QVariantMap& record) override
    {
        pickRanges.push_back(range);
        if (under)
            record["name"] = name;
        return under;
    }
    bool isElementOverRect(KRVRect) override { return elementOver; }
    // Shares elementOver with the plain rectangle question above, so one flag decides both whether
    // a crossed shape is picked and whether its element is reported.
    bool isElementInRect(KRVRect, QVariantMap& record) override
    {
        if (elementOver)
            record["name"] = name;
        return elementOver;
    }

    int name = 0;
    bool under = true;
    bool elementOver = false;
    std::vector<double> pickRanges;
};

struct Picking : SnapDocument {
    std::shared_ptr<PickShape> put(int name, KRVRect bounds,
                                   const std::shared_ptr<KRVLayerItem>& layer = nullptr)
    {
        auto shape = PickShape::make(bounds, name);
        shape->setLayerItem(layer ? layer : layers[0]);
        shape->setSectionItem(section);
        section->shapeManager()->addShape(shape);
        return shape;
    }
};

const KRVRect aroundOrigin{{-1, -1, 0}, {2, 2}};

// Gives 0 for no shape, so names have to start at 1 to stay distinct. The cast is unchecked and
// holds because these tests put nothing but PickShapes into a section.
int nameOf(const std::shared_ptr<KRVShape>& shape)
{
    return shape ? static_cast<PickShape&>(*shape).name : 0;
}

} // namespace

TEST(SectionPicking, ShapeRangeIsSixScreenPointsOfTheViewsZoom)
{
    struct Row {
        const char* name;
        double zoom;
        float scale;
        double range;
    };
    // The range is scale / zoom * 2.11666666666668, so scale 100 at zoom 2 gives 50 times the
    // constant. The last row expects the float value of 0.1, about 0.1000000015, widened to
    // double; a result computed from the double 0.1 would miss by far more than EXPECT_DOUBLE_EQ
    // allows.
    const Row rows[] = {
        {"zoom 1, scale 100", 1, 100, 100 * 2.11666666666668},
        {"zoom 2 halves it", 2, 100, 50 * 2.11666666666668},
        {"scale taken in single precision", 1, 0.1f, double(0.1f) * 2.11666666666668},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Picking d;
        d.section->setScaleFactor(row.scale);
        d.section->tabViewItem()->setZoomFactor(row.zoom);
        const auto shape = d.put(1, aroundOrigin);
        EXPECT_EQ(d.section->selectShapeByPoint(KRVMakePoint(0, 0), &d.view), shape);
        ASSERT_EQ(shape->pickRanges.size(), 1u);
        EXPECT_DOUBLE_EQ(shape->pickRanges[0], row.range);
    }
}

TEST(SectionPicking, ShapesFromTheTopDownElementsFromTheBottomLayerUp)
{
    Picking d;
    const auto upper = d.addLayers({"M"});
    // All three shapes cover the same spot and say yes, so nothing but the order of asking decides
    // which one wins.
    d.put(1, aroundOrigin);
    d.put(2, aroundOrigin);
    d.put(3, aroundOrigin, upper[0]);
    // The first layer is drawn last, on top; inside it the later shape.
    EXPECT_EQ(nameOf(d.section->selectShapeByPoint(KRVMakePoint(0, 0), &d.view)), 2);

    QVariantMap record;
    // Element picking starts at the last layer, so shape 3 in M answers before the two in the
    // first layer.
    EXPECT_TRUE(d.section->selectElementByPoint(KRVMakePoint(0, 0), 2, record));
    EXPECT_EQ(record["name"], 3);

    QVariantList records;
    EXPECT_FALSE(d.section->selectElementInRect(aroundOrigin, records));
    EXPECT_TRUE(records.isEmpty());
}

TEST(SectionPicking, HiddenAndLockedLayersAreNotPicked)
{
    Picking d;
    const auto more = d.addLayers({"hidden", "locked"});
    d.put(1, aroundOrigin, more[0]);
    d.put(2, aroundOrigin, more[1]);
    more[0]->setIsVisible(false);
    more[1]->setIsEditable(false);
    EXPECT_EQ(d.section->selectShapeByPoint(KRVMakePoint(0, 0), &d.view), nullptr);
    // This call takes a display point, unlike selectShapeByPoint, so the inner origin has to be
    // converted first.
    EXPECT_FALSE(d.section->sectionItemIsUnderPoint(
        d.section->convertPointToDisplayFromInner(KRVMakePoint(0, 0)), &d.view));
    QVariantMap record;
    EXPECT_FALSE(d.section->selectElementByPoint(KRVMakePoint(0, 0), 1, record));

    more[1]->setIsEditable(true);
    EXPECT_TRUE(d.section->sectionItemIsUnderPoint(
        d.section->convertPointToDisplayFromInner(KRVMakePoint(0, 0)), &d.view));
}

TEST(SectionPicking, RubberBandTakesHeldShapesAndCrossedElements)
{
    Picking d;
    // The band runs from 0 to 10 on both axes. Shape 1 spans 1 to 3 and lies wholly inside; shapes
    // 2 and 3 reach from 8 to 12 in x and so stick out; shape 4 starts at 20, clear of the band.
    const auto held = d.put(1, {{1, 1, 0}, {2, 2}});
    const auto crossedElement = d.put(2, {{8, 8, 0}, {4, 4}});
    crossedElement->elementOver = true;
    const auto crossedBoundsOnly = d.put(3, {{8, 1, 0}, {4, 4}});
    d.put(4, {{20, 20, 0}, {1, 1}});
    const KRVRect band{{0, 0, 0}, {10, 10}};

    // Starting with a shape that must not be picked shows that the call replaces the list instead
    // of adding to it.
    std::vector<std::shared_ptr<KRVShape>> selected{crossedBoundsOnly};
    d.section->selectShapeByRect(band, selected, false);
    EXPECT_EQ(selected, (std::vector<std::shared_ptr<KRVShape>>{held, crossedElement}));
    d.section->selectShapeByRect(band, selected, true);
    EXPECT_EQ(selected, (std::vector<std::shared_ptr<KRVShape>>{held}));

    QVariantList records;
    EXPECT_TRUE(d.section->selectElementInRect(band, records));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].toMap()["name"], 2);
}

TEST(SectionPicking, SelectedSectionsAnswerForPointsOverTheirShapes)
{
    Picking d;
    d.put(1, aroundOrigin);
    const NSPoint over = d.section->convertPointToDisplayFromInner(KRVMakePoint(0, 0));
    EXPECT_FALSE(d.sections->isSelectedSectionsUnderPoint(over, &d.view));
    d.sections->addSelectedSections({d.section});
    EXPECT_TRUE(d.sections->isSelectedSectionsUnderPoint(over, &d.view));
    EXPECT_FALSE(d.sections->isSelectedSectionsUnderPoint({0, 0}, &d.view));
    EXPECT_EQ(d.sections->shapesCountAtLayerItem(d.layers[0].get()), 1u);
}

TEST(SectionStacking, MovesInsideTheLayerAndUndoes)
{
    struct Row {
        const char* name;
        int shapeAt;
        int order;
        std::vector<int> stacked;
    };
    // The list runs from back to front, so the last place is the front. shapeAt is the index
    // before the move: sending index 2 of {1, 2, 3} to the back gives {3, 1, 2}.
    const Row rows[] = {
        {"bring to front", 0, KRVSectionItem::BringToFront, {2, 3, 1}},
        {"one step forward", 0, KRVSectionItem::BringForward, {2, 1, 3}},
        {"one step backward", 2, KRVSectionItem::SendBackward, {1, 3, 2}},
        {"send to back", 2, KRVSectionItem::SendToBack, {3, 1, 2}},
        {"forward past the front stays", 2, KRVSectionItem::BringForward, {1, 2, 3}},
        {"front to front stays", 2, KRVSectionItem::BringToFront, {1, 2, 3}},
        {"backward past the back stays", 0, KRVSectionItem::SendBackward, {1, 2, 3}},
        {"an unknown order stays", 1, 7, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Picking d;
        std::vector<std::shared_ptr<PickShape>> shapes;
        for (int name : {1, 2, 3})
            shapes.push_back(d.put(name, aroundOrigin));
        // Closing the group and clearing the actions discards whatever putting the shapes in has
        // recorded, so canUndo below speaks for the reorder alone.
        d.undo().endEventGroup();
        d.undo().removeAllActions();
        const auto stacked = [&d] {
            std::vector<int> names;
            for (const auto& shape : d.section->shapes())
                names.push_back(nameOf(shape));
            return names;
        };
        d.section->reOrderShape(shapes[std::size_t(row.shapeAt)], row.order);
        d.undo().endEventGroup();
        EXPECT_EQ(stacked(), row.stacked);
        // A move that moves nothing records nothing.
        const std::vector<int> unmoved{1, 2, 3};
        EXPECT_EQ(d.undo().canUndo(), row.stacked != unmoved);
        if (d.undo().canUndo())
            d.undo().undo();
        EXPECT_EQ(stacked(), unmoved);
    }
}

TEST(SectionStacking, LayerChangeOnlyFromTheListThatHoldsTheShape)
{
    Picking d;
    const auto other = d.addLayers({"M"})[0];
    const auto shape = d.put(1, aroundOrigin);
    // The second argument names the layer the shape is to leave. Here it is M, which does not hold
    // the shape, so the call changes nothing.
    d.section->changeLayerItemOfShape(shape, other, d.layers[0]);
    EXPECT_EQ(d.section->shapesCountAtLayerItem(d.layers[0].get()), 1);
    d.section->changeLayerItemOfShape(shape, d.layers[0], other);
    EXPECT_EQ(d.section->shapesCountAtLayerItem(d.layers[0].get()), 0);
    EXPECT_EQ(d.section->shapesCountAtLayerItem(other.get()), 1);

    // Filled by a reader: nothing to undo.
    Picking read;
    const auto a = PickShape::make(aroundOrigin, 1);
    a->setLayerItem(read.layers[0]);
    read.section->addShapes({a});
    read.undo().endEventGroup();
    EXPECT_EQ(read.section->shapes().size(), 1u);
    EXPECT_FALSE(read.undo().canUndo());
}
