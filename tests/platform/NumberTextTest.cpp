#include "platform/NumberText.h"

#include "support/GermanLocale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(NumberTextTest, doubleValueReadsTheLeadingNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        const char16_t* text;
        double expected;
    };
    const Row rows[] = {
        {"trailing text ignored", u"12abc", 12},
        {"blanks, sign, fraction and exponent", u" \t\n-3.5e2xyz", -350},
        {"leading point", u".5", 0.5},
        {"trailing point", u"5.", 5},
        {"signed leading point", u"-.5", -0.5},
        {"exponent without digits is not read", u"1e+", 1},
        {"exponent after a bare point is not read", u".e5", 0},
        {"decimal comma is not a point", u"1,5", 1},
        {"empty", u"", 0},
        {"no number", u"abc", 0},
        {"two signs", u"+-1", 0},
        {"hexadecimal is not read", u"0x1A", 0},
        {"inf is not read", u"inf", 0},
        {"nan is not read", u"nan", 0},
        {"fullwidth digits are not read", u"\uFF11\uFF12", 0},
        {"overflow", u"1e400", inf},
        {"negative overflow", u"-1e400", -inf},
        {"underflow", u"1e-400", 0},
        {"many digits", u"3.14159265358979323846264338327950288", 3.141592653589793},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pf::doubleValue(row.text), row.expected);
    }
    EXPECT_EQ(pf::floatValue(u"0.1"), 0.1f);
}

TEST(NumberTextTest, scanDoubleReadsWhereItStandsAndSaysWhereItEnded)
{
    const QString text = QStringLiteral("1.5.5e2x -7");
    qsizetype pos = 0;
    EXPECT_EQ(pf::scanDouble(text, pos), 1.5);
    EXPECT_EQ(pf::scanDouble(text, pos), 50.0);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(pf::scanDouble(text, pos), std::nullopt); // at "x": nothing, pos left
    EXPECT_EQ(pos, 7);
    pos = 8;
    EXPECT_EQ(pf::scanDouble(text, pos), std::nullopt); // white space is not skipped
    pos = 9;
    EXPECT_EQ(pf::scanDouble(text, pos), -7.0);
    // Longer than any short buffer: every digit still counts.
    const QString longNumber = QString(100, u'0') + QStringLiteral("1.25");
    pos = 0;
    EXPECT_EQ(pf::scanDouble(longNumber, pos), 1.25);
    EXPECT_EQ(pos, longNumber.size());
}

TEST(NumberTextTest, integerValuesReadDigitsAndSaturate)
{
    struct Row {
        const char* name;
        const char16_t* text;
        int intValue;
        long integerValue;
    };
    const Row rows[] = {
        {"fraction dropped", u"12.9", 12, 12},
        {"sign and trailing text", u" -7x", -7, -7},
        {"plus sign", u"+42", 42, 42},
        {"exponent is not read", u"1e3", 1, 1},
        {"no number", u"abc", 0, 0},
        {"int max", u"2147483647", INT_MAX, 2147483647L},
        {"int max + 1", u"2147483648", INT_MAX, 2147483648L},
        {"int min", u"-2147483648", INT_MIN, -2147483648L},
        {"int min - 1", u"-2147483649", INT_MIN, -2147483649L},
        {"long max", u"9223372036854775807", INT_MAX, LONG_MAX},
        {"long max + 1", u"9223372036854775808", INT_MAX, LONG_MAX},
        {"long min", u"-9223372036854775808", INT_MIN, LONG_MIN},
        {"far below long min", u"-99999999999999999999999", INT_MIN, LONG_MIN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pf::intValue(row.text), row.intValue);
        EXPECT_EQ(pf::integerValue(row.text), row.integerValue);
    }
}

