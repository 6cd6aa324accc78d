/*
 * Writes shapes into archive records, checks the elements that belong to the kind, and reads the
 * records back, sometimes after altering an element. A record is a flat list: the first ten
 * elements are common to the kinds, with the class name as element 0, and the kind's own tail
 * starts at index 10. A nested shape is a whole record inside its group's tail, while a part names
 * its item, so reading a part also needs a document to look that name up in. Positions are the
 * format, so an inserted element would move those after it.
 */
#include "PolygonTestSupport.h"
#include "ShapeRecordTestSupport.h"
#include "SplineTestSupport.h"

#include "platform/PropertyList.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPicture.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using partitems::PartItemDocument;
using recordtest::marker;
using recordtest::RecordDocument;

namespace {

std::shared_ptr<KRVImage> mirroredImage()
{
    QImage raster(4, 3, QImage::Format_ARGB32);
    raster.fill(Qt::darkCyan);
    // One yellow corner pixel in a dark cyan raster shows whether the pixels come back in place:
    // the flips are stored as flags, so yellow must still be at (0, 0) after reading.
    raster.setPixelColor(0, 0, Qt::yellow);
    QString error;
    auto image = std::make_shared<KRVImage>();
    image->setImage(KRVPicture::pictureWithImage(raster, error));
    image->setRectangle({{0, 0, 0}, {40, 30}});
    image->setFlippedHorizontallyValue(true);
    image->setFlippedVerticallyValue(true);
    // 0.25 is exact in binary, so the value read back can be compared without a tolerance.
    image->setFraction(0.25f);
    return image;
}

} // namespace

TEST(ShapeRecordTails, Primitives)
{
    RecordDocument document;

    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{1, 2, 0}, {8, 8}});
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{1, 2, 0}, {8, 8}});
    const QVariantList circleRecord = document.write(circle);
    EXPECT_EQ(circleRecord.size(), 14);
    EXPECT_EQ(circleRecord.mid(10), document.write(rectangle).mid(10))
        << "a circle writes a rectangle's tail";

    // The rectangle and rotation twice; the second pair is the one kept.
    auto arc = std::make_shared<KRVEllipseArc>();
    arc->setRectangle({{0, 0, 0}, {20, 10}});
    arc->setRotationAngle(33.3333333);
    QVariantList arcRecord = document.write(arc);
    ASSERT_EQ(arcRecord.size(), 19);
    EXPECT_EQ(arcRecord[14], arcRecord[10]);
    EXPECT_EQ(arcRecord[15], arcRecord[11]);
    EXPECT_EQ(arcRecord[11].typeId(), QMetaType::Float) << "single precision";
    // Just the second pair is changed, so the list now holds two answers: the first would give {0,
    // 0, 20, 10} and 33.33, the second gives {5, 6, 30, 12} and 12.5.
    arcRecord[14] = QStringLiteral("{5.000000, 6.000000, 30.000000, 12.000000}");
    arcRecord[15] = 12.5;
    const auto readArc = document.readAs<KRVEllipseArc>(arcRecord);
    ASSERT_TRUE(readArc);
    EXPECT_EQ(readArc->rectangle(), (KRVRect{{5, 6, 0}, {30, 12}}));
    EXPECT_EQ(readArc->rotationAngle(), 12.5);
    arcRecord = document.write(arc);
    const auto turned = document.readAs<KRVEllipseArc>(arcRecord);
    ASSERT_TRUE(turned);
    // The angle passes through a float: 33.3333333 comes back about 0.0000012 lower, and the exact
    // comparison pins that loss.
    EXPECT_EQ(turned->rotationAngle(), double(33.3333333f));
    EXPECT_NE(turned->rotationAngle(), 33.3333333);

    const auto image = mirroredImage();
    const QVariantList imageRecord = document.write(image);
    ASSERT_EQ(imageRecord.size(), 18);
    // TIFF data opens with its byte order, II for little endian or MM for big endian; either is
    // accepted here.
    EXPECT_TRUE(imageRecord[14].toByteArray().startsWith("II*") ||
                imageRecord[14].toByteArray().startsWith("MM"))
        << "TIFF data";
    const auto readImage = document.readAs<KRVImage>(imageRecord);
    ASSERT_TRUE(readImage && readImage->image());
    EXPECT_EQ(readImage->image()->image().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_TRUE(readImage->flippedHorizontallyValue());
    EXPECT_TRUE(readImage->flippedVerticallyValue());
    EXPECT_EQ(readImage->fraction(), 0.25f);

    // The four points are written always: a list of more or fewer is no arc's.
    auto circular = std::make_shared<KRVArc>();
    QVariantList circularRecord = document.write(circular);
    ASSERT_EQ(circularRecord.size(), 12);
    // The record reader is stricter than setPointsValue, which takes a short list and ignores
    // extra texts: here both 6 and 3 end in a skipped shape with the reason as text.
    for (const int count : {6, 3}) {
        SCOPED_TRACE(count);
        QVariantList points;
        for (int i = 0; i < count; ++i)
            points.append(QStringLiteral("{%1.000000, 1.000000, 0.000000}").arg(i + 1));
        circularRecord[10] = QVariant(points);
        EXPECT_EQ(document.skippedBecause(circularRecord),
                  QStringLiteral("an arc record: element 10 (\"pointsValue\"): %1 point texts "
                                 "where a shape stores 4")
                      .arg(count));
    }

    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(polygontest::vertexes(polygontest::square(0, 0, 10), true));
    const QVariantList polygonRecord = document.write(polygon);
    ASSERT_EQ(polygonRecord.size(), 12);
    // Element 11 is the place of the holes. Without one it is the not-found marker and no empty
    // list, while a group without members does write an empty list.
    EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(polygonRecord[11])) << "no holes";
    const auto readPolygon = document.readAs<KRVPolygon>(polygonRecord);
    ASSERT_TRUE(readPolygon);
    EXPECT_FALSE(readPolygon->hasInside());

    // This local hides the name marker brought in by the using declaration for the rest of the
    // function.
    auto marker = std::make_shared<KRVMarker>();
    marker->setMarkerCode(5);
    marker->setRotatedAngle(15);
    EXPECT_EQ(document.write(marker).size(), 14);
}

