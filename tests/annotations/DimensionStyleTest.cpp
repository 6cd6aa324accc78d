#include "DimensionTestSupport.h"

#include "annotations/KRVNumberFormatter.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PlainArchiver.h"
#include "shapes/KRVShapeCodingClasses.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using annotationtest::DimensionInSection;

TEST(DimensionStyle, NewStyleHasTheDefaults)
{
    const KRVDimensionStyle style;
    EXPECT_EQ(style.dsFlags(), 0xD994);
    EXPECT_TRUE(style.isSupportLine1());
    EXPECT_TRUE(style.isSupportLine2());
    EXPECT_EQ(style.arrow1StyleCode(), 6);
    EXPECT_EQ(style.arrow2StyleCode(), 6);
    EXPECT_EQ(style.arrow1Position(), 1);
    EXPECT_EQ(style.arrow2Position(), 1);
    EXPECT_EQ(double(style.arrow1Scale()), 0.31999999284744263);
    EXPECT_EQ(double(style.arrow2Scale()), 0.31999999284744263);
    EXPECT_EQ(style.space1(), 0.0f);
    EXPECT_EQ(style.extra2(), 0.0f);
    EXPECT_EQ(style.styleName(), QStringLiteral("default"));
    EXPECT_EQ(style.positiveNumberFormat(), QStringLiteral("#,##0"));
    EXPECT_FALSE(style.dimension());
}

TEST(NumberFormatter, DefaultFormatRoundsHalfToEvenAndGroups)
{
    const QString group = QLocale().groupSeparator();
    struct Row {
        const char* name;
        double value;
        QString text;
    };
    const Row rows[] = {
        {"rounded to whole units", 987.6, QStringLiteral("988")},
        {"zero part", 0, QStringLiteral("0")},
        {"negative part in parentheses", -20, QStringLiteral("(20)")},
        {"half to even, down", 2.5, QStringLiteral("2")},
        {"half to even, up", 3.5, QStringLiteral("4")},
        {"thousands grouped", 1234567, QStringLiteral("1") + group + "234" + group + "567"},
        {"negative thousands", -1500.2, QStringLiteral("(1") + group + "500)"},
    };
    const KRVNumberFormatter formatter;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(formatter.stringForObjectValue(row.value), row.text);
    }
}

TEST(NumberFormatter, PatternsWithDecimalsAndText)
{
    const QString point = QLocale().decimalPoint();
    struct Row {
        const char* name;
        QString format;
        double value;
        QString text;
    };
    const Row rows[] = {
        {"fixed decimals", QStringLiteral("0.00"), 1.5, "1" + point + "50"},
        {"optional decimals dropped", QStringLiteral("0.0#"), 1.5, "1" + point + "5"},
        {"optional decimals shown", QStringLiteral("0.0#"), 1.257, "1" + point + "26"},
        {"text around the number", QStringLiteral("R#0 mm"), 12.4, QStringLiteral("R12 mm")},
        {"one part: minus sign for negatives", QStringLiteral("0"), -3, QStringLiteral("-3")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVNumberFormatter(row.format).stringForObjectValue(row.value), row.text);
    }
    EXPECT_EQ(KRVNumberFormatter().format(), QStringLiteral("#,##0;0;(#,##0)"));
}

TEST(DimensionStyle, FlagFieldsAreMaskedWithoutTouchingTheOthers)
{
    KRVDimensionStyle style;
    style.setArrow1StyleCode(17);
    EXPECT_EQ(style.arrow1StyleCode(), 1);
    EXPECT_EQ(style.dsFlags(), (0xD994 & ~(0xF << 10)) | (1 << 10));
    style.setArrow1Position(5);
    EXPECT_EQ(style.arrow1Position(), 1);
    style.setArrow2Position(2);
    style.setIsSupportLine1(false);
    EXPECT_EQ(style.arrow2StyleCode(), 6);
    EXPECT_EQ(style.arrow1StyleCode(), 1);
    EXPECT_TRUE(style.isSupportLine2());
    EXPECT_EQ(style.dsFlags() & 0x3, 0) << "the reserved bits stay";
}

