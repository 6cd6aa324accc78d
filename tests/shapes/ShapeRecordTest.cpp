/*
 * Checks the list form in which shapes are stored: a shape is written to a QVariantList, read
 * back, and compared with its source by value or by writing it a second time. A RecordDocument
 * supplies the layers, hatches and colours that records refer to by name or by index, so writer
 * and reader have to agree on its lists. Tests of unusual input take a well-formed record, replace
 * single elements by position, and look at the shape that comes back or at the notes on what was
 * skipped. Positions 0 to 9 are the base record, and the class's own tail starts at 10.
 */
#include "PolygonTestSupport.h"
#include "ShapeRecordTestSupport.h"
#include "SplineTestSupport.h"

#include "resources/KRVGradient.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVShadowValue.h"

#include <gtest/gtest.h>

#include <functional>

using partitems::PartItemDocument;
using recordtest::marker;
using recordtest::RecordDocument;

namespace {

// Stroke and fill get different colours, so a record that swapped elements 5 and 6 would not read
// back equal. The shape stays a group child, which means that its layer element holds the marker,
// not a name.
std::shared_ptr<KRVRectangle> recordRectangle(PartItemDocument& document, KRVRect rect)
{
    auto shape = document.rectangle(rect, pf::Color(0.25, 0.5, 0.75));
    shape->setFillColor(KRVFill(pf::Color(0.5, 0.5, 0.5)));
    return shape;
}

// A rectangle on no group: it names its own layer.
std::shared_ptr<KRVRectangle> topRectangle(PartItemDocument& document)
{
    auto shape = document.rectangle({{0, 0, 0}, {10, 5}});
    // Both calls are needed for a layer name in element 1: a shape that is still a child is
    // written with the marker there. No fill is set, and the tests below rely on that for an
    // absent element 6.
    shape->setIsChild(false);
    shape->setLayerItem(document.walls);
    return shape;
}

} // namespace

