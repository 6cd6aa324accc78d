#include "CreationTestSupport.h"
#include "app/KRVDocument.h"
#include "commands/create/KRVCreatePartCommand.h"
#include "commands/create/KRVCreatePartItemCommand.h"
#include "platform/UndoManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "ui/panels/KRVPartCreatePaletteController.h"
#include "ui/panels/KRVPartItemCreatePaletteController.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using creationtest::expectRect;

KRVPartCreatePaletteController& partList()
{
    return KRVPartCreatePaletteController::sharedPartCreatePaletteController();
}

KRVPartItemCreatePaletteController& nameEntry()
{
    return KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController();
}

// A creation document with a part item list, and the palettes' modal runs answered by the
// test: each run takes the next answer.
struct PartDocument : CreationDocument {
    std::shared_ptr<KRVPartItemManager> parts = KRVPartItemManager::make();
    std::deque<std::function<void()>> answers;
    int runs = 0;
    KRVModalPaletteController::ModalRunnerScope runner{[this](KRVModalPaletteController&) {
        ++runs;
        if (answers.empty())
            return;
        const auto answer = std::move(answers.front());
        answers.pop_front();
        answer();
    }};

    PartDocument()
    {
        parts->setGeneral(general);
        general->setManager(parts);
    }
    // A part item of one 40 × 20 rectangle.
    std::shared_ptr<KRVPartItem> addItem(const QString& name)
    {
        auto item = std::make_shared<KRVPartItem>();
        item->setPartName(name);
        item->setManager(parts);
        auto block = std::make_shared<KRVRectangle>();
        block->setRectangle({{0, 0, 0}, {40, 20}});
        block->setLayerItem(layers[0]);
        item->addShape(block);
        parts->addPartItem(item);
        return item;
    }
    // Two rectangles on the sheet, selected, whose common bounds start at (10, 20).
    std::vector<std::shared_ptr<KRVShape>> selectTwoRectangles()
    {
        std::vector<std::shared_ptr<KRVShape>> shapes;
        for (const KRVRect rect : {KRVRect{{10, 30, 0}, {5, 5}}, KRVRect{{20, 20, 0}, {10, 40}}}) {
            auto shape = std::make_shared<KRVRectangle>();
            shape->setRectangle(rect);
            shape->setSectionItem(section);
            shape->setLayerItem(layers[0]);
            shape->makeRealBounds();
            shapes.push_back(shape);
        }
        section->addShapes(shapes);
        drawing.selectManager()->replaceSelectedShapes(shapes);
        return shapes;
    }
};

