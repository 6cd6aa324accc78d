#include "ScriptedSection.h"
#include "TextCarryingKinds.h"
#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVSingleArrowStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "resources/KRVStyleManager.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = KRVScriptDescriptor;

QVariantMap straightRecord()
{
    return {{"xFirst", 0.0},   {"yFirst", 0.0},  {"xSecond", 100.0},         {"ySecond", 0.0},
            {"xThird", 100.0}, {"yThird", 20.0}, {"scriptingDistance", 10.0}};
}

std::shared_ptr<KRVStraightDimension> makeStraight(ScriptedSection& s,
                                                   QVariantMap record = straightRecord())
{
    return std::dynamic_pointer_cast<KRVStraightDimension>(
        s.make(QStringLiteral("straight dim"), record));
}

std::shared_ptr<KRVRadiusDimension> makeRadius(ScriptedSection& s, double radius = 12)
{
    return std::dynamic_pointer_cast<KRVRadiusDimension>(
        s.make(QStringLiteral("radius dim"),
               {{"xCenter", 5.0}, {"yCenter", 6.0}, {"scriptingRadius", radius}}));
}

QString keyPath(const KRVShape& shape, const char* key)
{
    return ScriptedSection::pathOf(shape) + QLatin1Char('/') + QLatin1String(key);
}

} // namespace

TEST(DimensionScripting, AStraightDimensionWithoutDirectionStandsSquareToTheThirdPoint)
{
    ScriptedSection s;
    const auto dimension = makeStraight(s);
    ASSERT_TRUE(dimension);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(dimension->containerProperty(), QStringLiteral("straightDims"));
    expectPoints({dimension->point0(), dimension->point1(), dimension->point2()},
                 {KRVMakePoint(0, 0), KRVMakePoint(100, 0), KRVMakePoint(100, 20)});
    EXPECT_EQ(dimension->distance(), 10.0);
    // The line from (100, 20) to (0, 0) points at 191.3099 degrees.
    EXPECT_NEAR(dimension->angle(), 101.3099, 1e-4);
    EXPECT_NEAR(s.get(keyPath(*dimension, "scriptingDirection")).doubleValue().value_or(0),
                101.3099, 1e-4);

    QVariantMap turned = straightRecord();
    turned.insert("scriptingDirection", 30.0);
    const auto given = makeStraight(s, turned);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->angle(), 30.0);

    // A point's coordinate replaces that coordinate alone.
    s.set(keyPath(*dimension, "ySecond"), D::real(7));
    expectPoint(dimension->point1(), KRVMakePoint(100, 7));
    EXPECT_EQ(s.get(keyPath(*dimension, "xSecond")).doubleValue(), 100.0);

    // The point keys leave the bounds to the next refresh.
    const KRVRect before = dimension->realBounds();
    s.set(keyPath(*dimension, "xFirst"), D::real(-500));
    EXPECT_EQ(dimension->realBounds().origin.x, before.origin.x);
    s.run(QStringLiteral("refresh"), ScriptedSection::ref(ScriptedSection::pathOf(*dimension)));
    EXPECT_LT(dimension->realBounds().origin.x, -400);
}