// A record read back and written again is the record first written: every value of every
// class tail went through the reader, also the nested ones.
TEST(ShapeRecord, WrittenShapesReadBackToTheSameRecord)
{
    RecordDocument document;
    // Made before the table because the part row places this very item and the check after reading
    // compares pointers with it. Its 9 by 20 rectangle is also the source of that row's expected
    // bounds.
    const auto door =
        document.addItem(QStringLiteral("door"), {document.rectangle({{0, 0, 0}, {9, 20}})});
    const struct {
        const char* name;
        std::function<std::shared_ptr<KRVShape>()> make;
        // Left as {} where a row states no numbers of its own; the bounds are then compared only
        // with those of the written shape. An empty rectangle at the origin therefore cannot be
        // used as an expected value.
        KRVRect bounds;
    } rows[] = {
        {"a turned rectangle with rounded corners",
         [&] {
             auto shape = recordRectangle(document, {{1, 2, 0}, {30, 10}});
             // A third has no exact binary form, so the comparison of the two records also shows
             // that no digits are lost between writing and reading.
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
             // The hole spans 4 to 6 in both directions and lies inside the outline, so the
             // expected bounds are those of the outline alone, 10 by 10.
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
             // The members cover x from 0 to 5 and from 10 to 15, at different depths. The
             // expected 15 by 5 comes out only if the bounds are gathered through all three
             // levels.
             auto inner = std::make_shared<KRVGroup>();
             inner->addChild(recordRectangle(document, {{0, 0, 0}, {5, 5}}));
             auto middle = std::make_shared<KRVGroup>();
             middle->addChild(inner);
             middle->addChild(recordRectangle(document, {{10, 0, 0}, {5, 5}}));
             auto outer = std::make_shared<KRVGroup>();
             outer->addChild(middle);
             outer->setGroupName(QStringLiteral("mullions"));
             // A group's colours are its members': its own are not kept.
             for (KRVShape* group :
                  {static_cast<KRVShape*>(inner.get()), static_cast<KRVShape*>(middle.get()),
                   static_cast<KRVShape*>(outer.get())})
                 group->setStrokeColor(std::nullopt);
             return std::shared_ptr<KRVShape>(outer);
         },
         {{0, 0, 0}, {15, 5}}},
        {"a masked group blending in mode 3, clipping, with a name",
         [&] {
             auto group = std::make_shared<KRVGroup>();
             group->addChild(recordRectangle(document, {{0, 0, 0}, {5, 5}}));
             // Overlaps the first member: 0 to 5 joined with 2 to 7 gives the expected 7 by 7, so
             // the bounds are a union and not a sum of sizes.
             group->addChild(recordRectangle(document, {{2, 2, 0}, {5, 5}}));
             group->setStrokeColor(std::nullopt);
             group->setGroupName(QStringLiteral("window"));
             group->setDrawModeValue(KRVGroupDrawModeMask);
             group->setBlendModeValue(3);
             group->setIsClipValue(true);
             return std::shared_ptr<KRVShape>(group);
         },
         {{0, 0, 0}, {7, 7}}},
        {"a part, its item found by name",
         [&] {
             auto part = PartItemDocument::placing(door, {100, 50, 0});
             part->setAngle(90);
             // The ratio acts before the turn. The 9 by 20 item becomes 18 by 20, and 90 degrees
             // about the placing point make that 20 wide and 18 high, reaching left from x 100 to
             // 80 and up from y 50 to 68. Turning first and stretching afterwards would give 40 by
             // 9.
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
        // The comparison below reads realBounds() from this shape, so its bounds have to be worked
        // out first. No such call is made here for the shape that was read.
        shape->makeRealBounds();
        const QVariantList record = document.write(shape);
        const std::shared_ptr<KRVShape> read = document.read(record);
        // Stops the test here on a null result, since the lines below dereference the shape.
        ASSERT_TRUE(read);
        EXPECT_EQ(read->classNameForCoder(), shape->classNameForCoder());
        // Written against the same document.general as the first time. Colours are stored as
        // indexes into that document's list, so two records can be compared only under one
        // numbering.
        EXPECT_EQ(KRVArrayOfArchiveShape(*read, *document.general), record);
        EXPECT_EQ(read->realBounds(), shape->realBounds());
        if (row.bounds != KRVRect())
            shapetest::expectRectNear(read->realBounds(), row.bounds.origin.x, row.bounds.origin.y,
                                      row.bounds.size.width, row.bounds.size.height);
        EXPECT_EQ(read->strokeColor(), shape->strokeColor());
        EXPECT_EQ(read->lineWidthItem(), shape->lineWidthItem());
        if (auto* part = dynamic_cast<KRVPart*>(read.get())) {
            EXPECT_EQ(part->partItem(), door) << "the document's item, not a copy";
        }
        if (auto* group = dynamic_cast<KRVGroup*>(read.get())) {
            const auto& written = static_cast<const KRVGroup&>(*shape);
            EXPECT_EQ(group->groupName(), written.groupName());
            EXPECT_EQ(group->drawMode(), written.drawMode());
            EXPECT_EQ(group->blendMode(), written.blendMode());
            EXPECT_EQ(group->isClip(), written.isClip());
            // The clip switch is a fifteenth element, left off when it is off.
            EXPECT_EQ(record.size(), written.isClip() ? 15 : 14);
        }
    }
}

// Only an integer equal to the marker is absent: values whose low 32 bits read as -1 are
// values, and stay.
TEST(ShapeRecord, OnlyTheMarkerIsAbsent)
{
    RecordDocument document;
    // The name starts with the characters of the number -1, so a reader that turned names into
    // numbers before looking for the marker would lose it. The layer has to be in document.layers
    // before any record is read, because the record carries just the name and the check expects
    // this same object back.
    const auto floor = KRVLayerItem::makeWithName(QStringLiteral("-1 floor"), document.layers);
    document.layers->addLayerItem(floor);
    const auto hatch = document.addHatch(QStringLiteral("-1 floor"));
    const QVariantList rectangle = document.write(topRectangle(document));
    auto group = std::make_shared<KRVGroup>();
    group->addChild(recordRectangle(document, {{0, 0, 0}, {1, 1}}));
    const QVariantList groupRecord = document.write(group);
    const struct {
        const char* name;
        // Refers to one of the two records above, which outlive the table. The loop edits a copy,
        // so a value put in by one row is not seen by the next.
        const QVariantList& record;
        qsizetype index;
        QVariant value;
        std::function<void(const KRVShape&)> check;
    } rows[] = {
        {"a rotation of -1.0", rectangle, 11, QVariant(-1.0),
         [](const KRVShape& s) {
             EXPECT_EQ(static_cast<const KRVRectangle&>(s).rotationAngle(), -1.0);
         }},
        {"a radius of -1.5, whose 32-bit value is -1", rectangle, 12, QVariant(-1.5),
         [](const KRVShape& s) {
             EXPECT_EQ(static_cast<const KRVRectangle&>(s).radiusOfX(), -1.5);
         }},
        {"a flag word with all 32 bits set", rectangle, 9, QVariant(qint64(0xFFFFFFFF)),
         [](const KRVShape& s) { EXPECT_EQ(s.gFlags(), 0xFFFFFFFFu); }},
        {"the marker as flag word: a new shape's flags", rectangle, 9, marker(),
         [](const KRVShape& s) { EXPECT_EQ(s.gFlags(), KRVRectangle().gFlags()); }},
        {"a layer named \"-1 floor\"", rectangle, 1, QVariant(QStringLiteral("-1 floor")),
         [&](const KRVShape& s) {
             EXPECT_EQ(s.layerItem(), floor);
             EXPECT_EQ(s.layerName(), QStringLiteral("-1 floor"));
         }},
        {"a hatch named \"-1 floor\"", rectangle, 4, QVariant(QStringLiteral("-1 floor")),
         [&](const KRVShape& s) { EXPECT_EQ(s.hatchItem(), hatch); }},
        {"a group named \"-1 floor\"", groupRecord, 11, QVariant(QStringLiteral("-1 floor")),
         [](const KRVShape& s) {
             EXPECT_EQ(static_cast<const KRVGroup&>(s).groupName(), QStringLiteral("-1 floor"));
         }},
        {"the marker as group name: none", groupRecord, 11, marker(),
         [](const KRVShape& s) {
             // isNull() is stricter than isEmpty(): a QString that is empty but not null would
             // fail, so a missing name stays distinct from an empty one.
             EXPECT_TRUE(static_cast<const KRVGroup&>(s).groupName().isNull());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantList record = row.record;
        record[row.index] = row.value;
        const std::shared_ptr<KRVShape> read = document.read(record);
        ASSERT_TRUE(read);
        row.check(*read);
    }

    // A number is never written as the marker: in its place it is a value left out.
    QVariantList noRotation = rectangle;
    noRotation[11] = marker();
    // The whole text is compared, so a change of wording in the reader has to be repeated here.
    // The element number in the note counts from 0, like the index used on the record.
    EXPECT_EQ(document.skippedBecause(noRotation),
              QStringLiteral("element 11 (\"rotationAngleValue\") of a rectangle record is not a "
                             "finite number"));
}

// Records from files and the clipboard: a record that cannot be read is passed over with a
// note, without reading past its end, and the records around it are read.
TEST(ShapeRecord, MalformedRecordsAreSkippedAndTheRestRead)
{
    RecordDocument document;
    const QVariantList good = document.write(topRectangle(document));
    QVariantList cutShort = good;
    // A rectangle record has 14 elements. With 12 left, the rectangle at 10 and the rotation at 11
    // are still present and the record ends before the radii, so the length has to be checked
    // before the tail is read.
    cutShort.resize(12);
    QVariantList numberForRect = good;
    numberForRect[10] = 5;
    QVariantList infiniteRect = good;
    // The text has the right shape, but 1e999 is beyond the range of a double, which ends near
    // 1.8e308. It is the demand for finite numbers that turns this record down, not the parsing of
    // braces and commas.
    infiniteRect[10] = QStringLiteral("{1e999, 0.000000, 1.000000, 1.000000}");
    QVariantList textForFlags = good;
    // QVariant would convert this text to the number 7 if asked. The record is still expected
    // among the skipped ones, so the reader has to look at the stored type and not at what the
    // value could be converted to.
    textForFlags[9] = QStringLiteral("7");
    QVariantList infiniteRadius = good;
    infiniteRadius[12] = qInf();
    QVariantList document_ = good;
    document_[0] = QStringLiteral("KRVDocument");
    QVariantList textAsOutline = document.write(std::make_shared<KRVPolygon>());
    // The wrong value sits one level down: element 10 is a list, and the text is inside it. A
    // check of the outer type alone would let it through.
    textAsOutline[10] = QVariant(QVariantList{QStringLiteral("not an outline")});
    auto group = std::make_shared<KRVGroup>();
    group->addChild(recordRectangle(document, {{0, 0, 0}, {1, 1}}));
    QVariantList groupWithStrangers = document.write(group);
    QVariantList children = groupWithStrangers[10].toList();
    // One unreadable child goes in front of the good one and one behind it, so the good child is
    // found only if reading goes on after a failure. toList() returns a copy, which is why the
    // list is put back into element 10 afterwards.
    children.prepend(QVariant(QVariantList{QStringLiteral("KRVSomethingNew"), 1, 2}));
    children.append(QVariant(cutShort));
    groupWithStrangers[10] = QVariant(children);
    // Copied from the group with the strange children, but element 10 is replaced at once, so
    // those children add no notes here. A group with the marker in place of its child list is
    // refused as a whole, unlike one that merely holds unreadable children.
    QVariantList groupWithoutChildren = groupWithStrangers;
    groupWithoutChildren[10] = marker();
    QVariantList groupTooLong = document.write(group);
    // The group does not clip, so its record has 14 elements and these two make 16, one more than
    // the longest form. The next record adds a single element: its length of 15 is allowed, and
    // the type of the clip switch is what is wrong.
    groupTooLong << QVariant(true) << QVariant(true);
    QVariantList groupWithTextForClip = document.write(group);
    groupWithTextForClip << QStringLiteral("yes");

    const QVariantList records = {
        QVariant(good),
        QVariant(cutShort),
        QVariant(numberForRect),
        QVariant(infiniteRect),
        QVariant(textForFlags),
        QVariant(infiniteRadius),
        QVariant(document_),
        QVariant(QStringLiteral("KRVRectangle")),
        QVariant(QVariantList{3}),
        QVariant(QVariantList()),
        QVariant(textAsOutline),
        QVariant(groupWithoutChildren),
        QVariant(groupWithStrangers),
        QVariant(groupTooLong),
        QVariant(groupWithTextForClip),
        QVariant(good),
    };
    QStringList skipped;
    QString error;
    // Two ways of reporting: skipped collects a note for each record passed over, while error is
    // set when the list as a whole is refused. Here error has to stay empty however many records
    // are bad.
    const auto shapes = KRVUnArchiveShapesFromArray(records, document.general, skipped, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRVRectangle>(shapes[0]));
    const auto readGroup = std::dynamic_pointer_cast<KRVGroup>(shapes[1]);
    ASSERT_TRUE(readGroup);
    EXPECT_EQ(readGroup->children().size(), 1u) << "the strange children are left out";
    EXPECT_TRUE(std::dynamic_pointer_cast<KRVRectangle>(shapes[2]));
    // One note per record passed over, nested ones included, each saying why.
    EXPECT_EQ(skipped.size(), 15) << skipped.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(skipped.filter(QStringLiteral("KRVDocument")).size() == 1);
    // The shortened rectangle occurs twice, once in the list itself and once as a child of the
    // group, and has to be reported at both depths.
    EXPECT_TRUE(skipped.filter(QStringLiteral("12 elements")).size() == 2);
    EXPECT_TRUE(
        skipped.filter(QStringLiteral("16 elements, where the class writes 14 to 15")).size() == 1);
}

// Nesting beyond what the reader accepts is not handled like a single bad record: the call sets
// error and returns no shapes at all. The test shows that 300 extra levels are too many, not where
// the limit lies.
TEST(ShapeRecord, InputThatRefusesTheWholeList)
{
    RecordDocument document;
    auto group = std::make_shared<KRVGroup>();
    QVariant deep = QVariant(document.write(group));
    // Each round copies the group record so far and replaces its children with a list holding just
    // that record, which adds one level. After 300 rounds there are 301 groups, one inside the
    // other, with the empty group innermost.
    for (int i = 0; i < 300; ++i) {
        QVariantList outer = deep.toList();
        outer[10] = QVariant(QVariantList{deep});
        deep = QVariant(outer);
    }
    QStringList skipped;
    QString error;
    // The readable rectangle comes first on purpose: the result has to be empty even though a good
    // record stands before the one that is refused.
    const QVariantList records{QVariant(document.write(topRectangle(document))), deep};
    EXPECT_TRUE(KRVUnArchiveShapesFromArray(records, document.general, skipped, error).empty());
    EXPECT_FALSE(error.isEmpty()) << "groups nested without end";
}

// The base record: what is written for the shape's attributes and what comes back.
TEST(ShapeRecord, BaseRecordElements)
{
    RecordDocument document;
    const struct {
        const char* name;
        std::function<std::shared_ptr<KRVShape>()> make;
        // Looks at the written list, before anything is read. The second check gets both shapes,
        // so a row can test the stored form and the restored value separately, and a mistake made
        // alike in writing and reading still shows.
        std::function<void(const QVariantList&)> checkRecord;
        std::function<void(const KRVShape& written, const KRVShape& read)> checkRead;
    } rows[] = {
        {"ten elements before the tail; a group child names no layer",
         [&] {
             return std::shared_ptr<KRVShape>(recordRectangle(document, {{0, 0, 0}, {1, 1}}));
         },
         [](const QVariantList& r) {
             // Ten base elements and four of the rectangle's own: the rectangle, its rotation and
             // the two radii.
             EXPECT_EQ(r.size(), 14);
             EXPECT_EQ(r[0], QVariant(QStringLiteral("KRVRectangle")));
             EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(r[1])) << "a child's layer";
             EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(r[8])) << "the reserved element";
         },
         [](const KRVShape&, const KRVShape& read) { EXPECT_FALSE(read.layerItem()); }},
        {"a shape on no group names its layer",
         [&] { return std::shared_ptr<KRVShape>(topRectangle(document)); },
         [](const QVariantList& r) { EXPECT_EQ(r[1], QVariant(QStringLiteral("walls"))); },
         [&](const KRVShape&, const KRVShape& read) {
             EXPECT_EQ(read.layerItem(), document.walls);
         }},
        {"no stroke colour: the marker, and none again, not black",
         [&] {
             return std::shared_ptr<KRVShape>(
                 document.rectangle({{0, 0, 0}, {1, 1}}, std::nullopt));
         },
         [](const QVariantList& r) { EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(r[5])); },
         [](const KRVShape&, const KRVShape& read) { EXPECT_FALSE(read.strokeColor()); }},
        {"no fill: the marker, and none again",
         [&] { return std::shared_ptr<KRVShape>(topRectangle(document)); },
         [](const QVariantList& r) { EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(r[6])); },
         [](const KRVShape&, const KRVShape& read) {
             // The fill is a variant, and std::monostate is its alternative for no fill. A colour
             // or a gradient pointer, even a null one, would be a different alternative and fail
             // here.
             EXPECT_TRUE(std::holds_alternative<std::monostate>(read.fillColor()));
         }},
        {"a gradient fill comes back equal, as a new gradient",
         [&] {
             auto shape = topRectangle(document);
             auto gradient = KRVGradient::make();
             gradient->setGradientType(KRVGradient::Radial);
             gradient->setLinerAngle(30);
             shape->setFillColor(KRVFill(gradient));
             return std::shared_ptr<KRVShape>(shape);
         },
         [](const QVariantList& r) {
             EXPECT_TRUE(KRVArchiveIsArray(r[6]));
             EXPECT_EQ(r[6].toList().size(), 16);
         },
         [](const KRVShape& written, const KRVShape& read) {
             // std::get_if returns a pointer into the variant it is given, so both fills are kept
             // in named locals that live as long as the pointers are used.
             const KRVFill writtenFill = written.fillColor();
             const auto* before = std::get_if<std::shared_ptr<KRVGradient>>(&writtenFill);
             const KRVFill fill = read.fillColor();
             const auto* after = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
             ASSERT_TRUE(before && after && *after);
             // Compares the shared pointers, so it demands two separate objects; the next line
             // compares what they contain. Together they rule out both a shared gradient and one
             // that lost its settings.
             EXPECT_NE(*before, *after);
             EXPECT_TRUE((*after)->isEqualTo(**before));
         }},
        {"shadow off: the marker, so its settings are not kept",
         [&] {
             auto shape = topRectangle(document);
             shape->shadowValue()->setShadowBlurRadius(7);
             return std::shared_ptr<KRVShape>(shape);
         },
         [](const QVariantList& r) { EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(r[7])); },
         [](const KRVShape&, const KRVShape& read) {
             EXPECT_FALSE(read.hasShadow());
             // Rests on 7 not being the blur radius of a new shape. If that default ever became 7,
             // this check would fail although nothing had been kept.
             EXPECT_NE(read.shadowValue()->shadowBlurRadius(), 7);
         }},
        {"shadow on: its value, and the flag word switches it on again",
         [&] {
             auto shape = topRectangle(document);
             shape->shadowValue()->setShadowBlurRadius(7);
             shape->setHasShadow(true);
             return std::shared_ptr<KRVShape>(shape);
         },
         [](const QVariantList& r) { EXPECT_TRUE(KRVArchiveIsArray(r[7])); },
         [](const KRVShape&, const KRVShape& read) {
             EXPECT_TRUE(read.hasShadow());
             EXPECT_EQ(read.shadowValue()->shadowBlurRadius(), 7);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<KRVShape> shape = row.make();
        const QVariantList record = document.write(shape);
        row.checkRecord(record);
        const std::shared_ptr<KRVShape> read = document.read(record);
        ASSERT_TRUE(read);
        row.checkRead(*shape, *read);
    }
}

// The colour numbering records use: the shapes from the last to the first, a shape's stroke
// before its fill, a group's and a part's own colours before their members' and their part
// item's (each part item once), the predefined colours in use in front.
TEST(ShapeRecord, ColourUseCollectionNumbersTheColoursRecordsUse)
{
    RecordDocument document;
    // The colours differ from one another and from the predefined red and black, so each gets a
    // number of its own and a wrong order cannot go unnoticed.
    const pf::Color user1(0.1, 0.2, 0.3), user2(0.4, 0.5, 0.6), user3(0.7, 0.8, 0.9),
        user4(0.2, 0.3, 0.4), groupOwn(0.9, 0.1, 0.1);
    auto first = document.rectangle({{0, 0, 0}, {1, 1}}, pf::Color::redColor());
    first->setFillColor(KRVFill(user1));
    auto member = document.rectangle({{0, 0, 0}, {1, 1}}, user2);
    auto group = std::make_shared<KRVGroup>();
    group->addChild(member);
    group->setStrokeColor(groupOwn);
    const auto item =
        document.addItem(QStringLiteral("door"), {document.rectangle({{0, 0, 0}, {1, 1}}, user3)});
    auto placed = PartItemDocument::placing(item);
    // A second part on the same item: user3 must still appear only once in the list.
    auto placedAgain = PartItemDocument::placing(item);
    auto last = document.rectangle({{0, 0, 0}, {1, 1}}, user4);

    // Passed from first to last and numbered from the back: user4 of last, user3 through the
    // parts, groupOwn, user2 of the member, then user1 of first. Black and red are predefined and
    // go in front, which gives black 0, red 1, user4 2, user3 3, groupOwn 4, user2 5 and user1 6.
    document.collectColors({first, group, placed, placedAgain, last});
    // The parts' own stroke is a new shape's black.
    EXPECT_EQ(document.colors->userColors(),
              (QList<pf::Color>{pf::Color::blackColor(), pf::Color::redColor(), user4, user3,
                                groupOwn, user2, user1}));
    // Calls the writer directly, so the indexes come from the list collected above.
    const QVariantList record = KRVArrayOfArchiveShape(*first, *document.general);
    EXPECT_EQ(record[5].toLongLong(), 1) << "the predefined red";
    EXPECT_EQ(record[6].toLongLong(), 6);
    // Regression: a group's own colour was in no list, written as 65535, which reads as none.
    const QVariantList groupRecord = KRVArrayOfArchiveShape(*group, *document.general);
    EXPECT_EQ(groupRecord[5].toLongLong(), 4);
    // Has to be read before colours are collected again: index 4 has a meaning only in the present
    // list, and the next one has just two entries.
    const std::shared_ptr<KRVShape> read = document.read(groupRecord);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->strokeColor(), groupOwn);

    // The document's only shape: the predefined red stroke 0, the user fill 1.
    document.collectColors({first});
    const QVariantList alone = KRVArrayOfArchiveShape(*first, *document.general);
    EXPECT_EQ(alone[5].toLongLong(), 0);
    EXPECT_EQ(alone[6].toLongLong(), 1);
}

