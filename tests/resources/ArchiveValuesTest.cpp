/*
 * Checks how loosely typed archive values are read as int, char, float, double and flag. Each
 * reader takes any variant and returns a number instead of failing, so the tables pin what it
 * makes of nil, text, containers and extreme numbers. The marker for "not found" runs through the
 * tests, since it is a large integer that reads as -1 in the narrower types.
 */
#include "resources/KRVArchiveValues.h"

#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(ArchiveValues, NumbersReadAsThePlatformReadsThem)
{
    struct Row {
        const char* name;
        QVariant value;
        int intValue;
        int charValue;
    };
    // Integers keep their low bits: 300 is 256 + 44, so it reads as 44 in 8 bits, and LLONG_MAX
    // has its low 32 bits all set, which reads as -1. Reals saturate instead, so 1e300 becomes
    // INT_MAX, whose low 8 bits then give -1 as a char. Lists, dictionaries and data count as 1
    // whatever they hold.
    const Row rows[] = {
        {"nil", QVariant(), 0, 0},
        {"int", QVariant(42), 42, 42},
        {"not-found marker", KRVArchiveNotFoundMarker(), -1, -1},
        {"unsigned marker", QVariant(quint64(LLONG_MAX)), -1, -1},
        {"wraps into 8 bits", QVariant(300), 300, 44},
        {"negative char", QVariant(-2), -2, -2},
        {"real truncated", QVariant(-3.9), -3, -3},
        {"huge real saturates", QVariant(1e300), INT_MAX, -1},
        {"NaN", QVariant(std::nan("")), 0, 0},
        {"bool", QVariant(true), 1, 1},
        {"lenient string", QVariant(QStringLiteral("12abc")), 12, 12},
        {"array", QVariant(QVariantList{5, 6}), 1, 1},
        {"dictionary", QVariant(QVariantMap{{"a", 2}}), 1, 1},
        {"data", QVariant(QByteArray("x")), 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVArchiveIntValue(row.value), row.intValue);
        EXPECT_EQ(KRVArchiveCharValue(row.value), row.charValue);
    }
}

TEST(ArchiveValues, RealsKeepTheirWidth)
{
    EXPECT_EQ(KRVArchiveFloatValue(QVariant(0.1f)), 0.1f);
    EXPECT_EQ(KRVArchiveDoubleValue(QVariant(0.1)), 0.1);
    // Widening keeps the float's exact value, which differs from the double 0.1.
    EXPECT_EQ(KRVArchiveDoubleValue(QVariant(0.1f)), double(0.1f));
    EXPECT_EQ(KRVArchiveDoubleValue(QVariant(QStringLiteral("2.5mm"))), 2.5);
    EXPECT_EQ(KRVArchiveDoubleValue(QVariant(QVariantList{})), 1.0);
}

TEST(ArchiveValues, OnlyANumberIsTheNotFoundMarker)
{
    EXPECT_TRUE(KRVArchiveIsNotFound(KRVArchiveNotFoundMarker()));
    // A plain -1 counts as the marker too, matching what the marker reads as in an int. The same
    // number as text does not.
    EXPECT_TRUE(KRVArchiveIsNotFound(QVariant(-1)));
    EXPECT_FALSE(KRVArchiveIsNotFound(QVariant(QStringLiteral("-1"))));
    EXPECT_FALSE(KRVArchiveIsNotFound(QVariant(QVariantList{})));
    EXPECT_FALSE(KRVArchiveIsNotFound(QVariant()));
    // 255 has all 8 bits set and so becomes -1 as a signed char.
    EXPECT_EQ(KRVArchiveCharNumber(255).toInt(), -1);
    EXPECT_EQ(KRVArchiveCharNumber(4).toInt(), 4);
}

// The one reader answers both kinds of form: reals and text read as numbers in the archive
// arrays, while forms of integers only (outline flags and codes) refuse them first. A flag
// reads all 64 bits, so a count that overflows 32 bits is still set.
TEST(ArchiveValues, IntegersAndFlags)
{
    struct Row {
        const char* name;
        QVariant value;
        bool isInteger;
        bool boolValue;
    };
    // A flag is not derived from the truncated integer: 0.5 is set although it truncates to 0. NaN
    // is not set, although it does not compare equal to zero.
    const Row rows[] = {
        {"bool", QVariant(true), true, true},
        {"zero", QVariant(0), true, false},
        {"2^32", QVariant(qint64(1) << 32), true, true},
        {"unsigned marker", QVariant(quint64(LLONG_MAX)), true, true},
        {"real", QVariant(0.5), false, true},
        {"real zero", QVariant(0.0), false, false},
        {"NaN", QVariant(std::nan("")), false, false},
        {"text", QVariant(QStringLiteral("1")), false, true},
        {"nil", QVariant(), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVArchiveIsInteger(row.value), row.isInteger);
        EXPECT_EQ(KRVArchiveBoolValue(row.value), row.boolValue);
    }
}