TEST(DimensionScripting, KindsAroundACentreTakeTheirSizeAndADirectionOfZeroUnlessGiven)
{
    ScriptedSection s;
    const auto radius = makeRadius(s);
    ASSERT_TRUE(radius);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    expectPoint(radius->centerOPoint(), KRVMakePoint(5, 6));
    EXPECT_EQ(radius->radius(), 12.0);
    EXPECT_EQ(radius->angle(), 0.0);
    s.set(keyPath(*radius, "xCenter"), D::real(50));
    expectPoint(radius->centerOPoint(), KRVMakePoint(5, 6));

    const auto diameter = std::dynamic_pointer_cast<KRVDiameterDimension>(
        s.make(QStringLiteral("diameter dim"), {{"xCenter", 1.0},
                                                {"yCenter", 2.0},
                                                {"scriptingDiameter", 8.0},
                                                {"scriptingDirection", 45.0}}));
    ASSERT_TRUE(diameter);
    EXPECT_EQ(diameter->containerProperty(), QStringLiteral("diameterDims"));
    EXPECT_EQ(diameter->diameter(), 8.0);
    EXPECT_EQ(diameter->angle(), 45.0);

    const auto angle = std::dynamic_pointer_cast<KRVAngleDimension>(
        s.make(QStringLiteral("angle dim"), {{"xCenter", 0.0},
                                             {"yCenter", 0.0},
                                             {"scriptingRadius", 30.0},
                                             {"scriptingAngle", 60.0},
                                             {"scriptingDirection", 15.0}}));
    ASSERT_TRUE(angle);
    EXPECT_EQ(angle->radius(), 30.0);
    EXPECT_EQ(angle->angle(), 60.0) << "the swept angle";
    EXPECT_EQ(angle->startAngle(), 15.0) << "the direction is where the sweep starts";
    s.set(keyPath(*angle, "scriptingDirection"), D::real(20));
    EXPECT_EQ(angle->startAngle(), 20.0);
}

TEST(DimensionScripting, AMakeThatLacksAValueKeepsTheShapeWithoutItsGeometry)
{
    QVariantMap withoutDistance = straightRecord();
    withoutDistance.remove("scriptingDistance");
    struct Row {
        const char* name;
        const char* className;
        QVariantMap properties;
        int error;
    } rows[] = {
        {"straight without distance", "straight dim", withoutDistance, -10008},
        {"radius without radius", "radius dim", {{"xCenter", 1.0}, {"yCenter", 1.0}}, -10008},
        {"diameter without centre", "diameter dim", {{"scriptingDiameter", 4.0}}, -10008},
        {"angle without swept angle",
         "angle dim",
         {{"xCenter", 1.0}, {"yCenter", 1.0}, {"scriptingRadius", 4.0}},
         -10008},
        {"balloon with only y", "balloon", {{"yCoordinate", QVariantList{1.0, 2.0}}}, -10008},
        {"leader note with only x", "label", {{"xCoordinate", QVariantList{1.0, 2.0}}}, -10008},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto shape = s.make(QLatin1String(row.className), row.properties);
        EXPECT_EQ(s.errorNumber, row.error);
        EXPECT_FALSE(shape) << "a refused make adds nothing";
    }
}

TEST(DimensionScripting, LeadersAreMadeFromTheirListsAndShowTheUserTextUnlessTold)
{
    ScriptedSection s;
    const QVariantMap lists{{"xCoordinate", QVariantList{0.0, 10.0, 20.0}},
                            {"yCoordinate", QVariantList{0.0, 5.0, 5.0}}};
    const auto note =
        std::dynamic_pointer_cast<KRVLeaderNote>(s.make(QStringLiteral("label"), lists));
    ASSERT_TRUE(note);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(note->containerProperty(), QStringLiteral("labels"));
    EXPECT_TRUE(note->isNumberString());
    EXPECT_EQ(s.get(keyPath(*note, "xCoordinate")).listItems().size(), 3);
    EXPECT_EQ(note->vertexAt(2).x, 20.0);
    // A one-arrow style takes the first arrow's values and has none of the others.
    s.set(keyPath(*note, "scriptingArrow1Scale"), D::real(0.5));
    EXPECT_EQ(note->dimensionStyle()->arrow1Scale(), 0.5f);
    // A label has no second arrow and no formatter to script.
    s.set(keyPath(*note, "scriptingFormatter"), D::text(QStringLiteral("0 mm")));
    EXPECT_EQ(s.errorNumber, -1728);
    s.set(keyPath(*note, "scriptingArrow2StyleCode"), D::integer(4));
    EXPECT_EQ(s.errorNumber, -1728);
    EXPECT_FALSE(note->styleAs<KRVDimensionStyle>());

    QVariantMap measured = lists;
    measured.insert("scriptingIsNumberString", false);
    const auto balloon =
        std::dynamic_pointer_cast<KRVBalloon>(s.make(QStringLiteral("balloon"), measured));
    ASSERT_TRUE(balloon);
    EXPECT_FALSE(balloon->isNumberString());
    EXPECT_EQ(balloon->vertexes()->count(), 3u);

    // A balloon without both lists is refused and adds nothing.
    EXPECT_FALSE(s.make(QStringLiteral("balloon"), {{"yCoordinate", QVariantList{1.0}}}));
    EXPECT_EQ(s.errorNumber, -10008);
}