TEST(ShapeRecordTails, Groups)
{
    RecordDocument document;
    const auto empty = std::make_shared<KRVGroup>();
    const QVariantList emptyRecord = document.write(empty);
    ASSERT_EQ(emptyRecord.size(), 14);
    EXPECT_EQ(emptyRecord[10], QVariant(QVariantList()));
    const auto readEmpty = document.readAs<KRVGroup>(emptyRecord);
    ASSERT_TRUE(readEmpty);
    EXPECT_TRUE(readEmpty->children().empty());

    // Three levels, each with members in a known order.
    auto inner = std::make_shared<KRVGroup>();
    // The members differ in kind, so a swapped order would fail the casts and class names below.
    inner->addChild(document.rectangle({{0, 0, 0}, {1, 1}}));
    inner->addChild(std::make_shared<KRVCircle>());
    auto middle = std::make_shared<KRVGroup>();
    middle->addChild(std::make_shared<KRVMarker>());
    middle->addChild(inner);
    auto outer = std::make_shared<KRVGroup>();
    outer->addChild(middle);
    outer->addChild(std::make_shared<KRVArc>());
    outer->setDrawModeValue(2);
    outer->setBlendModeValue(5);
    const auto read = document.readAs<KRVGroup>(document.write(outer));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->drawModeValue(), 2);
    EXPECT_EQ(read->blendModeValue(), 5);
    ASSERT_EQ(read->children().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRVArc>(read->children()[1]));
    const auto readMiddle = std::dynamic_pointer_cast<KRVGroup>(read->children()[0]);
    ASSERT_TRUE(readMiddle);
    ASSERT_EQ(readMiddle->children().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRVMarker>(readMiddle->children()[0]));
    const auto readInner = std::dynamic_pointer_cast<KRVGroup>(readMiddle->children()[1]);
    ASSERT_TRUE(readInner);
    ASSERT_EQ(readInner->children().size(), 2u);
    EXPECT_EQ(readInner->children()[0]->classNameForCoder(), QStringLiteral("KRVRectangle"));
    EXPECT_EQ(readInner->children()[1]->classNameForCoder(), QStringLiteral("KRVCircle"));
    for (const auto& child : readInner->children()) {
        // A member needs both the flag and the parent link to answer its group's layer, so the
        // reader must restore the two together, also at the innermost level.
        EXPECT_TRUE(child->isChild());
        EXPECT_EQ(child->parents(), readInner);
    }
}