TEST(PartToolsTest, ThePartHangsByItsReferencePosition)
{
    const struct {
        const char* name;
        int tabs;
        KRVPoint origin;
    } rows[] = {
        {"the centre", 0, {80, 40, 0}},
        {"one Tab: the lower-left corner on the click", 1, {100, 50, 0}},
        {"three Tabs: the upper-right corner", 3, {60, 30, 0}},
        {"nine Tabs come back to the centre", 9, {80, 40, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PartDocument doc;
        const auto door = doc.addItem(QStringLiteral("door"));
        doc.addItem(QStringLiteral("window"));
        doc.answers.push_back([&] {
            partList().itemsController().setSelectedObject(door);
            partList().buttonAction(true);
        });
        doc.move({90, 45, 0});
        for (int i = 0; i < row.tabs; ++i)
            doc.tab();
        doc.click({100, 50, 0});
        KRVCreatePartCommand tool;
        doc.run(tool, {0, 0, 0});

        const auto part = creationtest::onlyShape<KRVPart>(doc);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->partItem(), door);
        expectRect(part->realBounds(), {row.origin, {40, 20}});
        EXPECT_FALSE(partList().editManager()) << "the list lets the document go";
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

TEST(PartToolsTest, NoPartIsMadeWithoutAChosenItem)
{
    const struct {
        const char* name;
        bool ok;
    } rows[] = {
        {"Cancel", false},
        {"OK with nothing chosen", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PartDocument doc;
        doc.addItem(QStringLiteral("door"));
        doc.answers.push_back([&] {
            partList().itemsController().clearSelection();
            partList().buttonAction(row.ok);
        });
        doc.move({90, 45, 0});
        doc.click({100, 50, 0});
        KRVCreatePartCommand tool;
        doc.run(tool, {0, 0, 0});
        EXPECT_EQ(doc.runs, 1);
        EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
        EXPECT_FALSE(doc.drawing.everCreating);
        EXPECT_TRUE(doc.shapes().empty());
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_FALSE(partList().editManager());
    }
}

TEST(PartToolsTest, APartItemToolWithoutSelectionBeepsAndAsksNothing)
{
    PartDocument doc;
    commandtest::BeepCounter beeps;
    KRVCreatePartItemCommand tool;
    doc.run(tool, {0, 0, 0});
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(doc.runs, 0);
}

TEST(PartToolsTest, CancelOrAnEmptyNameMakesNoPartItem)
{
    const struct {
        const char* name;
        QString title;
        bool ok;
    } rows[] = {
        {"Cancel", QStringLiteral("door"), false},
        {"an empty name", QString(), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PartDocument doc;
        const auto shapes = doc.selectTwoRectangles();
        doc.undo().removeAllActions();
        doc.answers.push_back([&] {
            nameEntry().titleField().setText(row.title);
            nameEntry().buttonAction(row.ok);
        });
        KRVCreatePartItemCommand tool;
        doc.run(tool, {0, 0, 0});
        EXPECT_EQ(doc.runs, 1);
        EXPECT_TRUE(doc.parts->items().empty());
        EXPECT_EQ(doc.shapes().size(), 2U);
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_FALSE(nameEntry().manager());
    }
}

TEST(PartToolsTest, EachModeOfThePartItemToolIsOneUndoStep)
{
    const struct {
        const char* name;
        unsigned long mode;
        std::size_t shapesAfter;
        bool partPlaced;
        int undoSteps;
    } rows[] = {
        {"0: the shapes are removed", 0, 0, false, 1},
        {"1: the shapes stay", 1, 2, false, 0},
        {"2: a part takes their place", 2, 1, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PartDocument doc;
        const auto originals = doc.selectTwoRectangles();
        doc.undo().removeAllActions();
        doc.document->updateChangeCount(pf::UndoManager::Change::Cleared);
        doc.answers.push_back([&] {
            nameEntry().titleField().setText(QStringLiteral("door"));
            nameEntry().setModificationType(row.mode);
            nameEntry().buttonAction(true);
        });
        KRVCreatePartItemCommand tool;
        doc.run(tool, {0, 0, 0});

        ASSERT_EQ(doc.parts->items().size(), 1U);
        // Regression: with the shapes kept, nothing marked the drawing changed, and closing
        // it lost the new part item without asking.
        EXPECT_TRUE(doc.document->isDocumentEdited()) << "the new part item is to be saved";
        const auto item = doc.parts->items().front();
        EXPECT_EQ(item->partName(), "door");
        EXPECT_EQ(item->manager(), doc.parts);
        EXPECT_EQ(item->assembleType(), KRVPartItem::assembleTypeDefault);
        ASSERT_EQ(item->shapes().size(), 2U);
        expectRect(item->realBoundsOfPartItem(), {{0, 0, 0}, {20, 40}});
        for (const auto& copy : item->shapes())
            EXPECT_TRUE(std::find(originals.begin(), originals.end(), copy) == originals.end());
        ASSERT_EQ(doc.shapes().size(), row.shapesAfter);
        const auto& selected = doc.drawing.selectManager()->selectedShapes();
        if (row.partPlaced) {
            const auto part = creationtest::onlyShape<KRVPart>(doc);
            ASSERT_TRUE(part);
            EXPECT_EQ(part->partItem(), item);
            EXPECT_DOUBLE_EQ(part->position_x(), 10);
            EXPECT_DOUBLE_EQ(part->position_y(), 20);
            ASSERT_TRUE(selected);
            EXPECT_EQ(*selected, (KRVSelectManager::ShapeList{part}));
        } else if (row.shapesAfter == 0) {
            EXPECT_FALSE(doc.drawing.selectManager()->isSelectedShapes());
        }

        if (row.undoSteps == 0) {
            EXPECT_FALSE(doc.undo().canUndo());
            continue;
        }
        doc.undo().undo();
        EXPECT_FALSE(doc.undo().canUndo()) << "one step";
        const auto back = doc.shapes();
        EXPECT_EQ(back.size(), 2U);
        for (const auto& original : originals)
            EXPECT_TRUE(std::find(back.begin(), back.end(), original) != back.end());
    }
}

// Regression: the part item took the shapes in the order they were picked, so a shape picked
// first came to lie under one it was drawn over.
TEST(PartToolsTest, APartItemStacksItsShapesAsTheyWereDrawnWhateverTheOrderTheyWerePicked)
{
    PartDocument doc;
    const auto shapes = doc.selectTwoRectangles();
    doc.drawing.selectManager()->replaceSelectedShapes({shapes[1], shapes[0]});
    doc.answers.push_back([&] {
        nameEntry().titleField().setText(QStringLiteral("door"));
        nameEntry().setModificationType(1);
        nameEntry().buttonAction(true);
    });
    KRVCreatePartItemCommand tool;
    doc.run(tool, {0, 0, 0});
    ASSERT_EQ(doc.parts->items().size(), 1U);
    // The definition lists its shapes from the top and draws them from the last.
    const auto copies = doc.parts->items().front()->shapes();
    ASSERT_EQ(copies.size(), 2U);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const KRVSize drawn = copies[copies.size() - 1 - i]->realBounds().size;
        EXPECT_EQ(drawn.width, shapes[i]->realBounds().size.width) << i;
        EXPECT_EQ(drawn.height, shapes[i]->realBounds().size.height) << i;
    }
}

// Regression: the copies in the definition lost their hatch, so a part of a hatched circle
// showed a bare circle.
TEST(PartToolsTest, APartOfAHatchedShapeKeepsTheHatch)
{
    PartDocument doc;
    const auto hatch = KRVHatchItem::make();
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{10, 20, 0}, {30, 30}});
    circle->setSectionItem(doc.section);
    circle->setLayerItem(doc.layers[0]);
    circle->setHatchItem(hatch);
    circle->makeRealBounds();
    doc.section->addShapes({circle});
    doc.drawing.selectManager()->replaceSelectedShapes({circle});
    doc.answers.push_back([&] {
        nameEntry().titleField().setText(QStringLiteral("hatched"));
        nameEntry().setModificationType(2);
        nameEntry().buttonAction(true);
    });
    KRVCreatePartItemCommand tool;
    doc.run(tool, {0, 0, 0});

    ASSERT_EQ(doc.parts->items().size(), 1U);
    const auto item = doc.parts->items().front();
    ASSERT_EQ(item->shapes().size(), 1U);
    const auto copy = item->shapes().front();
    EXPECT_NE(copy, circle);
    EXPECT_EQ(copy->hatchItem(), hatch);
    EXPECT_TRUE(copy->drawsHatch());
    const auto part = creationtest::onlyShape<KRVPart>(doc);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->partItem(), item);
}

} // namespace
