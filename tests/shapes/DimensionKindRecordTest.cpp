/*
 * Writes dimensions, leader notes and balloons to flat array records and reads them back, checking
 * lengths, values and the style nested at element 17. Helpers build each shape linked to a style
 * of its own class, and the record document then writes, reads or refuses it. The values
 * particular to a kind are looked for from element 22 on, so adding or moving an element breaks
 * the lengths and indexes used here. Copies and shapes read back must own a style that points to
 * them and not to the source.
 */
#include "ShapeRecordTestSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVDimensionStyleRecord.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "curves/KRVVertexes.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"

#include <gtest/gtest.h>

using recordtest::RecordDocument;

namespace {

// A kind with a style of its own class attached, as a tool leaves it.
template <class Kind> std::shared_ptr<Kind> dimensionKindWithStyle()
{
    // Kind must name its style class as StyleClass. The link is set in both directions, as the
    // style has to know its dimension and the dimension its style; the tests later check the way
    // back from the style.
    auto shape = std::make_shared<Kind>();
    auto style = std::make_shared<typename Kind::StyleClass>();
    style->setDimension(shape);
    shape->setDimensionStyle(style);
    return shape;
}

std::shared_ptr<KRVLeaderNote> leaderNoteWithStyle(std::vector<KRVPoint> points)
{
    auto note = std::make_shared<KRVLeaderNote>();
    auto style = std::make_shared<KRVLeaderNoteStyle>();
    style->setDimension(note);
    note->setDimensionStyle(style);
    // vertexes() gives the shape's point list and the inner vertexes() the vector in it, which is
    // replaced in place; the list object itself stays the shape's own.
    note->vertexes()->vertexes() = std::move(points);
    return note;
}

std::shared_ptr<KRVBalloon> balloonWithStyle(std::vector<KRVPoint> points, double radius)
{
    auto balloon = std::make_shared<KRVBalloon>();
    auto style = std::make_shared<KRVBalloonStyle>();
    style->setDimension(balloon);
    balloon->setDimensionStyle(style);
    balloon->vertexes()->vertexes() = std::move(points);
    // The radius is passed in so that a test can set it to 0, a value that must not be taken for a
    // missing one.
    balloon->setRadius(radius);
    return balloon;
}

} // namespace

TEST(DimensionKindRecord, MeasuringKindsRoundTripAtTheirLengths)
{
    RecordDocument document;
    {
        SCOPED_TRACE("straight");
        auto shape = dimensionKindWithStyle<KRVStraightDimension>();
        // Three points are set, yet the record stores four, so the one left at its default is
        // written too.
        shape->setPoint0({0, 0, 0});
        shape->setPoint1({100, 0, 0});
        shape->setPoint2({0, -10, 0});
        shape->setDistance(100);
        shape->setSquare(90);
        const QVariantList record = document.write(shape);
        ASSERT_EQ(record.size(), 26);
        EXPECT_EQ(pf::plistArray(record[17]).size(), 12) << "the style travels whole";
        EXPECT_EQ(pf::plistArray(record[22]).size(), 4) << "the four points";
        const auto read = document.readAs<KRVStraightDimension>(record);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->point1(), shape->point1());
        EXPECT_EQ(read->point2(), shape->point2());
        EXPECT_DOUBLE_EQ(read->distance(), 100);
        EXPECT_DOUBLE_EQ(read->square(), 90);
        ASSERT_TRUE(read->straightStyle()) << "read as the kind's own style class";
        // The style is rebuilt from the record and has to be attached to the new shape; a style
        // still pointing to the source would belong to the wrong dimension.
        EXPECT_EQ(read->dimensionStyle()->dimension(), read);
        EXPECT_NE(read->dimensionStyle(), shape->dimensionStyle()) << "never shared";
    }
    {
        SCOPED_TRACE("radius");
        auto shape = dimensionKindWithStyle<KRVRadiusDimension>();
        shape->setCenterOPoint({5, 6, 0});
        shape->setRadius(12);
        shape->setAngle(135);
        const QVariantList record = document.write(shape);
        // One element fewer than the straight kind: the length depends on the kind, so a record
        // cannot be read as another kind by its length alone.
        ASSERT_EQ(record.size(), 25);
        const auto read = document.readAs<KRVRadiusDimension>(record);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->centerOPoint(), shape->centerOPoint());
        EXPECT_DOUBLE_EQ(read->radius(), 12);
        EXPECT_DOUBLE_EQ(read->angle(), 135);
        EXPECT_TRUE(read->styleAs<KRVRadiusDimensionStyle>());
    }
    {
        SCOPED_TRACE("diameter");
        auto shape = dimensionKindWithStyle<KRVDiameterDimension>();
        shape->setCenterOPoint({-1, 2, 0});
        shape->setDiameter(20);
        shape->setAngle(200);
        const QVariantList record = document.write(shape);
        ASSERT_EQ(record.size(), 25);
        const auto read = document.readAs<KRVDiameterDimension>(record);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->centerOPoint(), shape->centerOPoint());
        EXPECT_DOUBLE_EQ(read->diameter(), 20);
        EXPECT_DOUBLE_EQ(read->angle(), 200);
        EXPECT_TRUE(read->styleAs<KRVDiameterDimensionStyle>());
    }
    {
        SCOPED_TRACE("angle");
        auto shape = dimensionKindWithStyle<KRVAngleDimension>();
        shape->setCenterOPoint({3, 4, 0});
        shape->setRadius(10);
        shape->setStartAngle(30);
        shape->setAngle(60);
        const QVariantList record = document.write(shape);
        // The angle kind has a start angle besides its centre, radius and angle, which makes it
        // one longer than the radius and diameter records.
        ASSERT_EQ(record.size(), 26);
        const auto read = document.readAs<KRVAngleDimension>(record);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->centerOPoint(), shape->centerOPoint());
        EXPECT_DOUBLE_EQ(read->radius(), 10);
        EXPECT_DOUBLE_EQ(read->startAngle(), 30);
        EXPECT_DOUBLE_EQ(read->angle(), 60);
        EXPECT_TRUE(read->styleAs<KRVAngleDimensionStyle>());
    }
}