TEST(DimensionScripting, TheContentSetsTheUserTextWhichShowsOnlyWhenSwitchedOn)
{
    ScriptedSection s;
    const auto dimension = makeRadius(s);
    ASSERT_TRUE(dimension);
    ASSERT_FALSE(dimension->isNumberString());
    const QString measured = dimension->currentString();
    EXPECT_EQ(measured, QStringLiteral("12"));

    s.set(keyPath(*dimension, "scriptingContent"), D::text(QStringLiteral("about twelve")));
    EXPECT_EQ(dimension->numberString(), QStringLiteral("about twelve"));
    EXPECT_EQ(s.get(keyPath(*dimension, "scriptingContent")).stringValue(), measured);
    s.set(keyPath(*dimension, "scriptingIsNumberString"), D::boolean(true));
    EXPECT_EQ(s.get(keyPath(*dimension, "scriptingContent")).stringValue(),
              QStringLiteral("about twelve"));

    // Switched on without a user text, the measured text becomes the user's.
    const auto fresh = makeRadius(s, 7);
    ASSERT_TRUE(fresh);
    s.set(keyPath(*fresh, "scriptingIsNumberString"), D::boolean(true));
    EXPECT_EQ(fresh->numberString(), QStringLiteral("7"));
}

// The text commands work on the user text, which the dimension may not have yet: then it counts
// as empty, and a replace of a string leaves an empty user text.
TEST(DimensionScripting, TextCommandsWorkOnTheUserText)
{
    using Args = QMap<QString, D>;
    ScriptedSection s;
    const auto dimension = makeRadius(s);
    ASSERT_TRUE(dimension);
    const QString path = ScriptedSection::pathOf(*dimension);
    const Args findTwelve{{"targetString", D::text(QStringLiteral("12"))}};
    EXPECT_EQ(s.run(QStringLiteral("searchCharactors"), s.ref(path), findTwelve), D::integer(-1));
    const Args anyToX{{"targetString", D::text(QStringLiteral("a"))},
                      {"withString", D::text(QStringLiteral("x"))}};
    EXPECT_EQ(s.run(QStringLiteral("replaceString"), s.ref(path), anyToX), D::integer(0));
    EXPECT_FALSE(dimension->numberString().isNull());
    EXPECT_TRUE(dimension->numberString().isEmpty());

    s.set(keyPath(*dimension, "scriptingContent"), D::text(QStringLiteral("R12 typ")));
    EXPECT_EQ(s.run(QStringLiteral("searchCharactors"), s.ref(path), findTwelve), D::integer(2));
    s.run(QStringLiteral("replaceCharactors"), s.ref(path),
          {{"location", D::integer(5)},
           {"length", D::integer(3)},
           {"withString", D::text(QStringLiteral("max"))}});
    EXPECT_EQ(dimension->numberString(), QStringLiteral("R12 max"));
    s.run(QStringLiteral("replaceCharactors"), s.ref(path),
          {{"location", D::integer(6)},
           {"length", D::integer(3)},
           {"withString", D::text(QStringLiteral("x"))}});
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorInvalidIndex);
    EXPECT_EQ(dimension->numberString(), QStringLiteral("R12 max"));
}

