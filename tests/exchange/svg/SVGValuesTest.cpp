/*
 * Pins down how SVG lengths, units and number lists are read and written. SVGManager converts
 * whole values, SVGParse_value splits off units, and the free functions scan numbers and trim or
 * split texts. The expected values fix the conversion factors, the limits on what is read and the
 * result for unreadable text, which is zero for a length and an empty optional for a scanned
 * number. One test repeats the conversions under a German locale.
 */
#include "exchange/svg/SVGManager.h"
#include "exchange/svg/SVGText.h"
#include "support/GermanLocale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SVGValues, LengthsReadIntoPoints)
{
    struct Row {
        const char* text;
        double points;
    };
    // Points are the common unit: the millimetre factor is 72 / 25.4, so 25.4mm gives 72. The
    // units px, em, ex and % leave the number as it is.
    const Row rows[] = {
        {"10", 10},
        {"10px", 10},
        {"1in", 72},
        {"2.54cm", 72},
        {"25.4mm", 72},
        {"1pc", 12},
        {"12pt", 12},
        {"2em", 2},
        {"3ex", 3},
        {"50%", 50},
        {"5%", 5}, // two characters: no unit, the number alone
        {"1.5e-3mm", 0.0015 * 2.83464566929132},
        {"-1e-2", -0.01},
        {"12PX", 12}, // units are matched as written
        {" 7mm ", 7 * 2.83464566929132},
        {"abc", 0},
        {"", 0},
        {"1e400", 0},   // infinite: refused
        {"2e15", 0},    // beyond the largest value read
        {"1e15", 1e15}, // the largest itself
        {"nan", 0},
        {"1e-400mm", 0}, // underflows to zero, read as such
    };
    SVGManager manager;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Doubles near 1e15 are 0.125 apart, so for that row this tolerance demands the exact
        // value.
        EXPECT_NEAR(manager.svgValue(QString::fromLatin1(row.text)), row.points, 1e-9);
    }
}

TEST(SVGValues, UnitsAreTheLastTwoCharactersOfLongerTexts)
{
    const SVGParse_value value;
    EXPECT_EQ(value.svgUnitFromString(u"12px"), "px");
    EXPECT_EQ(value.svgUnitFromString(u"12"), "");
    EXPECT_EQ(value.svgUnitFromString(u"12PX"), "");
    EXPECT_EQ(value.svgUnitFromString(u"12.5%"), "%");
    EXPECT_EQ(value.svgUnitFromString(u"px"), "");
    EXPECT_EQ(value.unitLength(u"12px"), 2);
    // The five characters are "e-3mm": the exponent counts towards the length, so this is not
    // always the length of the unit's name.
    EXPECT_EQ(value.unitLength(u"1.5e-3mm"), 5);
    EXPECT_EQ(value.unitLength(u"12"), 0);
}

TEST(SVGValues, LengthsAreWrittenWithTheirUnit)
{
    SVGManager manager;
    // The px case multiplies by 72 / 25.4, while mm divides by it: 210 becomes 595.2756, written
    // with six significant digits.
    EXPECT_EQ(manager.svgStringValue(210, u"px"), "595.276px");
    EXPECT_EQ(manager.svgStringValue(595.2755905511811, u"mm"), "210mm");
    // Writing a percentage multiplies by 100, whereas svgValue reads 50% as 50, so the two are not
    // inverses.
    EXPECT_EQ(manager.svgStringValue(0.25, u"%"), "25%");
    EXPECT_EQ(manager.svgStringValue(72, u"pt"), "72pt");
    EXPECT_EQ(manager.svgStringValue(24, u"pc"), "2pc");
    EXPECT_EQ(manager.svgStringValue(1.5, u""), "1.5");
    EXPECT_EQ(manager.svgStringValue(1, u"furlong"), std::nullopt);
    // This is 25.4 / 72 rounded to 14 digits. The comparison is exact, so a ratio computed at full
    // precision would not match.
    EXPECT_EQ(manager.ratioForUnit(u"in"), 0.35277777777778);
}

