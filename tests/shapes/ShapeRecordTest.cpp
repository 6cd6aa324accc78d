#include "PolygonTestSupport.h"
#include "SplineTestSupport.h"

#include "platform/IndexSet.h"
#include "resources/KRVArchiveValues.h"
#include "resources/PartItemFixtures.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVShapeRecord.h"

#include <gtest/gtest.h>

#include <functional>

using partitems::PartItemDocument;

namespace {

std::shared_ptr<KRVRectangle> recordRectangle(PartItemDocument& document, KRVRect rect)
{
    auto shape = document.rectangle(rect, pf::Color(0.25, 0.5, 0.75));
    shape->setFillColor(KRVFill(pf::Color(0.5, 0.5, 0.5)));
    return shape;
}

} // namespace

// A record read back and written again is the record first written: every value of every
// class tail went through the reader, also the nested ones.
TEST(ShapeRecord, WrittenShapesReadBackToTheSameRecord)
{
    PartItemDocument document;
    const auto door =
        document.addItem(QStringLiteral("door"), {document.rectangle({{0, 0, 0}, {9, 20}})});
    const struct {
        const char* name;
        std::function<std::shared_ptr<KRVShape>()> make;
        KRVRect bounds;
    } rows[] = {
        {"a turned rectangle with rounded corners",
         [&] {
             auto shape = recordRectangle(document, {{1, 2, 0}, {30, 10}});
             shape->setRotationAngle(33.3333333f);
             shape->setRadiusOfX(2);
             shape->setRadiusOfY(3);
             return shape;
         },
         {}},
        {"a circle",
         [&] {
             auto shape = std::make_shared<KRVCircle>();
             shape->setRectangle({{0, 0, 0}, {8, 8}});
             return std::shared_ptr<KRVShape>(shape);
         },
         {{0, 0, 0}, {8, 8}}},
        {"an ellipse arc",
         [&] {
             auto shape = std::make_shared<KRVEllipseArc>();
             shape->setRectangle({{0, 0, 0}, {20, 10}});
             shape->setStartAngle(30);
             shape->setClockwise(true);
             return std::shared_ptr<KRVShape>(shape);
         },
         {}},
        {"a marker",
         [&] {
             auto shape = std::make_shared<KRVMarker>();
             shape->setCenterPointValue(QStringLiteral("{5.000000, 6.000000, 0.000000}"));
             shape->setMarkerCode(3);
             return std::shared_ptr<KRVShape>(shape);
         },
         {}},
        {"an arc",
         [&] {
             auto shape = std::make_shared<KRVArc>();
             shape->setStartAngle(45);
             shape->setClockwise(true);
             return std::shared_ptr<KRVShape>(shape);
         },
         {}},
        {"a polygon with a hole",
         [&] {
             auto shape = std::make_shared<KRVPolygon>();
             shape->setOutLine(polygontest::vertexes(polygontest::square(0, 0, 10), true));
             shape->addInsideLine(polygontest::vertexes(polygontest::square(4, 4, 2), true));
             return std::shared_ptr<KRVShape>(shape);
         },
         {{0, 0, 0}, {10, 10}}},
        {"a spline with a hole",
         [&] {
             auto shape = std::make_shared<KRVSpline>();
             shape->setOutCurve(splinetest::outerSquare());
             shape->addInsideCurve(splinetest::innerSquare());
             return std::shared_ptr<KRVShape>(shape);
         },
         {}},
        {"groups nested three deep",
         [&] {
             auto inner = std::make_shared<KRVGroup>();
             inner->addChild(recordRectangle(document, {{0, 0, 0}, {5, 5}}));
             auto middle = std::make_shared<KRVGroup>();
             middle->addChild(inner);
             middle->addChild(recordRectangle(document, {{10, 0, 0}, {5, 5}}));
             auto outer = std::make_shared<KRVGroup>();
             outer->addChild(middle);
             outer->setValueForKey(QStringLiteral("mullions"), QStringLiteral("groupName"));
             // A group's colours are its members': its own are not kept.
             for (KRVShape* group :
                  {static_cast<KRVShape*>(inner.get()), static_cast<KRVShape*>(middle.get()),
                   static_cast<KRVShape*>(outer.get())})
                 group->setStrokeColor(std::nullopt);
             return std::shared_ptr<KRVShape>(outer);
         },
         {{0, 0, 0}, {15, 5}}},
        {"a part, its item found by name",
         [&] {
             auto part = PartItemDocument::placing(door, {100, 50, 0});
             part->setAngle(90);
             part->setRatio_x(2);
             return std::shared_ptr<KRVShape>(part);
         },
         {{80, 50, 0}, {20, 18}}},
        {"no stroke colour and no fill",
         [&] {
             return document.rectangle({{0, 0, 0}, {1, 1}}, std::nullopt);
         },
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<KRVShape> shape = row.make();
        shape->makeRealBounds();
        // As every writer does: the colours in use first, the predefined ones in front.
        const QVariantMap used = document.general->usedColorToDictionaryFromShapes({shape});
        document.colors->insertColorToUserColorsFromIndexSet(
            used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
        const QVariantList record = KRVArrayOfArchiveShape(*shape, *document.general);
        QString error;
        const std::shared_ptr<KRVShape> read =
            KRVUnArchiveShapeFromArray(QVariant(record), document.general, error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(read->classNameForCoder(), shape->classNameForCoder());
        EXPECT_EQ(KRVArrayOfArchiveShape(*read, *document.general), record);
        read->makeRealBounds();
        EXPECT_EQ(read->realBounds(), shape->realBounds());
        if (row.bounds != KRVRect())
            shapetest::expectRectNear(read->realBounds(), row.bounds.origin.x, row.bounds.origin.y,
                                      row.bounds.size.width, row.bounds.size.height);
        EXPECT_EQ(read->strokeColor(), shape->strokeColor());
        EXPECT_EQ(read->lineWidthItem(), shape->lineWidthItem());
        if (auto* part = dynamic_cast<KRVPart*>(read.get())) {
            EXPECT_EQ(part->partItem(), door) << "the document's item, not a copy";
        }
    }
}

TEST(ShapeRecord, RecordsThatCannotBeRead)
{
    PartItemDocument document;
    QVariantList shortRectangle =
        KRVArrayOfArchiveShape(*document.rectangle({{0, 0, 0}, {1, 1}}), *document.general);
    shortRectangle.removeLast();
    QVariantList groupWithBrokenChild{QStringLiteral("KRVGroup")};
    while (groupWithBrokenChild.size() < 10)
        groupWithBrokenChild.append(KRVArchiveNotFoundMarker());
    groupWithBrokenChild.append(QVariant(QVariantList{QVariant(QVariantList{4})}));
    groupWithBrokenChild.append(KRVArchiveNotFoundMarker());
    groupWithBrokenChild.append(0);
    groupWithBrokenChild.append(0);
    QVariant deep = QVariant(groupWithBrokenChild);
    for (int i = 0; i < 300; ++i) {
        QVariantList outer = groupWithBrokenChild;
        outer[10] = QVariant(QVariantList{deep});
        deep = QVariant(outer);
    }
    const struct {
        const char* name;
        QVariant record;
        bool error;
    } rows[] = {
        {"a class no one knows: no shape, no error",
         QVariant(QVariantList{QStringLiteral("KRVDimension"), 1, 2}), false},
        {"no array", QVariant(QStringLiteral("KRVRectangle")), true},
        {"no class name", QVariant(QVariantList{3}), true},
        {"a tail cut short", QVariant(shortRectangle), true},
        {"a group child that is no record", QVariant(groupWithBrokenChild), true},
        {"groups nested without end", deep, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(KRVUnArchiveShapeFromArray(row.record, document.general, error));
        EXPECT_EQ(!error.isEmpty(), row.error) << error.toStdString();
    }
}
