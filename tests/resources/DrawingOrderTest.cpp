#include "../resources/SectionFixtures.h"

#include "platform/UndoManager.h"
#include "resources/KRVDrawingOrder.h"
#include "shapes/KRVGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using ShapeList = KRVShapeManager::ShapeList;

// Two sheets of three layers whose lists were built by appends, insertions before shapes
// already there and moves, so that the places in the lists are not the order the shapes
// came in; some groups, whose members are offered too.
struct StackedSheets : SectionDocument {
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"A", "B", "C"});
    std::shared_ptr<KRVSectionItem> second = KRVSectionItem::makeWithSectionManager(sections);
    std::mt19937 random{20261218};

    StackedSheets()
    {
        sections->addSectionItem(second);
        second->shapeManager()->setUpWithSectionManager(sections);
        const pf::UndoRegistrationPause pause(&undo());
        for (const auto& sheet : {section, second})
            for (int i = 0; i < 300; ++i)
                file(sheet, i % 10 == 0 ? groupOfThree() : RectShape::make({{0, 0, 0}, {1, 1}}));
    }
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    std::shared_ptr<KRVShape> groupOfThree()
    {
        auto group = std::make_shared<KRVGroup>();
        for (int i = 0; i < 3; ++i)
            group->addChild(RectShape::make({{double(i), 0, 0}, {1, 1}}));
        return group;
    }
    void file(const std::shared_ptr<KRVSectionItem>& sheet, const std::shared_ptr<KRVShape>& shape)
    {
        const auto& layer = layers[std::size_t(pick(3))];
        shape->setLayerItem(layer);
        shape->setSectionItem(sheet);
        KRVShapeManager& store = *sheet->shapeManager();
        const long count = store.shapesCountAtLayer(layer.get());
        switch (pick(3)) {
        case 0:
            store.addShape(shape);
            break;
        case 1:
            store.insertShape(shape, count ? pick(int(count)) : 0, layer);
            break;
        default:
            store.addShape(shape);
            store.moveShapeAtIndex(count, count ? pick(int(count)) : 0, layer);
            break;
        }
    }
    // The shapes of both sheets as the sheets are drawn, each group followed by its members.
    ShapeList walked() const
    {
        ShapeList order;
        for (const auto& sheet : {section, second})
            for (const std::shared_ptr<KRVShape>& shape : sheet->shapeManager()->allShapes()) {
                order.push_back(shape);
                if (const auto group = std::dynamic_pointer_cast<KRVGroup>(shape))
                    order.insert(order.end(), group->children().begin(), group->children().end());
            }
        return order;
    }
};

} // namespace

// A selection in drawing order is the sheets' walk, whatever order it was made in; shapes in
// no store (new copies) come after the stored ones of their sheet, in the order given.
TEST(DrawingOrder, ASelectionIsOrderedAsTheSheetsWalkIt)
{
    StackedSheets sheets;
    const ShapeList walk = sheets.walked();
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        ShapeList picked;
        for (const std::shared_ptr<KRVShape>& shape : walk)
            if (sheets.pick(8) == 0)
                picked.push_back(shape);
        ShapeList given = picked;
        std::shuffle(given.begin(), given.end(), sheets.random);
        // The second sheet named first: sheets keep the order the list first names them in.
        std::stable_partition(given.begin(), given.end(), [&](const auto& shape) {
            return shape->sectionItem() == sheets.second;
        });
        ShapeList expected;
        std::copy_if(walk.begin(), walk.end(), std::back_inserter(expected), [&](const auto& s) {
            return s->sectionItem() == sheets.second &&
                   std::find(picked.begin(), picked.end(), s) != picked.end();
        });
        std::copy_if(walk.begin(), walk.end(), std::back_inserter(expected), [&](const auto& s) {
            return s->sectionItem() != sheets.second &&
                   std::find(picked.begin(), picked.end(), s) != picked.end();
        });
        // Copies not yet filed, of each sheet.
        const auto loose = RectShape::make({{0, 0, 0}, {1, 1}});
        loose->setSectionItem(sheets.second);
        given.insert(given.begin(), loose);
        expected.insert(expected.begin() +
                            std::ptrdiff_t(std::count_if(
                                expected.begin(), expected.end(),
                                [&](const auto& s) { return s->sectionItem() == sheets.second; })),
                        loose);
        EXPECT_EQ(KRVShapesInDrawingOrder(given), expected);
    }
}