TEST(NumberTextTest, boolValue)
{
    struct Row {
        const char16_t* text;
        bool expected;
    };
    const Row rows[] = {
        {u"YES", true},    {u"yes", true}, {u"true", true}, {u"T", true},     {u" y", true},
        {u"9", true},      {u"007", true}, {u"-1", true},   {u"+0005", true}, {u"NO", false},
        {u"false", false}, {u"0", false},  {u"000", false}, {u"+0", false},   {u"0.5", false},
        {u"", false},      {u"x", false},  {u"-", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        EXPECT_EQ(pf::boolValue(row.text), row.expected);
    }
}

TEST(NumberTextTest, formattingFollowsPrintf)
{
    struct Row {
        double value;
        const char* general; // "%g"
        const char* fixed2;  // "%.2f"
    };
    const Row rows[] = {
        {0.5, "0.5", "0.50"},
        {1234.5, "1234.5", "1234.50"},
        {100000, "100000", "100000.00"},
        {1e6, "1e+06", "1000000.00"},
        {0.0001, "0.0001", "0.00"},
        {1e-5, "1e-05", "0.00"},
        {123456789, "1.23457e+08", "123456789.00"},
        {0.125, "0.125", "0.12"},
        {-0.001, "-0.001", "-0.00"},
        {std::numeric_limits<double>::infinity(), "inf", "inf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.general);
        EXPECT_EQ(pf::formatGeneral(row.value), QString::fromLatin1(row.general));
        EXPECT_EQ(pf::formatFixed(row.value, 2), QString::fromLatin1(row.fixed2));
    }
    EXPECT_EQ(pf::formatFixed(1.0 / 3), QStringLiteral("0.333333"));
    EXPECT_EQ(pf::formatFixed(2.5, 0), QStringLiteral("2"));
    EXPECT_EQ(pf::formatFixed(0.1, 30), QStringLiteral("0.100000000000000005551115123126"));
    // Absurd precisions write every digit there is, not gigabytes of zeros.
    EXPECT_EQ(pf::formatFixed(DBL_MIN / 4, INT_MAX).size(), 2 + 1074);
    EXPECT_LT(pf::formatGeneral(0.1, INT_MAX).size(), 800);
    EXPECT_EQ(pf::formatGeneral(1.0 / 3, 17), QStringLiteral("0.33333333333333331"));
    const QString huge = pf::formatFixed(DBL_MAX, 2);
    EXPECT_EQ(huge.size(), 309 + 3);
    EXPECT_TRUE(huge.startsWith(QStringLiteral("17976931348623157")));
}

TEST(NumberTextTest, decimalsEndWithoutZerosAndZeroWithoutSign)
{
    const struct {
        double value;
        int decimals;
        const char* shown;
    } rows[] = {
        {double(0.32f), 4, "0.32"},
        {60, 4, "60"},
        {100.5, 4, "100.5"},
        {1200, 0, "1200"},
        {2.0 / 3, 4, "0.6667"},
        {-0.00001, 4, "0"},
        {-12.25, 1, "-12.2"},
        {1e20, 2, "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "nan"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(pf::formatDecimals(row.value, row.decimals), QString::fromLatin1(row.shown));
    }
}

TEST(NumberTextTest, plainNumbersHaveNoExponentAndReadBackExactly)
{
    const struct {
        double value;
        const char* shown;
    } rows[] = {
        {1e-6, "0.000001"},
        {1e6, "1000000"},
        {0.1, "0.1"},
        {-2.5e-7, "-0.00000025"},
        {double(std::numeric_limits<float>::max()), "340282346638528859811704183484516925440"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        const QString shown = pf::formatPlain(row.value);
        EXPECT_EQ(shown, QString::fromLatin1(row.shown));
        EXPECT_EQ(pf::doubleValue(shown), row.value);
    }
    // The least double has its one digit 324 places after the point.
    EXPECT_EQ(pf::formatPlain(5e-324), QStringLiteral("0.") + QString(323, u'0') + u'5');
}

TEST(NumberTextTest, textIgnoresTheUserLocale)
{
    tralm::test::GermanLocale german;
    EXPECT_EQ(pf::formatFixed(0.5, 2), QStringLiteral("0.50"));
    EXPECT_EQ(pf::formatGeneral(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(pf::formatGeneral(1234567.0), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(pf::doubleValue(u"0.5"), 0.5);
    EXPECT_EQ(pf::doubleValue(u"0,5"), 0.0);
}

TEST(NumberTextTest, scanDoubles)
{
    struct Row {
        const char* name;
        const char16_t* text;
        const char16_t* separators;
        qsizetype maxCount;
        QList<double> expected;
    };
    const char16_t* colour = u"(){}, ";
    const Row rows[] = {
        {"point form", u"{1.5, -2, 3e1}", colour, -1, {1.5, -2, 30}},
        {"runs of separators", u"((1,,, 2 ))", colour, -1, {1, 2}},
        {"a token that is no number gives 0", u"a,2", colour, -1, {0, 2}},
        {"stops at maxCount", u"1 2 3", colour, 2, {1, 2}},
        {"maxCount 0", u"1 2 3", colour, 0, {}},
        {"empty", u"", colour, -1, {}},
        {"separators only", u"( , )", colour, -1, {}},
        {"a tab is no separator", u"1\t2 3", colour, -1, {1, 3}},
        {"other separators", u"1;2;;3", u";", -1, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pf::scanDoubles(row.text, row.separators, row.maxCount), row.expected);
    }
}

} // namespace
