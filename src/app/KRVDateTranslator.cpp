#include "app/KRVDateTranslator.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

namespace {

// Indexed by the era number of the Japanese calendar.
constexpr const char* japaneseEraNames[] = {
    "大化", "白雉",     "朱鳥",     "大宝",     "慶雲",     "和銅",     "霊亀", "養老", "神亀",
    "天平", "天平感宝", "天平勝宝", "天平宝字", "天平神護", "神護景雲", "宝亀", "天応", "延暦",
    "大同", "弘仁",     "天長",     "承和",     "嘉祥",     "仁寿",     "斉衡", "天安", "貞観",
    "元慶", "仁和",     "寛平",     "昌泰",     "延喜",     "延長",     "承平", "天慶", "天暦",
    "天徳", "応和",     "康保",     "安和",     "天禄",     "天延",     "貞元", "天元", "永観",
    "寛和", "永延",     "永祚",     "正暦",     "長徳",     "長保",     "寛弘", "長和", "寛仁",
    "治安", "万寿",     "長元",     "長暦",     "長久",     "寛徳",     "永承", "天喜", "康平",
    "治暦", "延久",     "承保",     "承暦",     "永保",     "応徳",     "寛治", "嘉保", "永長",
    "承徳", "康和",     "長治",     "嘉承",     "天仁",     "天永",     "永久", "元永", "保安",
    "天治", "大治",     "天承",     "長承",     "保延",     "永治",     "康治", "天養", "久安",
    "仁平", "久寿",     "保元",     "平治",     "永暦",     "応保",     "長寛", "永万", "仁安",
    "嘉応", "承安",     "安元",     "治承",     "養和",     "寿永",     "元暦", "文治", "建久",
    "正治", "建仁",     "元久",     "建永",     "承元",     "建暦",     "建保", "承久", "貞応",
    "元仁", "嘉禄",     "安貞",     "寛喜",     "貞永",     "天福",     "文暦", "嘉禎", "暦仁",
    "延応", "仁治",     "寛元",     "宝治",     "建長",     "康元",     "正嘉", "正元", "文応",
    "弘長", "文永",     "建治",     "弘安",     "正応",     "永仁",     "正安", "乾元", "嘉元",
    "徳治", "延慶",     "応長",     "正和",     "文保",     "元応",     "元亨", "正中", "嘉暦",
    "元徳", "正慶",     "建武",     "暦応",     "康永",     "貞和",     "観応", "文和", "延文",
    "康安", "貞治",     "応安",     "永和",     "康暦",     "永徳",     "至徳", "嘉慶", "康応",
    "明徳", "正長",     "永享",     "嘉吉",     "文安",     "享徳",     "康正", "長禄", "寛正",
    "文正", "応仁",     "文明",     "長享",     "延徳",     "明応",     "文亀", "永正", "大永",
    "享禄", "天文",     "弘治",     "永禄",     "元亀",     "天正",     "文禄", "慶長", "元和",
    "寛永", "正保",     "慶安",     "承応",     "明暦",     "万治",     "寛文", "延宝", "天和",
    "貞享", "元禄",     "宝永",     "正徳",     "享保",     "元文",     "寛保", "延享", "寛延",
    "宝暦", "明和",     "安永",     "天明",     "寛政",     "享和",     "文化", "文政", "天保",
    "弘化", "嘉永",     "安政",     "万延",     "文久",     "元治",     "慶応", "明治", "大正",
    "昭和", "平成",     "令和",
};
static_assert(std::size(japaneseEraNames) == KRVDateTranslator::lastEra + 1);

struct CalendarFields {
    long era = 0;
    long year = 0;
    long month = 0;
    long day = 0;
};

std::unique_ptr<icu::Calendar> makeCalendar(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::Locale(locale), status));
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

