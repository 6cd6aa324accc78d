/*
 * Writes a section's shape store to its array form and reads it back, checking that shapes, their
 * order and a colour survive. The second test slips a foreign record into the array and expects
 * the whole read to fail with an explanation.
 */
#include "shapes/ShapeRecordTestSupport.h"

#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

namespace {

// A document of one section holding two rectangles on the walls layer.
struct SheetWithShapes : recordtest::RecordDocument {
    std::shared_ptr<KRVSectionManager> sections = std::make_shared<KRVSectionManager>();
    std::shared_ptr<KRVSectionItem> section;

    SheetWithShapes()
    {
        // The section manager and the general manager are told of each other before the section is
        // made from them.
        sections->setGeneral(general);
        general->setManager(sections);
        section = KRVSectionItem::makeWithSectionManager(sections);
        sections->addSectionItem(section);
        std::vector<std::shared_ptr<KRVShape>> shapes;
        for (const KRVRect rect : {KRVRect{{0, 0, 0}, {10, 5}}, KRVRect{{20, 0, 0}, {4, 4}}}) {
            auto shape = rectangle(rect, pf::Color(0.25, 0.5, 0.75));
            shape->setIsChild(false);
            shape->setLayerItem(walls);
            shapes.push_back(shape);
        }
        collectColors(shapes);
        section->addShapes(shapes);
    }
};

} // namespace

TEST(ShapeStoreRecords, TheStoresArrayFormKeepsItsShapes)
{
    SheetWithShapes sheet;
    const QVariantList array = sheet.section->shapeManager()->arrayOfArchiveShapeManager();
    QString error;
    const auto read = KRVShapeManager::unArchiveShapeManagerFromArray(array, sheet.section, error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_TRUE(read->shapesAtLayerItem(sheet.walls.get()));
    const auto& shapes = *read->shapesAtLayerItem(sheet.walls.get());
    ASSERT_EQ(shapes.size(), 2u);
    // Index 1 must be the rectangle added second, so this checks the order too. The cast is
    // unchecked, as only rectangles were filed.
    EXPECT_EQ(std::static_pointer_cast<KRVRectangle>(shapes[1])->rectangle(),
              (KRVRect{{20, 0, 0}, {4, 4}}));
    EXPECT_EQ(shapes[0]->strokeColor(), pf::Color(0.25, 0.5, 0.75));
    EXPECT_EQ(read->arrayOfArchiveShapeManager(), array) << "written again the same";
}

// Left out, the shape would be gone from the drawing at the next save: the sheet is refused,
// naming the layer, the shape and why.
TEST(ShapeStoreRecords, ARecordThatCannotBeReadRefusesTheSheet)
{
    SheetWithShapes sheet;
    QVariantList array = sheet.section->shapeManager()->arrayOfArchiveShapeManager();
    for (QVariant& entry : array) {
        // toList gives a copy, so the changed list has to be assigned back to the entry.
        QVariantList layer = entry.toList();
        // An entry starts with the layer's name and its shape records follow. Inserting at 1 puts
        // the foreign record ahead of both rectangles, hence "shape 1" in the error.
        if (layer.value(0) == QVariant(QStringLiteral("walls"))) {
            layer.insert(1, QVariant(QVariantList{QStringLiteral("KRVDocument"), 1, 2}));
            entry = layer;
        }
    }
    QString error;
    EXPECT_FALSE(KRVShapeManager::unArchiveShapeManagerFromArray(array, sheet.section, error));
    EXPECT_TRUE(error.contains(QStringLiteral("layer \"walls\": shape 1 cannot be read")) &&
                error.contains(QStringLiteral("\"KRVDocument\"")))
        << error.toStdString();
}
