#include "GeometryTestSupport.h"

#include "geometry/KRVTextForms.h"
#include "platform/NumberText.h"
#include "support/GermanLocale.h"

#include <QLocale>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <optional>
#include <random>
#include <string>

namespace {

TEST(TextForms, WriteSixDecimalsInBraces)
{
    EXPECT_EQ(KRVStringFromPoint({1.5, -2, 0}), QStringLiteral("{1.500000, -2.000000, 0.000000}"));
    EXPECT_EQ(KRVStringFromSize({10, 0.25}), QStringLiteral("{10.000000, 0.250000}"));
    // The origin's z is not written.
    EXPECT_EQ(KRVStringFromRect({{0, 0, 7}, {10, 20}}),
              QStringLiteral("{0.000000, 0.000000, 10.000000, 20.000000}"));
}

struct ReadRow {
    const char* name;
    const char* text;
    KRVPoint point;
};

TEST(TextForms, PointReaderTakesTheFirstThreeNumbersWhateverTheBrackets)
{
    const ReadRow rows[] = {
        {"written form", "{1.500000, -2.000000, 0.000000}", {1.5, -2, 0}},
        {"parentheses without blanks", "(3,4,5)", {3, 4, 5}},
        {"blanks only", "3 4 5", {3, 4, 5}},
        {"runs of separators", "{{ 3 ,, 4 )( 5 }}", {3, 4, 5}},
        {"z is read back", "{1, 2, 3}", {1, 2, 3}},
        {"text after the third number is ignored", "{1, 2, 3, 4, 5}", {1, 2, 3}},
        {"a token that is no number reads as 0", "{abc, 2, 3}", {0, 2, 3}},
        {"a number prefix is read leniently", "{12abc, 2e1, -.5}", {12, 20, -0.5}},
        {"missing numbers read as 0", "{1, 2}", {1, 2, 0}},
        {"empty text", "", {0, 0, 0}},
        {"separators only", "{(, )}", {0, 0, 0}},
        {"tabs and newlines around tokens", "{\t1,\n2, 3}", {1, 2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVPointFromString(QString::fromUtf8(row.text)), row.point);
    }
}

// What a drawing stores is read only when it is wholly a point (a rect): a damaged text is no
// point, never the numbers the lenient reader would pick out of it.
TEST(TextForms, StoredPointAndRectReadersTakeOnlyWholeFiniteNumbers)
{
    const struct {
        const char* name;
        const char* text;
        std::optional<KRVPoint> point;
    } points[] = {
        {"written form", "{1.500000, -2.000000, 0.000000}", KRVPoint{1.5, -2, 0}},
        {"parentheses without blanks", "(3,4,5)", KRVPoint{3, 4, 5}},
        {"blanks only", "3 4 5", KRVPoint{3, 4, 5}},
        {"tabs and newlines around tokens", "{\t1,\n2, 3 }", KRVPoint{1, 2, 3}},
        {"no z", "{1, +2}", KRVPoint{1, 2, 0}},
        {"a letter inside a number", "{-19x.000000, 80.000000, 0.000000}", std::nullopt},
        {"a word", "garbage", std::nullopt},
        {"empty", "", std::nullopt},
        {"one number", "{7}", std::nullopt},
        {"a fourth number", "{1, 2, 3, 4}", std::nullopt},
        {"beyond the doubles", "{1e999, 2, 3}", std::nullopt},
        {"infinity", "{inf, 2, 3}", std::nullopt},
        {"not a number", "{nan, 2, 3}", std::nullopt},
        {"two points in a number", "{1.0.0, 2, 3}", std::nullopt},
        {"an exponent without digits", "{1e, 2, 3}", std::nullopt},
        {"a sign alone", "{-, 2, 3}", std::nullopt},
    };
    for (const auto& row : points) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVStoredPointFromString(QString::fromUtf8(row.text)), row.point);
    }
    // The no point's text, every digit written, is a point like any other.
    EXPECT_EQ(KRVStoredPointFromString(KRVStringFromPoint(KRVNoPoint)), KRVNoPoint);

    EXPECT_EQ(KRVStoredRectFromString(KRVStringFromRect({{1, -2, 0}, {10, 0.5}})),
              (KRVRect{{1, -2, 0}, {10, 0.5}}));
    EXPECT_EQ(KRVStoredRectFromString(u"{0, 0, 10}"), std::nullopt);
    EXPECT_EQ(KRVStoredRectFromString(u"{0, 0, 10, 20, 30}"), std::nullopt);
    EXPECT_EQ(KRVStoredRectFromString(u"{0, 0, 1O, 20}"), std::nullopt);
}

TEST(TextForms, RectAndSizeReaders)
{
    EXPECT_EQ(KRVRectFromString(u"{0, 0, 10, 20}"), (KRVRect{{0, 0, 0}, {10, 20}}));
    EXPECT_EQ(KRVSizeFromString(u"{2.5, 3}"), (KRVSize{2.5, 3}));
}