// Shapes pasted from another document: their colour indexes are that document's, and a hatch
// only that document has is copied into the pasting one once.
// Regression: the record of a group in clip mode held its last member's attributes, which the
// group answers in that mode, in place of its own: read back and set to normal mode, the group
// showed the member's colour.
TEST(ShapeRecord, AGroupInClipModeStoresItsOwnAttributes)
{
    RecordDocument document;
    const pf::Color own(0.25, 0.5, 0.75), member(0.1, 0.2, 0.3);
    auto group = std::make_shared<KRVGroup>();
    // The member's stroke differs from the group's own colour and the member is given no fill, so
    // either attribute taken from the member would show up in the checks at the end.
    group->addChild(document.rectangle({{0, 0, 0}, {1, 1}}, member));
    group->setStrokeColor(own);
    group->setFillColor(own);
    group->setDrawModeValue(KRVGroupDrawModeClip);
    const auto read = std::dynamic_pointer_cast<KRVGroup>(document.read(document.write(group)));
    ASSERT_TRUE(read);
    // While the group is in clip mode it answers with its member's stroke, so this also shows that
    // the mode itself was restored. The group's own colours can be seen only after the change to
    // normal mode.
    EXPECT_EQ(read->strokeColor(), member);
    read->setDrawModeValue(KRVGroupDrawModeNormal);
    EXPECT_EQ(read->strokeColor(), own);
    EXPECT_EQ(read->fillColor(), KRVFill(own));
}