// A part names its item; the reader links the document's own, or brings a copy from the
// document the item was copied from.
TEST(ShapeRecordTails, PartsFindOrFetchTheirItems)
{
    RecordDocument copying;
    // This colour comes back as the copied shape's stroke colour below, which shows that colours
    // are carried over with the item.
    const auto door =
        copying.addItem(QStringLiteral("door"),
                        {copying.rectangle({{0, 0, 0}, {9, 20}}, pf::Color(0.2, 0.4, 0.6))});
    const auto window =
        copying.addItem(QStringLiteral("window"), {copying.rectangle({{0, 0, 0}, {12, 10}})});
    const QVariantList doorRecord = copying.write(PartItemDocument::placing(door, {5, 5, 0}));
    const QVariantList windowRecord = copying.write(PartItemDocument::placing(window));
    // The colours of the items' shapes are in the copying document's list, as the clipboard
    // writer leaves it.
    copying.collectColors({PartItemDocument::placing(door), PartItemDocument::placing(window)});

    {
        SCOPED_TRACE("the reading document has the item: linked, not copied");
        RecordDocument pasting;
        // The reading document's own door has no shapes, unlike the one copied from, and still
        // wins: a match by name is enough.
        const auto own = pasting.addItem(QStringLiteral("door"), {});
        // While this object lives, the copying document is the one that missing items are fetched
        // from; it ends with the block, so the blocks do not affect one another.
        const recordtest::ImportGeneralScope clipboard(copying.general);
        const auto part = pasting.readAs<KRVPart>(doorRecord);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->partItem(), own);
        EXPECT_EQ(pasting.items->items().size(), 1u);
    }
    {
        SCOPED_TRACE("from the clipboard's document: copied once, found again by a second part");
        RecordDocument pasting;
        const recordtest::ImportGeneralScope clipboard(copying.general);
        const auto first = pasting.readAs<KRVPart>(doorRecord);
        const auto second = pasting.readAs<KRVPart>(doorRecord);
        ASSERT_TRUE(first && second);
        // The first part adds the copy to the reading document's items, and from then on the
        // second finds it there by name, as in the block above.
        ASSERT_EQ(pasting.items->items().size(), 1u);
        const auto copied = pasting.items->items().front();
        EXPECT_NE(copied, door);
        EXPECT_EQ(copied->partName(), QStringLiteral("door"));
        EXPECT_EQ(first->partItem(), copied);
        EXPECT_EQ(second->partItem(), copied);
        ASSERT_EQ(copied->shapes().size(), 1u);
        EXPECT_EQ(copied->shapes().front()->strokeColor(), pf::Color(0.2, 0.4, 0.6));
        EXPECT_EQ(first->position_x(), 5);
    }
    {
        SCOPED_TRACE("the import palette open: looked for there only");
        RecordDocument pasting;
        RecordDocument importing;
        const auto other =
            importing.addItem(QStringLiteral("window"), {importing.rectangle({{0, 0, 0}, {3, 3}})});
        const recordtest::ImportGeneralScope clipboard(copying.general);
        // Both sources are set now. Door is in the clipboard's document alone and window in the
        // palette's too, so a door that stays without an item shows that the palette replaces the
        // clipboard's document and does not merely go before it.
        const recordtest::ImportPaletteScope palette(importing.items);
        const auto fromPalette = pasting.readAs<KRVPart>(windowRecord);
        const auto nowhere = pasting.readAs<KRVPart>(doorRecord);
        ASSERT_TRUE(fromPalette && nowhere);
        ASSERT_EQ(pasting.items->items().size(), 1u);
        EXPECT_EQ(fromPalette->partItem(), pasting.items->items().front());
        EXPECT_NE(fromPalette->partItem(), other);
        EXPECT_FALSE(nowhere->partItem()) << "not taken from the clipboard's document";
    }
    {
        SCOPED_TRACE("found nowhere: no item, the record still read to its end");
        RecordDocument pasting;
        const auto part = pasting.readAs<KRVPart>(doorRecord);
        ASSERT_TRUE(part);
        // A part without an item is still returned as a shape, so callers must allow for a null
        // partItem().
        EXPECT_FALSE(part->partItem());
        EXPECT_EQ(part->position_y(), 5);
    }
}

