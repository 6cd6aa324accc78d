#include "ShapeTestSupport.h"

#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVShadowValue.h"
#include "shapes/KRVStoreRecord.h"

#include <gtest/gtest.h>

using shapetest::BoxShape;

namespace {

// A shape of a document's section with every attribute set, and a flag word whose 32-bit
// reading is -1.
struct AttributedShape : SectionDocument {
    std::shared_ptr<KRVLayerItem> layer = addLayers({QStringLiteral("walls")})[0];
    std::shared_ptr<BoxShape> shape = BoxShape::make(QRectF(0, 0, 10, 10));

    AttributedShape()
    {
        const pf::UndoRegistrationPause pause(&undo());
        shape->setSectionItem(section);
        shape->setFillColor(pf::Color(0.25, 0.5, 0.75, 1));
        shape->setStrokeColor(pf::Color::redColor());
        shape->setLayerItem(layer);
        shape->setLayerName(QStringLiteral("own name"));
        shape->setLineWidthItem(std::make_shared<KRVLineWidthItem>());
        shape->setDashItem(std::make_shared<KRVDashItem>());
        shape->setHatchItem(std::make_shared<KRVHatchItem>());
        shape->shadowValue()->setShadowBlurRadius(3);
        shape->setGFlags(0xFFFFFFFFu);
    }
};

} // namespace

TEST(PropertyKeyList, ShapeListsAndInheritance)
{
    EXPECT_EQ(KRVShape::keysForStoreProperties(),
              (QStringList{"fillColorValue", "strokeColorValue", "layerItem", "layerName",
                           "lineWidthItem", "dashItem", "hatchItem", "shadowValue", "attributes",
                           "gFlagsValue"}));
    // A class without lists of its own answers its base's; the base has no edit list.
    EXPECT_EQ(BoxShape::keysForStoreProperties(), KRVShape::keysForStoreProperties());
    EXPECT_EQ(BoxShape::keysForCopyProperties(), KRVShape::keysForCopyProperties());
    EXPECT_TRUE(BoxShape::keysForEditProperties().isEmpty());
}

TEST(PropertyKeyList, StoreRecordRoundTripsAShape)
{
    AttributedShape source;
    QVariantList record{QStringLiteral("values of another class level")};
    KRVAppendStoreValues(*source.shape, KRVShape::keysForStoreProperties(), record);
    ASSERT_EQ(record.size(), 11);
    EXPECT_EQ(record[1], QVariant(QStringLiteral("( 0.25, 0.50, 0.75, 1.00 )")));
    EXPECT_TRUE(KRVArchiveIsNotFound(record[9])) << "no attribute record";

    const auto target = BoxShape::make();
    qsizetype position = 1;
    QString error;
    ASSERT_TRUE(
        KRVReadStoreValues(*target, KRVShape::keysForStoreProperties(), record, position, error))
        << error.toStdString();
    EXPECT_EQ(position, 11);
    EXPECT_EQ(target->fillColor(), source.shape->fillColor());
    EXPECT_EQ(target->strokeColor(), pf::Color::redColor());
    EXPECT_EQ(target->layerItem(), source.layer);
    EXPECT_EQ(target->layerName(), QStringLiteral("own name"));
    EXPECT_EQ(target->lineWidthItem(), source.shape->lineWidthItem());
    EXPECT_EQ(target->dashItem(), source.shape->dashItem());
    EXPECT_EQ(target->hatchItem(), source.shape->hatchItem());
    EXPECT_EQ(target->shadowValue()->shadowBlurRadius(), 3);
    // Regression: a word whose 32-bit reading is -1 was taken for the not-found marker.
    EXPECT_EQ(target->gFlags(), 0xFFFFFFFFu);
}

TEST(PropertyKeyList, StoreRecordSkipsTheMarkerAndRefusesAShortRecord)
{
    const QStringList keys{"strokeColorValue", "gFlagsValue"};
    const auto source = BoxShape::make();
    source->setStrokeColor(std::nullopt);
    QVariantList record;
    KRVAppendStoreValues(*source, keys, record);
    ASSERT_EQ(record.size(), 2);
    EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(record[0])) << "no stroke is the marker";

    // The marker leaves the key as it was; -1 and -1.5 are values.
    const auto target = BoxShape::make();
    qsizetype position = 0;
    QString error;
    ASSERT_TRUE(KRVReadStoreValues(*target, keys, record, position, error));
    EXPECT_EQ(target->strokeColor(), pf::Color::blackColor());
    position = 0;
    ASSERT_TRUE(KRVReadStoreValues(*target, {"gFlagsValue"}, {-1.5}, position, error));
    EXPECT_EQ(target->gFlags(), 0xFFFFFFFFu);

    struct Row {
        const char* name;
        QVariantList record;
        qsizetype position;
    };
    const Row rows[] = {
        {"one value short", {QVariant(1)}, 0},
        {"position at the end", record, 2},
        {"position past the end", record, 5},
        {"negative position", record, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto untouched = BoxShape::make();
        qsizetype at = row.position;
        EXPECT_FALSE(KRVReadStoreValues(*untouched, keys, row.record, at, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(at, row.position);
        EXPECT_EQ(untouched->gFlags(), KRVShape::newShapeFlags);
    }
}

TEST(PropertyKeyList, ApplyingTheCopyListRegistersNoUndoAndAnEmptyListChangesNothing)
{
    AttributedShape source;
    SectionDocument target;
    const auto shape = BoxShape::make();
    shape->setSectionItem(target.section);
    ASSERT_TRUE(target.undo().isUndoRegistrationEnabled());

    shape->applyProperties({}, *source.shape);
    EXPECT_EQ(shape->strokeColor(), pf::Color::blackColor());
    EXPECT_EQ(shape->gFlags(), KRVShape::newShapeFlags);

    shape->applyProperties(KRVShape::keysForCopyProperties(), *source.shape);
    EXPECT_EQ(shape->fillColor(), source.shape->fillColor());
    EXPECT_EQ(shape->dashItem(), source.shape->dashItem());
    EXPECT_EQ(shape->gFlags(), 0xFFFFFFFFu);
    target.undo().endEventGroup();
    EXPECT_FALSE(target.undo().canUndo());
    EXPECT_TRUE(target.undo().isUndoRegistrationEnabled());
}
