#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The date texts documents show, in seven styles, computed in the system time zone:
//   0  month/day/yy        "12/5/14"        Gregorian
//   1  day/month/yy        "5/12/14"
//   2  yy/month/day        "14/12/5"
//   3  year年month月day日  "2014年12月5日"
//   4  era year年month月day日   "平成26年12月5日"   Japanese, year in the era
//   5  year/month/day      "26/12/5"
//   6  yymmdd              "261205"
// Other styles have no text. Only the two-digit forms pad.
class KRVDateTranslator {
public:
    static constexpr unsigned long lastStyle = 6;
    // The highest era number that has a name: 令和, from 1 May 2019.
    static constexpr unsigned long lastEra = 236;

    static std::optional<QString> dateStringWithStyle(unsigned long style, const QDateTime& date);
    // That day at 00:00 in the system time zone. Out-of-range fields roll over as a lenient
    // calendar rolls them: month 0 is December of the year before, day 0 the last day of the
    // month before, year 0 the year before year 1.
    static std::optional<QString> dateStringWithStyle(unsigned long style, long year,
                                                      unsigned long month, unsigned long day);
    // The date of that day at 00:00 in the system time zone, rolled over as above.
    static QDateTime dateFromComponents(long year, long month, long day);

    // The name of the era the Japanese calendar numbers so (0 大化 … 235 平成, 236 令和).
    static std::optional<QString> japaneseEraFromInteger(unsigned long era);
    // The last two decimal digits, padded with a zero: 5 → "05", 2014 → "14", 2100 → "00".
    static QString twoDigitFromInteger(unsigned long number);
};