// An independent reader takes the written records: every kind, nested groups, the marker.
TEST(ShapeRecordTails, PythonReadsTheWrittenRecords)
{
    RecordDocument document;
    const auto door =
        document.addItem(QStringLiteral("door"), {document.rectangle({{0, 0, 0}, {9, 20}})});
    auto group = std::make_shared<KRVGroup>();
    group->addChild(document.rectangle({{0, 0, 0}, {1, 1}}));
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(polygontest::vertexes(polygontest::square(0, 0, 10), true));
    // A single inside line makes element 11 of this record a list of one hole, where the spline,
    // which gets none, has the marker.
    polygon->addInsideLine(polygontest::vertexes(polygontest::square(4, 4, 2), true));
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(splinetest::outerSquare());
    auto turned = std::make_shared<KRVRectangle>();
    turned->setRotationAngle(33.3333333);
    // The script below addresses records by position, a[3] for the image and a[8] for the group,
    // so a kind put in the middle would shift its indexes; its lists of names and lengths follow
    // this order too.
    const std::vector<std::shared_ptr<KRVShape>> shapes = {
        turned,
        std::make_shared<KRVCircle>(),
        std::make_shared<KRVEllipseArc>(),
        mirroredImage(),
        std::make_shared<KRVArc>(),
        std::make_shared<KRVMarker>(),
        polygon,
        spline,
        group,
        PartItemDocument::placing(door),
    };
    document.collectColors(shapes);
    const QVariantList records = KRVArrayOfArchiveShapes(shapes, *document.general);
    // The script sees the records as a. Its angle limits fit single precision: 33.3333333 as a
    // float is off by about 0.0000012, more than 1e-7 and less than 1e-5. The marker is the
    // largest signed 64-bit number, and element 9 must lie between 0 and 0xFFFFFFFF, so a negative
    // 32-bit reading would fail.
    EXPECT_TRUE(
        tralm::test::plistlibAccepts(tralm::test::binaryPlist(QVariant(records)), QStringLiteral(R"(
names = [r[0] for r in a]
assert names == ['KRVRectangle', 'KRVCircle', 'KRVEllipseArc', 'KRVImage', 'KRVArc',
                 'KRVMarker', 'KRVPolygon', 'KRVSpline', 'KRVGroup', 'KRVPart'], names
assert [len(r) for r in a] == [14, 14, 19, 18, 12, 14, 12, 12, 14, 16], [len(r) for r in a]
marker = 9223372036854775807
assert a[0][8] == marker and a[0][7] == marker
assert abs(a[0][11] - 33.3333333) > 1e-7 and abs(a[0][11] - 33.3333333) < 1e-5, a[0][11]
assert a[3][14][:2] in (b'II', b'MM'), a[3][14][:4]
assert a[3][15] is True and a[3][16] is True
assert len(a[6][11]) == 1 and a[7][11] == marker
assert a[8][10][0][0] == 'KRVRectangle' and a[8][10][0][1] == marker
assert a[9][10] == 'door'
assert 0 <= a[0][9] <= 0xFFFFFFFF
)")));
}

// A section's shape list: the shapes belong to the section from the start, their bounds are
// made, and reading them leaves nothing to undo.
TEST(ShapeRecordTails, ListReadIntoASection)
{
    SectionDocument document;
    const auto layers = document.addLayers({QStringLiteral("walls")});
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{1, 2, 0}, {3, 4}});
    rectangle->setLayerItem(layers[0]);
    auto group = std::make_shared<KRVGroup>();
    group->addChild(std::make_shared<KRVCircle>());
    const QVariantList records = KRVArrayOfArchiveShapes({rectangle, group}, *document.general);

    QStringList skipped;
    QString error;
    const auto shapes = KRVUnArchiveShapesFromArray(records, document.section, skipped, error);
    EXPECT_TRUE(error.isEmpty() && skipped.isEmpty());
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->sectionItem(), document.section);
    // The layer is linked to the document's own object, not to a copy of the same name.
    EXPECT_EQ(shapes[0]->layerItem(), layers[0]);
    shapetest::expectRectNear(shapes[0]->realBounds(), 1, 2, 3, 4);
    EXPECT_EQ(shapes[1]->sectionItem(), document.section);
    // The open undo group is closed first, so that a change recorded while reading would count as
    // something to undo.
    document.undo().endEventGroup();
    EXPECT_FALSE(document.undo().canUndo());
}