TEST(SVGValues, RectsScaleByTheUnitsSizeInMillimetres)
{
    SVGManager manager;
    const NSRect rect{{1, 2}, {3, 4}};
    EXPECT_EQ(manager.svgRect(rect, u""), rect);
    EXPECT_EQ(manager.svgRect(rect, u"cm"), (NSRect{{10, 20}, {30, 40}}));
    EXPECT_EQ(manager.svgRect(rect, u"%"), (NSRect{{0.01, 0.02}, {0.03, 0.04}}));
}

TEST(SVGValues, NumbersReadAndWriteInTheCLocaleWhateverTheUsersLocale)
{
    tralm::test::GermanLocale german;
    SVGManager manager;
    // German uses a decimal comma. A scanner that stopped at the dot would read 1 and give 12
    // points instead of 18.
    EXPECT_DOUBLE_EQ(manager.svgValue(u"1.5pc"), 18);
    EXPECT_EQ(manager.svgStringValue(1.5, u"pt"), "1.5pt");
    EXPECT_EQ(manager.svgStringOfTransform(manager.svgTransform(u"scale(0.5)")),
              "matrix(0.5, 0, 0, 0.5, 0, 0)");
}

TEST(SVGText, NumbersKeepTheirExponentAndFullPrecision)
{
    EXPECT_DOUBLE_EQ(doubleValueExtra(u"1.5e-3"), 0.0015);
    EXPECT_DOUBLE_EQ(doubleValueExtra(u"-2E+2xyz"), -200);
    EXPECT_DOUBLE_EQ(doubleValueExtra(u"1.23456789e1"), 12.3456789);
    EXPECT_EQ(doubleValueExtra(u"e5"), 0);
    EXPECT_TRUE(hasExponential(u"1E+3"));
    // The text does hold an exponent, so a false result does not prove that a number is plain
    // decimal.
    EXPECT_FALSE(hasExponential(u"1e3"));

    qsizetype pos = 0;
    EXPECT_EQ(svgScanNumber(u"1.5.5", pos), 1.5);
    // The first scan stops at the second dot and leaves pos at 3; the next reads ".5" from there.
    EXPECT_EQ(svgScanNumber(u"1.5.5", pos), 0.5);
    EXPECT_EQ(pos, 5);
    pos = 0;
    // The scan moves on even when it refuses a number, so a caller walking a list can carry on
    // behind it.
    EXPECT_EQ(svgScanNumber(u"-1e999 7", pos), std::nullopt);
    EXPECT_EQ(pos, 6); // past the refused number
}

TEST(SVGText, TrimmingAndSplittingFollowThePlatformScanner)
{
    EXPECT_EQ(stripURL(u"url(#fill1)"), "fill1");
    EXPECT_EQ(stripURL(u"url("), "");
    EXPECT_EQ(trimmingNeedlessChar(u"a , b", u","), "a b");
    EXPECT_EQ(trimmingNeedlessChar(u"  x;;y;", u";"), "xy");
    EXPECT_EQ(trimmingWithString(u"font-size:12", u"font-size:"), "12");
    EXPECT_EQ(trimmingWithString(u"abc", u"z"), "abc");
    EXPECT_EQ(trimmingNeedlessArray(u"url(#a) ", {"url(", ")", " "}), "#a");
    // The second argument is a set of separator characters, and a run of them yields no empty
    // entries.
    EXPECT_EQ(scanningWithChara(u"1, 2,,3  4", u", "), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(stringsWithGeneral(u" 5px,6 "), (QStringList{"5px", "6"}));
    SVGManager manager;
    // Unlike stringsWithGeneral, this converts units: 1in becomes 72, while the bare 2 stays.
    EXPECT_EQ(valuesWithGeneral(u"1in, 2", manager), (QList<double>{72, 2}));
}

} // namespace
