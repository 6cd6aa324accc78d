/*
 * Checks the text KRVDateTranslator makes of a date in styles 0 to 6, given either a QDateTime or
 * separate year, month and day numbers, and its helpers for two-digit years and era names. Which
 * day a QDateTime falls on depends on the system time zone, so the zone is fixed during static
 * initialization, before a test can run. An unknown style, an era index past the table or an
 * invalid date must give a result that tests false.
 */
#include "app/KRVDateTranslator.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <climits>
#include <ctime>

namespace {

// Dates are read in the system time zone. Pinned for this whole test program before its main
// runs, so that the calendars and Qt see the same zone whatever machine runs the tests.
const bool timeZonePinned = [] {
    qputenv("TZ", "Asia/Tokyo");
    // Makes the C library read TZ again, in case it has already taken up the machine's own zone.
    tzset();
    return true;
}();

QDateTime noonOf(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

TEST(DateTranslator, TheSevenStylesOfOneDay)
{
    ASSERT_TRUE(timeZonePinned);
    // Indexed by the style number. Styles 4 to 6 count the year within the era: Heisei began in
    // 1989, so 2014 is 2014 - 1989 + 1 = 26.
    const char* const expected[] = {"12/5/14",         "5/12/14", "14/12/5", "2014年12月5日",
                                    "平成26年12月5日", "26/12/5", "261205"};
    for (unsigned long style = 0; style <= 6; ++style) {
        SCOPED_TRACE(style);
        EXPECT_EQ(KRVDateTranslator::dateStringWithStyle(style, noonOf(2014, 12, 5)),
                  QString::fromUtf8(expected[style]));
        EXPECT_EQ(KRVDateTranslator::dateStringWithStyle(style, 2014, 12, 5),
                  QString::fromUtf8(expected[style]));
    }
    EXPECT_FALSE(KRVDateTranslator::dateStringWithStyle(7, noonOf(2014, 12, 5)));
    EXPECT_FALSE(KRVDateTranslator::dateStringWithStyle(7, 2014, 12, 5));
}

TEST(DateTranslator, ErasChangeOnTheirFirstDay)
{
    struct Row {
        const char* name;
        QDate date;
        unsigned long style;
        const char* text;
    };
    // Era years follow the calendar year, not the anniversary of the first day: Showa began in
    // December 1926, yet 1 January 1989 is already 1989 - 1926 + 1 = 64. Styles 5 and 6 leave out
    // the era's name, so one day takes the text from "640107" to "010108".
    const Row rows[] = {
        {"last day of Showa", {1989, 1, 7}, 6, "640107"},
        {"first of January 1989 is still Showa", {1989, 1, 1}, 6, "640101"},
        {"first day of Heisei", {1989, 1, 8}, 6, "010108"},
        {"last day of Heisei", {2019, 4, 30}, 4, "平成31年4月30日"},
        {"first day of Reiwa", {2019, 5, 1}, 4, "令和1年5月1日"},
        {"first day of Reiwa, two digits", {2019, 5, 1}, 6, "010501"},
        {"first day of Reiwa, numbers", {2019, 5, 1}, 5, "1/5/1"},
        {"Meiji", {1900, 3, 4}, 4, "明治33年3月4日"},
        {"Genroku, deep in the table", {1700, 6, 1}, 4, "元禄13年6月1日"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Given a valid date and a null time, QDateTime takes the start of the day, so each change
        // of era is tried at its first moment.
        EXPECT_EQ(KRVDateTranslator::dateStringWithStyle(row.style, QDateTime(row.date, QTime())),
                  QString::fromUtf8(row.text));
    }
}

TEST(DateTranslator, DayBoundaryIsTheSystemTimeZones)
{
    // 15:30 UTC on 4 May is already 5 May in Tokyo.
    const QDateTime utc(QDate(2014, 5, 4), QTime(15, 30), Qt::UTC);
    // Tokyo is nine hours ahead, which makes this 00:30 on the 5th; taking the UTC date would give
    // the 4th.
    EXPECT_EQ(KRVDateTranslator::dateStringWithStyle(3, utc), QString::fromUtf8("2014年5月5日"));
}

TEST(DateTranslator, OutOfRangeFieldsRollOver)
{
    struct Row {
        const char* name;
        long year;
        unsigned long month, day;
        const char* text;
    };
    // In the last row year 0 is 1 BC, month 0 steps back to December of 2 BC and day 0 to 30
    // November. The text gives that year as a plain 2, with nothing to mark it as before year 1.
    const Row rows[] = {
        {"month 13 is January of the next year", 2014, 13, 1, "2015年1月1日"},
        {"day 0 is the last day of the month before", 2014, 3, 0, "2014年2月28日"},
        {"month 0 is December of the year before", 2014, 0, 5, "2013年12月5日"},
        {"day 32 runs into the next month", 2014, 1, 32, "2014年2月1日"},
        {"all zero: the day before 1 December, two years before year 1", 0, 0, 0, "2年11月30日"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVDateTranslator::dateStringWithStyle(3, row.year, row.month, row.day),
                  QString::fromUtf8(row.text));
    }
    // Huge fields give some date or none, never a crash.
    (void)KRVDateTranslator::dateStringWithStyle(4, LONG_MAX, ULONG_MAX, ULONG_MAX);
    (void)KRVDateTranslator::dateStringWithStyle(6, LONG_MIN, 0, 0);
}

TEST(DateTranslator, TwoDigitYears)
{
    struct Row {
        unsigned long number;
        const char* text;
    };
    // The last two digits count, whatever the size of the number. The ULONG_MAX row expects a
    // 64-bit unsigned long, whose largest value, 18446744073709551615, ends in 15.
    const Row rows[] = {{0, "00"},   {5, "05"},    {9, "09"},    {10, "10"},   {99, "99"},
                        {100, "00"}, {2005, "05"}, {2014, "14"}, {2100, "00"}, {ULONG_MAX, "15"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(KRVDateTranslator::twoDigitFromInteger(row.number), QLatin1String(row.text));
    }
    // Only the year is padded in style 0, and 2000 and 2100 read the same.
    EXPECT_EQ(KRVDateTranslator::dateStringWithStyle(0, 2000, 1, 2), QStringLiteral("1/2/00"));
    EXPECT_EQ(KRVDateTranslator::dateStringWithStyle(0, 2100, 1, 2), QStringLiteral("1/2/00"));
}

TEST(DateTranslator, EraTableRunsFromTaikaToReiwa)
{
    EXPECT_EQ(KRVDateTranslator::japaneseEraFromInteger(0), QString::fromUtf8("大化"));
    EXPECT_EQ(KRVDateTranslator::japaneseEraFromInteger(232), QString::fromUtf8("明治"));
    EXPECT_EQ(KRVDateTranslator::japaneseEraFromInteger(235), QString::fromUtf8("平成"));
    EXPECT_EQ(KRVDateTranslator::japaneseEraFromInteger(236), QString::fromUtf8("令和"));
    // 236 is the last index, so an era added to the table moves this bound. ULONG_MAX would turn
    // into -1 if the index were made signed before the range check.
    EXPECT_FALSE(KRVDateTranslator::japaneseEraFromInteger(237));
    EXPECT_FALSE(KRVDateTranslator::japaneseEraFromInteger(ULONG_MAX));
}

TEST(DateTranslator, NoDateHasNoText)
{
    // A default QDateTime is invalid; style 0 is a known one, so the date alone is the reason for
    // no text.
    EXPECT_FALSE(KRVDateTranslator::dateStringWithStyle(0, QDateTime()));
}

} // namespace