TEST(TextForms, PlatformFormsKeepEveryDigitOfTheDouble)
{
    EXPECT_EQ(KRVStringFromNSPoint({16384, -0.5}), QStringLiteral("{16384, -0.5}"));
    EXPECT_EQ(KRVStringFromNSRect({{1, 2}, {3.25, 0}}), QStringLiteral("{{1, 2}, {3.25, 0}}"));
    const NSPoint third{1.0 / 3.0, 0.1 + 0.2};
    EXPECT_EQ(KRVNSPointFromString(KRVStringFromNSPoint(third)), third);
    const NSRect rect{{1e-300, -7e21}, {2.0 / 3.0, 1e16 + 2}};
    EXPECT_EQ(KRVNSRectFromString(KRVStringFromNSRect(rect)), rect);
    EXPECT_EQ(KRVNSPointFromString(u"{12abc"), (NSPoint{12, 0}));
}

TEST(TextForms, ScanAnswersHowManyNumbersItFound)
{
    double values[4] = {9, 9, 9, 9};
    EXPECT_EQ(KRVScanDoublesFromString(u"(1, 2)", values, 4), 2);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 0);
    EXPECT_EQ(values[3], 0);
    EXPECT_EQ(KRVScanDoublesFromString(u"(1, 2)", values, 0), 0);
}

TEST(TextForms, RoundTripStaysWithinPointEquality)
{
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    for (int i = 0; i < 1000; ++i) {
        const KRVPoint p{coordinate(random), coordinate(random), coordinate(random)};
        const KRVPoint back = KRVPointFromString(KRVStringFromPoint(p));
        ASSERT_TRUE(KRVEqualPoints(p, back)) << KRVStringFromPoint(p).toStdString();
        ASSERT_LE(std::abs(back.z - p.z), 5e-7);
    }
}

TEST(TextForms, NoPointSurvivesItsTextForm)
{
    // The fixed form writes all integer digits, so the text reads back as the very same
    // double and not as 1e54.
    const KRVPoint back = KRVPointFromString(KRVStringFromPoint(KRVNoPoint));
    EXPECT_EQ(back.x, KRVNoPointCoordinate);
    EXPECT_TRUE(geometry_test::isNoPoint(back));
}

TEST(GermanLocale, LocaleDoesNotChangeTheTextForms)
{
    tralm::test::GermanLocale german;
    EXPECT_EQ(KRVStringFromPoint({1.5, -2, 0}), QStringLiteral("{1.500000, -2.000000, 0.000000}"));
    EXPECT_EQ(KRVStringFromRect({{0.5, 1, 0}, {2.25, 3}}),
              QStringLiteral("{0.500000, 1.000000, 2.250000, 3.000000}"));
    EXPECT_EQ(KRVPointFromString(u"{1.5, -2, 0}"), (KRVPoint{1.5, -2, 0}));
}

struct LenientRow {
    const char* name;
    const char* text;
    double value;
};

TEST(NumberText, LenientParseReadsTheLongestNumberPrefix)
{
    const double inf = std::numeric_limits<double>::infinity();
    const LenientRow rows[] = {
        {"trailing junk", "12abc", 12},
        {"no number", "abc", 0},
        {"empty", "", 0},
        {"sign only", "-", 0},
        {"point only", ".", 0},
        {"leading blanks", " \t 3.5", 3.5},
        {"plus sign", "+2", 2},
        {"leading point", "-.5", -0.5},
        {"trailing point", "7.", 7},
        {"exponent", "1.5e3", 1500},
        {"exponent without digits is not read", "1e", 1},
        {"exponent sign without digits is not read", "4e+x", 4},
        {"comma is no decimal separator", "1,5", 1},
        {"infinity is no number", "inf", 0},
        {"beyond the double range", "1e999", inf},
        {"negative beyond the range", "-1e999", -inf},
        {"below the smallest double", "1e-999", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pf::doubleValue(QString::fromUtf8(row.text)), row.value);
    }
}

TEST(NumberText, FixedFormMatchesPrintfInTheCLocale)
{
    // printf follows the thread's C library locale; pin it to "C" for the comparison.
    struct ThreadCLocale {
        locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
        locale_t saved = uselocale(c);
        ~ThreadCLocale()
        {
            uselocale(saved);
            freelocale(c);
        }
    } threadCLocale;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-12, 40);
    char expected[512];
    for (int i = 0; i < 2000; ++i) {
        const double value = std::ldexp(mantissa(random), exponent(random));
        std::snprintf(expected, sizeof expected, "%f", value);
        const QString written = pf::formatFixed(value);
        ASSERT_EQ(written.toStdString(), std::string(expected));
    }
    for (double value : {0.0, -0.0, 0.0000005, 0.0000015, -1e-7, 1e300}) {
        std::snprintf(expected, sizeof expected, "%f", value);
        const QString written = pf::formatFixed(value);
        EXPECT_EQ(written.toStdString(), std::string(expected));
    }
}

} // namespace