TEST(DimensionKindRecord, NotesAndBalloonsCarryTheirLeaderAndFiveElementStyle)
{
    RecordDocument document;
    const std::vector<KRVPoint> leader{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    {
        SCOPED_TRACE("leader note");
        auto note = leaderNoteWithStyle(leader);
        // The arrow scale is given a value of its own, so that the check after reading follows a
        // set value through the nested style record.
        note->leaderStyle()->setArrow1Scale(0.5f);
        const QVariantList record = document.write(note);
        ASSERT_EQ(record.size(), 23);
        const QVariantList style = pf::plistArray(record[17]);
        ASSERT_EQ(style.size(), 5);
        // The style record opens with its class name, which picks the class to build on reading.
        EXPECT_EQ(style[0].toString(), QStringLiteral("KRVLeaderNoteStyle"));
        const auto read = document.readAs<KRVLeaderNote>(record);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->vertexes()->vertexes(), leader);
        ASSERT_TRUE(read->leaderStyle());
        EXPECT_FLOAT_EQ(read->leaderStyle()->arrow1Scale(), 0.5f);
        // The points are equal but the list objects differ, so editing the shape that was read
        // cannot move the leader of the source.
        EXPECT_NE(read->vertexes(), note->vertexes()) << "a list of its own";
    }
    {
        SCOPED_TRACE("balloon with radius 0");
        auto balloon = balloonWithStyle(leader, 0);
        const QVariantList record = document.write(balloon);
        ASSERT_EQ(record.size(), 24);
        // Zero must be told apart from the marker for a missing value. For a balloon element 22 is
        // the radius, whereas for a leader note it holds the leader's points.
        EXPECT_FALSE(KRVArchiveIsExactNotFoundMarker(record[22])) << "a radius of 0 is written";
        EXPECT_DOUBLE_EQ(record[22].toDouble(), 0);
        const auto read = document.readAs<KRVBalloon>(record);
        ASSERT_TRUE(read);
        EXPECT_DOUBLE_EQ(read->radius(), 0);
        EXPECT_EQ(read->vertexes()->vertexes(), leader);
        EXPECT_TRUE(read->styleAs<KRVBalloonStyle>());
    }
}