TEST(DimensionStyle, PaperValuesFollowTheScaleFactor)
{
    DimensionInSection fixture(100);
    fixture.style->setSpace1Value(2);
    EXPECT_EQ(fixture.style->space1(), 200.0f);
    EXPECT_EQ(fixture.style->space1Value(), 2.0f);
    fixture.style->setExtra2Value(0.5);
    EXPECT_EQ(fixture.style->extra2(), 50.0f);

    KRVDimensionStyle loose;
    loose.setCorner1Value(3);
    EXPECT_EQ(loose.corner1(), 3.0f) << "without a dimension the factor is 1";
}

TEST(DimensionStyle, SettersRegisterOnlyChangesAndUndoRefreshesTheDimension)
{
    DimensionInSection fixture;
    fixture.style->setSpace1(0);
    EXPECT_FALSE(fixture.stepRecorded()) << "the same value";

    const KRVRect before = fixture.dimension->realBounds();
    fixture.style->setArrow1Scale(2);
    ASSERT_TRUE(fixture.stepRecorded());
    fixture.dimension->makeRealBounds();
    const KRVRect grown = fixture.dimension->realBounds();
    EXPECT_GT(grown.size.height, before.size.height);

    fixture.undoStep();
    EXPECT_EQ(double(fixture.style->arrow1Scale()), 0.31999999284744263);
    EXPECT_TRUE(KRVEqualRects(fixture.dimension->realBounds(), before))
        << "undo recomputes the bounds";

    fixture.style->setArrow2StyleCode(1);
    fixture.style->setIsSupportLine2(false);
    fixture.style->setPositiveNumberFormat(QStringLiteral("0.0"));
    fixture.undoStep();
    EXPECT_EQ(fixture.style->arrow2StyleCode(), 6);
    EXPECT_TRUE(fixture.style->isSupportLine2());
    EXPECT_EQ(fixture.style->positiveNumberFormat(), QStringLiteral("#,##0"));
}

