#include "geometry/KRVStringHelpers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct NumberTextRow {
    const char* text;
    bool real;
    bool unsignedInteger;
};

TEST(NumberTextChecks, RealNumbersInEveryUsualNotationAndUnsignedIntegers)
{
    const NumberTextRow rows[] = {
        {"-1.5", true, false},   {"1,000.25", true, false}, {"7", true, true},
        {"1,0,0", true, false},  {"0123", true, true},      {"+1", true, false},
        {".5", true, false},     {"5.", true, false},       {"1e3", true, false},
        {"1E3", true, false},    {"2e0", true, false},      {"1e-5", true, false},
        {"-1e1", true, false},   {"2.5E+3", true, false},   {" 40 ", true, false},
        {"1e400", true, false},  {"-", false, false},       {"-.", false, false},
        {".", false, false},     {"1.2.3", false, false},   {"12a", false, false},
        {"1 000", false, false}, {"1e", false, false},      {"e1", false, false},
        {"1e1.5", false, false}, {",5", false, false},      {"inf", false, false},
        {"nan", false, false},   {"0x10", false, false},    {"--1", false, false},
        {"", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(KRVStringIsRealNumber(text), row.real);
        EXPECT_EQ(KRVStringIsUnsignedInteger(text), row.unsignedInteger);
    }
    // Digits of other scripts are no digits here.
    EXPECT_FALSE(KRVStringIsUnsignedInteger(QStringLiteral("\u0663")));
    EXPECT_FALSE(KRVStringIsRealNumber(QStringLiteral("\uff11")));
}

TEST(NumberTextChecks, ARealNumbersValueIsFiniteOrNone)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"1e1", 10},
        {"-1e1", -10},
        {"1E3", 1000},
        {"1e-5", 1e-5},
        {".5", 0.5},
        {"+2", 2},
        {"1,000.25", 1000.25},
        {"0.1", 0.1},
        {"1e-400", 0},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(KRVRealNumberOfString(QString::fromUtf8(row.text)), row.value);
    }
}

TEST(StringWithFormatAndArray, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(KRVStringWithFormatAndArray(QStringLiteral("%@ x %@ mm"), {"3", "4"}),
              QStringLiteral("3 x 4 mm"));
    EXPECT_EQ(KRVStringWithFormatAndArray(QStringLiteral("100%% of %@"), {"it"}),
              QStringLiteral("100% of it"));
}

TEST(StringWithFormatAndArray, NothingForNoArgumentsOrMoreThanTwenty)
{
    EXPECT_EQ(KRVStringWithFormatAndArray(QStringLiteral("%@"), {}), std::nullopt);
    QStringList twenty, twentyOne;
    for (int i = 0; i < 20; ++i)
        twenty << QString::number(i);
    twentyOne = twenty;
    twentyOne << QStringLiteral("20");
    EXPECT_TRUE(KRVStringWithFormatAndArray(QStringLiteral("%@"), twenty).has_value());
    EXPECT_EQ(KRVStringWithFormatAndArray(QStringLiteral("%@"), twentyOne), std::nullopt);
}

TEST(StringWithFormatAndArray, TypedTextNeverActsAsAFormatDirective)
{
    // The format is text a user typed: other directives stay as they are, and placeholders
    // beyond the arguments stay empty instead of reading arguments that do not exist.
    EXPECT_EQ(KRVStringWithFormatAndArray(QStringLiteral("%s %d %n %@ %x"), {"a"}),
              QStringLiteral("%s %d %n a %x"));
    EXPECT_EQ(KRVStringWithFormatAndArray(QStringLiteral("%@-%@-%@"), {"a"}),
              QStringLiteral("a--"));
    EXPECT_EQ(KRVStringWithFormatAndArray(QStringLiteral("ends in %"), {"a"}),
              QStringLiteral("ends in %"));
    // Arguments are inserted as they are, never formatted again.
    EXPECT_EQ(KRVStringWithFormatAndArray(QStringLiteral("%@ %@"), {"%@", "b"}),
              QStringLiteral("%@ b"));
}

TEST(ArrayContainsString, OnlyStringElementsCount)
{
    const QVariantList list{42, QStringLiteral("mm"), QVariant()};
    EXPECT_TRUE(KRVArrayContainsString(QStringLiteral("mm"), list));
    EXPECT_FALSE(KRVArrayContainsString(QStringLiteral("42"), list));
    EXPECT_FALSE(KRVArrayContainsString(QStringLiteral("MM"), list));
}

TEST(DescriptionOfColor, ChannelsTimes255OrNoColour)
{
    EXPECT_EQ(KRVDescriptionOfColor(pf::Color(1, 0.5, 0, 1)),
              QStringLiteral("red:255 green:128 blue:  0\n"));
    EXPECT_EQ(KRVDescriptionOfColor(std::nullopt), QStringLiteral("no color !!!!"));
}

} // namespace