// A fresh calendar of the kind for each call: ICU calendars keep state and are not safe to
// share, and a clone of the kept prototype costs little. Both follow the system time zone.
std::unique_ptr<icu::Calendar> dateCalendar(bool japanese)
{
    static const std::unique_ptr<icu::Calendar> gregorian =
        makeCalendar("en_US@calendar=gregorian");
    static const std::unique_ptr<icu::Calendar> japaneseCalendar =
        makeCalendar("ja_JP@calendar=japanese");
    const icu::Calendar* prototype = japanese ? japaneseCalendar.get() : gregorian.get();
    return std::unique_ptr<icu::Calendar>(prototype ? prototype->clone() : nullptr);
}

std::optional<CalendarFields> fieldsOfDate(const QDateTime& date, bool japanese)
{
    std::unique_ptr<icu::Calendar> calendar = dateCalendar(japanese);
    if (!calendar || !date.isValid())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(UDate(date.toMSecsSinceEpoch()), status);
    CalendarFields fields;
    fields.era = calendar->get(UCAL_ERA, status);
    fields.year = calendar->get(UCAL_YEAR, status);
    fields.month = calendar->get(UCAL_MONTH, status) + 1;
    fields.day = calendar->get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fields;
}

// Keeps month and day arithmetic inside the calendar's 32-bit fields.
int32_t calendarField(long value)
{
    constexpr long bound = std::numeric_limits<int32_t>::max() / 2;
    return int32_t(std::clamp<long>(value, -bound, bound));
}

unsigned long unsignedField(long value)
{
    return value < 0 ? 0 : (unsigned long)value;
}

} // namespace

std::optional<QString> KRVDateTranslator::dateStringWithStyle(unsigned long style,
                                                              const QDateTime& date)
{
    if (style > lastStyle)
        return std::nullopt;
    const std::optional<CalendarFields> f = fieldsOfDate(date, style > 3);
    if (!f)
        return std::nullopt;
    const QString shortYear = twoDigitFromInteger(unsignedField(f->year));
    switch (style) {
    case 0:
        return QStringLiteral("%1/%2/%3").arg(f->month).arg(f->day).arg(shortYear);
    case 1:
        return QStringLiteral("%1/%2/%3").arg(f->day).arg(f->month).arg(shortYear);
    case 2:
        return QStringLiteral("%1/%2/%3").arg(shortYear).arg(f->month).arg(f->day);
    case 3:
        return QStringLiteral("%1年%2月%3日").arg(f->year).arg(f->month).arg(f->day);
    case 4: {
        // Without the era's name the text would read as a date of another era.
        const std::optional<QString> era =
            f->era < 0 ? std::nullopt : japaneseEraFromInteger(unsignedField(f->era));
        if (!era)
            return std::nullopt;
        return QStringLiteral("%1%2年%3月%4日").arg(*era).arg(f->year).arg(f->month).arg(f->day);
    }
    case 5:
        return QStringLiteral("%1/%2/%3").arg(f->year).arg(f->month).arg(f->day);
    default:
        return shortYear + twoDigitFromInteger(unsignedField(f->month)) +
               twoDigitFromInteger(unsignedField(f->day));
    }
}

std::optional<QString> KRVDateTranslator::dateStringWithStyle(unsigned long style, long year,
                                                              unsigned long month,
                                                              unsigned long day)
{
    if (style > lastStyle)
        return std::nullopt;
    const auto asLong = [](unsigned long value) {
        return long(std::min<unsigned long>(value, std::numeric_limits<long>::max()));
    };
    return dateStringWithStyle(style, dateFromComponents(year, asLong(month), asLong(day)));
}

QDateTime KRVDateTranslator::dateFromComponents(long year, long month, long day)
{
    std::unique_ptr<icu::Calendar> calendar = dateCalendar(false);
    if (!calendar)
        return {};
    calendar->clear();
    calendar->setLenient(true);
    calendar->set(calendarField(year), calendarField(month - 1), calendarField(day));
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar->getTime(status);
    if (U_FAILURE(status))
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(time));
}

std::optional<QString> KRVDateTranslator::japaneseEraFromInteger(unsigned long era)
{
    if (era > lastEra)
        return std::nullopt;
    return QString::fromUtf8(japaneseEraNames[era]);
}

QString KRVDateTranslator::twoDigitFromInteger(unsigned long number)
{
    return QString::number(number % 100).rightJustified(2, u'0');
}