// Regression: Undo and Redo of a number format left the dimension's text measured from the
// other format ("123" kept the width of "123.000"), and its bounds with it.
TEST(DimensionStyle, UndoAndRedoOfTheNumberFormatMeasureTheTextAgain)
{
    const struct {
        const char* name;
        std::function<void(KRVDimensionStyle&)> change;
    } rows[] = {
        {"the formatter",
         [](KRVDimensionStyle& style) {
             style.setNumberFormatter(KRVNumberFormatter(QStringLiteral("0.000;0;-0.000")));
         }},
        {"its positive format",
         [](KRVDimensionStyle& style) { style.setPositiveNumberFormat(QStringLiteral("0.000")); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DimensionInSection fixture;
        KRVDimension& dimension = *fixture.dimension;
        const double plain = dimension.currentStringSize().width;
        const KRVRect plainBounds = dimension.realBounds();
        ASSERT_GT(plain, 0);

        row.change(*fixture.style);
        // As the palettes and commands that change it go on.
        dimension.makeRealBounds();
        const double decimals = dimension.currentStringSize().width;
        const KRVRect decimalsBounds = dimension.realBounds();
        EXPECT_EQ(dimension.currentString(), QStringLiteral("100.000"));
        EXPECT_GT(decimals, plain * 1.5);

        fixture.undoStep();
        EXPECT_EQ(dimension.currentString(), QStringLiteral("100"));
        EXPECT_EQ(dimension.currentStringSize().width, plain);
        EXPECT_EQ(dimension.realBounds(), plainBounds);
        fixture.undo().redo();
        EXPECT_EQ(dimension.currentStringSize().width, decimals);
        EXPECT_EQ(dimension.realBounds(), decimalsBounds);
    }
}

TEST(DimensionStyle, TransformateScalesTheEightValues)
{
    KRVDimensionStyle style;
    style.setSpace1(1);
    style.setSpace2(2);
    style.setCorner1(3);
    style.setCorner2(4);
    style.setExtra1(5);
    style.setExtra2(6);
    style.transformateWithScale(2, 0);
    EXPECT_EQ(style.space1(), 2.0f);
    EXPECT_EQ(style.space2(), 4.0f);
    EXPECT_EQ(style.corner1(), 6.0f);
    EXPECT_EQ(style.corner2(), 8.0f);
    EXPECT_EQ(style.extra1(), 10.0f);
    EXPECT_EQ(style.extra2(), 12.0f);
    EXPECT_EQ(style.arrow1Scale(), 0.64f);
    EXPECT_EQ(style.arrow2Scale(), 0.64f);

    style.transformateWithScale(std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(style.space1(), 2.0f);
    EXPECT_EQ(style.arrow2Scale(), 0.64f);
}

TEST(DimensionStyle, CopyHasTheValuesButNoDimension)
{
    DimensionInSection fixture;
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.style->setStyleName(QStringLiteral("narrow"));
        fixture.style->setSpace2(7);
        fixture.style->setArrow1StyleCode(3);
        fixture.style->setNumberFormatter(KRVNumberFormatter(QStringLiteral("0.0;0;-0.0")));
    }
    fixture.style->setDimePath(pf::BezierPath());
    const std::shared_ptr<KRVDimensionStyle> copy = fixture.style->copy();
    EXPECT_EQ(copy->styleName(), QStringLiteral("narrow"));
    EXPECT_EQ(copy->space2(), 7.0f);
    EXPECT_EQ(copy->arrow1StyleCode(), 3);
    EXPECT_EQ(copy->numberFormatter(), fixture.style->numberFormatter());
    EXPECT_FALSE(copy->dimension());
    EXPECT_FALSE(copy->dimePath());
    EXPECT_FALSE(fixture.stepRecorded()) << "copying registers nothing";
}

TEST(DimensionStyle, KeyedFormKeepsTheTenValues)
{
    const auto style = KRVDimensionStyle::make();
    style->setStyleName(QStringLiteral("wide"));
    style->setNumberFormatter(KRVNumberFormatter(QStringLiteral("0.00;-;[0.00]")));
    style->setDsFlags(0x1235);
    style->setSpace1(1.5f);
    style->setSpace2(2.5f);
    style->setCorner1(3.5f);
    style->setCorner2(4.5f);
    style->setExtra1(5.5f);
    style->setExtra2(6.5f);
    style->setArrow1Scale(0.7f);
    style->setArrow2Scale(0.9f);

    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(style),
                          QStringLiteral("style"));
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    const auto read = unarchiver.decodeObjectOfClass<KRVDimensionStyle>(QStringLiteral("style"));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    EXPECT_EQ(read->styleName(), QStringLiteral("wide"));
    EXPECT_EQ(read->numberFormatter()->format(), QStringLiteral("0.00;-;[0.00]"));
    EXPECT_EQ(read->dsFlags(), 0x1235);
    EXPECT_EQ(read->space1(), 1.5f);
    EXPECT_EQ(read->space2(), 2.5f);
    EXPECT_EQ(read->corner1(), 3.5f);
    EXPECT_EQ(read->corner2(), 4.5f);
    EXPECT_EQ(read->extra1(), 5.5f);
    EXPECT_EQ(read->extra2(), 6.5f);
    EXPECT_EQ(read->arrow1Scale(), 0.7f);
    EXPECT_EQ(read->arrow2Scale(), 0.9f);
    EXPECT_FALSE(read->dimension());
}

TEST(DimensionStyle, FormatterDataRoundTripsAndBadDataChangesNothing)
{
    KRVDimensionStyle source;
    source.setPositiveNumberFormat(QStringLiteral("0.000"));
    KRVDimensionStyle target;
    target.setNumberFormatterValue(source.numberFormatterValue());
    EXPECT_EQ(target.positiveNumberFormat(), QStringLiteral("0.000"));

    for (const QByteArray& bad : {QByteArray(), QByteArray("garbage"),
                                  pf::PlainArchiver::archivedData(QStringList{QStringLiteral("0")}),
                                  pf::PlainArchiver::archivedData(QStringLiteral("0;0;0"))}) {
        target.setNumberFormatterValue(bad);
        EXPECT_EQ(target.positiveNumberFormat(), QStringLiteral("0.000"));
    }
}

TEST(DimensionStyle, KeyListsNameExistingKeys)
{
    const KRVDimensionStyle style;
    for (const QString& key :
         KRVDimensionStyle::keysForEditProperties() + KRVDimensionStyle::keysForCopyProperties()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(style.propertyTable().containsKey(key));
    }
}