TEST(DimensionScripting, OneCoordinateOfAnUnsetTextOriginKeepsTheOtherWhereTheTextStands)
{
    ScriptedSection s;
    const auto dimension = makeRadius(s);
    ASSERT_TRUE(dimension);
    ASSERT_EQ(dimension->numOrigin().y, KRVNoPoint.y);
    const D y = s.get(keyPath(*dimension, "yOrigin"));
    ASSERT_TRUE(y.doubleValue());
    s.set(keyPath(*dimension, "xOrigin"), D::real(5));
    EXPECT_EQ(dimension->numOrigin().x, 5.0);
    EXPECT_EQ(dimension->numOrigin().y, *y.doubleValue()) << "never the far point";

    const double height = dimension->strSpaceHeight();
    s.set(keyPath(*dimension, "scriptingStrSpaceHeight"), D::real(NAN));
    EXPECT_EQ(s.errorNumber, -1700);
    EXPECT_EQ(dimension->strSpaceHeight(), height);
}

TEST(DimensionScripting, TheTextOriginIsWhereTheTextStandsAndNoneWithoutAPlace)
{
    ScriptedSection s;
    const auto leader = [&s](QVariantList xs, QVariantList ys) {
        return std::dynamic_pointer_cast<KRVDimension>(
            s.make(QStringLiteral("label"), {{"xCoordinate", xs},
                                             {"yCoordinate", ys},
                                             {"scriptingContent", QStringLiteral("Flange")}}));
    };
    struct Row {
        const char* name;
        std::shared_ptr<KRVDimension> dimension;
    } rows[] = {
        {"a leader note's text along its last segment",
         leader({0.0, 20.0, 40.0}, {0.0, 20.0, 20.0})},
        {"a leader whose last segment runs leftwards",
         leader({60.0, 40.0, 20.0}, {0.0, 20.0, 20.0})},
        {"a straight dimension's measured text", makeStraight(s)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.dimension);
        ASSERT_TRUE(row.dimension->isFollowingLine());
        const auto x = s.get(keyPath(*row.dimension, "xOrigin")).doubleValue();
        const auto y = s.get(keyPath(*row.dimension, "yOrigin")).doubleValue();
        ASSERT_TRUE(x && y);
        // Where the drawing starts the text, inside what the shape covers.
        const KRVPoint drawn = row.dimension->svgOrigin();
        EXPECT_NEAR(*x, drawn.x, 1e-4);
        EXPECT_NEAR(*y, drawn.y, 1e-4);
        const KRVRect bounds = row.dimension->realBounds();
        EXPECT_TRUE(*x >= bounds.origin.x - 1e-6 && *x <= bounds.origin.x + bounds.size.width &&
                    *y >= bounds.origin.y - 1e-6 && *y <= bounds.origin.y + bounds.size.height)
            << *x << ", " << *y;
    }
    // The first leader's text starts at its last segment's first point, above the segment.
    EXPECT_NEAR(*s.get(keyPath(*rows[0].dimension, "xOrigin")).doubleValue(), 20, 1e-6);
    EXPECT_NEAR(*s.get(keyPath(*rows[0].dimension, "yOrigin")).doubleValue(), 20, 1);

    // A free text stands at the origin it was given.
    const auto free = rows[0].dimension;
    s.set(keyPath(*free, "scriptingIsFollowingLine"), D::boolean(false));
    s.set(keyPath(*free, "xOrigin"), D::real(3));
    s.set(keyPath(*free, "yOrigin"), D::real(4));
    EXPECT_EQ(s.get(keyPath(*free, "xOrigin")), D::real(3));
    EXPECT_EQ(s.get(keyPath(*free, "yOrigin")), D::real(4));

    // A leader of one point has no text frame: the text stands nowhere.
    const auto point = leader({5.0}, {5.0});
    ASSERT_TRUE(point);
    EXPECT_TRUE(s.get(keyPath(*point, "xOrigin")).isNull());
    EXPECT_EQ(s.errorNumber, 0);
}