TEST(DimensionKindRecord, MalformedKindRecordsAreSkipped)
{
    RecordDocument document;
    // Two valid records serve as the base. Each variant below copies one and spoils a single
    // thing, so the reason given can only come from that change; Qt's lists copy on write, which
    // keeps the bases intact.
    const QVariantList straight = document.write(dimensionKindWithStyle<KRVStraightDimension>());
    const QVariantList note =
        document.write(leaderNoteWithStyle({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
    QVariantList shortStraight = straight;
    shortStraight.removeLast();
    QVariantList textDistance = straight;
    // Text that could be converted to the number 100 is still refused: the type of the element
    // counts, not just what it could be turned into.
    textDistance[23] = QStringLiteral("100");
    QVariantList leaderNotArray = note;
    leaderNotArray[22] = 7;
    QVariantList styleOfTheOtherFamilyTooLong = note;
    QVariantList style = pf::plistArray(note[17]);
    // A note's style has five elements, so one more makes six, and the whole shape is refused for
    // it.
    style.append(1);
    styleOfTheOtherFamilyTooLong[17] = QVariant(style);
    QVariantList styleOfNoClass = straight;
    QVariantList misspelt = pf::plistArray(straight[17]);
    // The name is wrong by one letter, so no style class matches and the style cannot be built.
    misspelt[0] = QStringLiteral("KRVStraightDimensmonStyle");
    styleOfNoClass[17] = QVariant(misspelt);
    QVariantList threePoints = straight;
    QVariantList points = pf::plistArray(straight[22]);
    // An array of the right type but the wrong count: a straight dimension needs four points, and
    // three or none are both refused.
    points.removeLast();
    threePoints[22] = QVariant(points);
    QVariantList noPoints = straight;
    noPoints[22] = QVariant(QVariantList());
    QVariantList distanceMarker = straight;
    // The marker for a missing value is acceptable to the array but not to the distance, which a
    // straight dimension must have.
    distanceMarker[23] = KRVArchiveNotFoundMarker();
    // Each is skipped with the reason, naming the element and what it should have held.
    struct Row {
        const char* name;
        QVariantList record;
        const char* told;
    } rows[] = {
        {"a straight record one element short", shortStraight, "of 25 elements"},
        {"a distance as text", textDistance, "element 23 (\"distance\")"},
        {"a distance left out", distanceMarker, "element 23 (\"distance\")"},
        {"a leader that is no array", leaderNotArray, "element 22 (the leader's points)"},
        // The style is read whole, as the dimension cannot be drawn without it.
        {"a note style record of six elements", styleOfTheOtherFamilyTooLong,
         "element 17 (\"dimensionStyleValue\"): a KRVLeaderNoteStyle record of 6 elements"},
        {"a style of a class no one knows", styleOfNoClass,
         "element 17 (\"dimensionStyleValue\"): a style record of the class "
         "\"KRVStraightDimensmonStyle\""},
        {"three of the four points", threePoints,
         "element 22 (\"pointsValue\"): 3 point texts where a shape stores 4"},
        {"none of the four points", noPoints,
         "element 22 (\"pointsValue\"): 0 point texts where a shape stores 4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only a part of the reason is compared, enough to tell which element was refused and why;
        // the rest of the wording may change.
        const QString reason = document.skippedBecause(row.record);
        EXPECT_TRUE(reason.contains(QLatin1String(row.told))) << reason.toStdString();
    }
}

TEST(DimensionKindRecord, CopyWithGeneralMakesAnIndependentDimension)
{
    RecordDocument document;
    auto shape = dimensionKindWithStyle<KRVRadiusDimension>();
    shape->setCenterOPoint({1, 1, 0});
    shape->setRadius(7);
    QString error;
    // A failed copy gives a null pointer and tells why in error, hence the message on the
    // assertion.
    const auto copy = shape->copyWithGeneral(document.general, error);
    ASSERT_TRUE(copy) << error.toStdString();
    const auto radius = std::dynamic_pointer_cast<KRVRadiusDimension>(copy);
    ASSERT_TRUE(radius);
    EXPECT_DOUBLE_EQ(radius->radius(), 7);
    EXPECT_NE(copy->dimensionStyle(), shape->dimensionStyle());
    // The copied style must point to the copy. Were it still linked to the source, the two would
    // not be independent, even with separate style objects.
    EXPECT_EQ(copy->dimensionStyle()->dimension(), copy);
}