// One document writes the record and another reads it twice, with the first document's general
// object set as the source of the import. Colour indexes have to be resolved in the source's list,
// and the hatch, which the reading document lacks, has to be brought over by name.
TEST(ShapeRecord, ShapesOfTheClipboardDocument)
{
    RecordDocument copying;
    RecordDocument pasting;
    copying.addHatch(QStringLiteral("brick"));
    auto shape = topRectangle(copying);
    shape->setStrokeColor(pf::Color(0.3, 0.6, 0.9));
    shape->setHatchItem(copying.hatches->hatchItemFromName(QStringLiteral("brick")));
    const QVariantList record = copying.write(shape);
    // The pasting document numbers its colours otherwise.
    pasting.colors->addColor(pf::Color(0.9, 0.9, 0.1));

    // A named local, so that it lives until the end of the test and covers both reads.
    const recordtest::ImportGeneralScope clipboard(copying.general);
    const std::shared_ptr<KRVShape> first = pasting.read(record);
    const std::shared_ptr<KRVShape> second = pasting.read(record);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->strokeColor(), pf::Color(0.3, 0.6, 0.9));
    // One hatch after two reads: the first read adds it and the second finds it by name. The count
    // is asserted because front() on an empty list would be undefined.
    ASSERT_EQ(pasting.hatches->items().size(), 1u);
    const auto copied = pasting.hatches->items().front();
    EXPECT_EQ(copied->hatchName(), QStringLiteral("brick"));
    // The two documents must not share a hatch object; the pasted shapes refer to the pasting
    // document's own copy.
    EXPECT_NE(copied, copying.hatches->hatchItemFromName(QStringLiteral("brick")));
    EXPECT_EQ(first->hatchItem(), copied);
    EXPECT_EQ(second->hatchItem(), copied) << "found again, not copied twice";
}