// Every kind with a text along its line, let off it by a script: the text stays where it is
// drawn (it vanished, its origin never set), xOrigin and yOrigin read what they read before,
// and setting it back on puts the text on its line again.
TEST(DimensionScripting, EveryKindLetOffItsLineKeepsItsTextWhereItIsDrawn)
{
    for (const TextCarryingKind& row : textCarryingKinds()) {
        SCOPED_TRACE(row.className.toStdString());
        ScriptedSection s;
        const auto shape = row.makeIn(s);
        ASSERT_TRUE(shape) << s.errorText.toStdString();
        const KRVRect drawn = shape->currentStringBounds();
        ASSERT_GT(drawn.size.width, 0);
        const D x = s.get(keyPath(*shape, "xOrigin"));
        const D y = s.get(keyPath(*shape, "yOrigin"));
        ASSERT_TRUE(x.doubleValue() && y.doubleValue());

        s.set(keyPath(*shape, "scriptingIsFollowingLine"), D::boolean(false));
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_FALSE(shape->isFollowingLine());
        EXPECT_NEAR(*s.get(keyPath(*shape, "xOrigin")).doubleValue(), *x.doubleValue(), 1e-6);
        EXPECT_NEAR(*s.get(keyPath(*shape, "yOrigin")).doubleValue(), *y.doubleValue(), 1e-6);
        const KRVRect now = shape->currentStringBounds();
        EXPECT_NEAR(now.origin.x, drawn.origin.x, 1e-6);
        EXPECT_NEAR(now.origin.y, drawn.origin.y, 1e-6);
        EXPECT_NEAR(now.size.width, drawn.size.width, 1e-6);
        EXPECT_NEAR(now.size.height, drawn.size.height, 1e-6);
        // The bounds take the text where it stands.
        const KRVRect bounds = shape->realBounds();
        EXPECT_LE(bounds.origin.x, now.origin.x + 1e-9);
        EXPECT_LE(bounds.origin.y, now.origin.y + 1e-9);
        EXPECT_GE(bounds.origin.x + bounds.size.width, now.origin.x + now.size.width - 1e-9);
        EXPECT_GE(bounds.origin.y + bounds.size.height, now.origin.y + now.size.height - 1e-9);

        s.set(keyPath(*shape, "scriptingIsFollowingLine"), D::boolean(true));
        EXPECT_TRUE(shape->isFollowingLine());
        EXPECT_GT(shape->currentStringBounds().size.width, 0);
    }
}

// A note let off its line with no place for its text, as an older drawing may hold one: one
// coordinate set, the other is where the text stood along the line, never the far point that
// stands for none.
TEST(DimensionScripting, OneCoordinateOfANoteWithoutATextPlaceKeepsTheOtherWhereTheTextStood)
{
    ScriptedSection s;
    const auto leader = [&s](QVariantList xs, QVariantList ys) {
        return std::dynamic_pointer_cast<KRVDimension>(
            s.make(QStringLiteral("label"), {{"xCoordinate", xs}, {"yCoordinate", ys}}));
    };
    const auto note = leader({0.0, 20.0, 50.0}, {0.0, 20.0, 20.0});
    ASSERT_TRUE(note);
    const auto y = s.get(keyPath(*note, "yOrigin")).doubleValue();
    ASSERT_TRUE(y);
    {
        const pf::UndoRegistrationPause pause(note->undoManager());
        note->setIsFollowingLine(false);
    }
    EXPECT_TRUE(s.get(keyPath(*note, "yOrigin")).isNull()) << "no text point yet";
    s.set(keyPath(*note, "xOrigin"), D::real(60));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.get(keyPath(*note, "xOrigin")), D::real(60));
    EXPECT_NEAR(*s.get(keyPath(*note, "yOrigin")).doubleValue(), *y, 1e-9);
    const KRVRect bounds = note->realBounds();
    EXPECT_TRUE(bounds.origin.x >= 0 && bounds.origin.y >= 0 &&
                bounds.origin.x + bounds.size.width < 100 &&
                bounds.origin.y + bounds.size.height < 100)
        << bounds.origin.x << ", " << bounds.origin.y << ", " << bounds.size.width << ", "
        << bounds.size.height;

    // A leader of one point has no line to stand by: the other coordinate is the shape's own
    // (the text still shows nowhere while it follows its line).
    const auto point = leader({5.0}, {7.0});
    ASSERT_TRUE(point);
    s.set(keyPath(*point, "yOrigin"), D::real(3));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(point->numOrigin().y, 3.0);
    EXPECT_EQ(point->numOrigin().x, point->realBounds().origin.x);
    EXPECT_LT(std::abs(point->numOrigin().x), 100);
}

TEST(DimensionScripting, ANewFormatterTakesItsOneFormatAndDropsTheOldParts)
{
    ScriptedSection s;
    const auto dimension = makeRadius(s);
    ASSERT_TRUE(dimension);
    const QString path = keyPath(*dimension, "scriptingFormatter");
    EXPECT_EQ(s.get(path).stringValue(), QStringLiteral("#,##0"));
    s.set(path, D::text(QStringLiteral("0 mm")));
    EXPECT_EQ(s.get(path).stringValue(), QStringLiteral("0 mm"));
    EXPECT_EQ(dimension->currentString(), QStringLiteral("12 mm"));
    const auto style = dimension->styleAs<KRVDimensionStyle>();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->numberFormatter()->negativeFormat(), QStringLiteral("-0 mm"))
        << "the old format's bracketed negative part is gone";
}

TEST(DimensionScripting, ArrowCodesOutsideTheirFieldsAreRefusedAndTheStyleKept)
{
    struct Row {
        const char* name;
        const char* className;
        const char* key;
        D value;
        int error;
        int code;     // arrow 1 or 2 style code afterwards, as the key names
        int position; // its position afterwards
    } rows[] = {
        {"style 11", "straight dim", "scriptingArrow2StyleCode", D::integer(11), 0, 11, 1},
        {"style 0", "straight dim", "scriptingArrow2StyleCode", D::integer(0), -10007, 6, 1},
        {"style 12", "straight dim", "scriptingArrow1StyleCode", D::integer(12), -10007, 6, 1},
        {"style 17 would store 1", "straight dim", "scriptingArrow2StyleCode", D::integer(17),
         -10007, 6, 1},
        {"style infinite", "straight dim", "scriptingArrow1StyleCode", D::real(INFINITY), -1700, 6,
         1},
        {"position 2", "straight dim", "scriptingArrow1PositionCode", D::integer(2), 0, 6, 2},
        {"position 3", "straight dim", "scriptingArrow2PositionCode", D::integer(3), -10007, 6, 1},
        {"position -1", "straight dim", "scriptingArrow1PositionCode", D::integer(-1), -10007, 6,
         1},
        {"leader style 12", "label", "scriptingArrow1StyleCode", D::integer(12), -10007, 6, 1},
        {"leader position 3", "label", "scriptingArrow1PositionCode", D::integer(3), -10007, 6, 1},
        {"balloon style 4", "balloon", "scriptingArrow1StyleCode", D::integer(4), 0, 4, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const bool leader = QLatin1String(row.className) != QLatin1String("straight dim");
        const auto dimension = std::static_pointer_cast<KRVDimension>(
            s.make(QLatin1String(row.className),
                   leader ? QVariantMap{{"xCoordinate", QVariantList{0.0, 10.0}},
                                        {"yCoordinate", QVariantList{0.0, 10.0}}}
                          : straightRecord()));
        ASSERT_TRUE(dimension);
        // The first arrow's values answer on every kind, whatever the style's family.
        s.set(keyPath(*dimension, "scriptingArrow1StyleCode"), D::integer(6));
        s.set(keyPath(*dimension, "scriptingArrow1PositionCode"), D::integer(1));
        s.set(keyPath(*dimension, row.key), row.value);
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        const bool second = QLatin1String(row.key).contains(QLatin1String("Arrow2"));
        const auto& style = *dimension->dimensionStyle();
        if (second) {
            const auto& two = dynamic_cast<const KRVDimensionStyle&>(style);
            EXPECT_EQ(two.arrow2StyleCode(), row.code);
            EXPECT_EQ(two.arrow2Position(), row.position);
        } else {
            EXPECT_EQ(style.arrow1StyleCode(), row.code);
            EXPECT_EQ(style.arrow1Position(), row.position);
        }
    }
}

TEST(DimensionScripting, StyleValuesChangeOnlyTheDimensionsOwnStyle)
{
    ScriptedSection s;
    const auto dimension = makeStraight(s);
    ASSERT_TRUE(dimension);
    const auto& managerStyle = s.general().styleManager()->currentDimensionWithStyle();
    ASSERT_TRUE(managerStyle);
    const auto templateStyle =
        std::dynamic_pointer_cast<KRVDimensionStyle>(managerStyle->dimensionStyle());
    ASSERT_TRUE(templateStyle);
    const int templateCode = templateStyle->arrow2StyleCode();
    const float templateSpace = templateStyle->space1();
    const bool templateSupport = templateStyle->isSupportLine2();

    s.set(keyPath(*dimension, "scriptingArrow2Style"),
          D::enumerated(KRVMakeFourCharCode(templateCode == 10 ? "Unaw" : "Slsh")));
    const int made = templateCode == 10 ? 11 : 10;
    EXPECT_EQ(dimension->styleAs<KRVDimensionStyle>()->arrow2StyleCode(), made);
    EXPECT_EQ(templateStyle->arrow2StyleCode(), templateCode);
    EXPECT_EQ(s.get(keyPath(*dimension, "scriptingArrow2Style")).enumCodeValue(),
              KRVMakeFourCharCode(made == 10 ? "Slsh" : "Unaw"));

    const auto own = dimension->styleAs<KRVDimensionStyle>();
    const float space2 = own->space2();
    s.set(keyPath(*dimension, "scriptingSpace1"), D::real(templateSpace + 2.5));
    s.set(keyPath(*dimension, "scriptingIsSupportLine2"), D::boolean(!templateSupport));
    s.set(keyPath(*dimension, "scriptingArrow1Position"),
          D::enumerated(KRVMakeFourCharCode("inSd")));
    EXPECT_EQ(own->space1(), float(templateSpace + 2.5));
    EXPECT_EQ(own->isSupportLine2(), !templateSupport);
    EXPECT_EQ(own->arrow1Position(), 2);
    EXPECT_EQ(templateStyle->space1(), templateSpace);
    EXPECT_EQ(templateStyle->isSupportLine2(), templateSupport);

    s.set(keyPath(*dimension, "scriptingSpace2"), D::real(1e300));
    EXPECT_EQ(s.errorNumber, -1700) << "too large for the style's single precision";
    EXPECT_EQ(own->space2(), space2);
}

TEST(DimensionScripting, LeadersAreOfferedOnlyTheStyleKeysTheirStylesHave)
{
    const QVariantMap classes = KRVScriptDefinition::shared().definition().value("classes").toMap();
    const QStringList twoArrowKeys{"scriptingFormatter",      "scriptingArrow2Scale",
                                   "scriptingArrow2Style",    "scriptingArrow2StyleCode",
                                   "scriptingArrow2Position", "scriptingArrow2PositionCode",
                                   "scriptingSpace1",         "scriptingCorner2",
                                   "scriptingExtra1",         "scriptingIsSupportLine1"};
    for (const char* leader : {"label", "balloon"}) {
        SCOPED_TRACE(leader);
        const QVariantMap properties = classes.value(leader).toMap().value("properties").toMap();
        EXPECT_TRUE(properties.contains("scriptingArrow1StyleCode"));
        EXPECT_TRUE(properties.contains("scriptingContent"));
        for (const QString& key : twoArrowKeys)
            EXPECT_FALSE(properties.contains(key)) << key.toStdString();
    }
    const QVariantMap straight = classes.value("straight dim").toMap().value("properties").toMap();
    for (const QString& key : twoArrowKeys)
        EXPECT_TRUE(straight.contains(key)) << key.toStdString();
}
