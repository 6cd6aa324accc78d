/*
 * Searches lists of variants for points and numbers, and colour lists for a colour. The next,
 * before and remove functions start from KRVIndexOfPoint, so they act on the first equal point.
 * The number searches rely on QVariant's conversions, so an element that cannot be converted reads
 * as 0 and matches a search for 0.
 */
#include "geometry/KRVArrayHelpers.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// The exact type match is what lets KRVIndexOfPoint read constData() as a KRVPoint.
bool isBoxedPoint(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<KRVPoint>();
}

bool isFloatingNumber(const QVariant& value)
{
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// The element as a 32-bit integer: fractions truncated, wider integers cut to their low 32
// bits; nothing for a floating value outside the 32-bit range (or NaN).
std::optional<std::int32_t> int32Value(const QVariant& value)
{
    if (isFloatingNumber(value)) {
        const double v = std::trunc(value.toDouble());
        // The negated test also catches NaN, which fails both comparisons; casting it or a value
        // out of range would be undefined.
        if (!(v >= INT32_MIN && v <= INT32_MAX))
            return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    // 4294967301, which is 2^32 + 5, becomes 5.
    return static_cast<std::int32_t>(value.toLongLong());
}

} // namespace

long KRVIndexOfColor(const QList<pf::Color>& list, const pf::Color& color)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (color.isEqualToColor(list[i]))
            return long(i);
    }
    return KRVNotFound;
}

long KRVIndexOfPoint(const QVariantList& list, KRVPoint p)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariant& element = list[i];
        if (isBoxedPoint(element) &&
            KRVEqualPoints(*static_cast<const KRVPoint*>(element.constData()), p))
            return static_cast<long>(i);
    }
    return KRVNotFound;
}

QVariant KRVNextPoint(const QVariantList& list, KRVPoint p)
{
    const long i = KRVIndexOfPoint(list, p);
    if (i == KRVNotFound)
        return {};
    // In a list of one point, that point is its own successor.
    return i + 1 == list.size() ? list.front() : list[i + 1];
}

QVariant KRVBeforePoint(const QVariantList& list, KRVPoint p)
{
    const long i = KRVIndexOfPoint(list, p);
    if (i == KRVNotFound)
        return {};
    return i == 0 ? list.back() : list[i - 1];
}

void KRVRemovePoint(QVariantList& list, KRVPoint p)
{
    const long i = KRVIndexOfPoint(list, p);
    if (i != KRVNotFound)
        list.removeAt(i);
}

bool KRVContainsNumberWithDouble(const QVariantList& list, double x)
{
    return std::any_of(list.begin(), list.end(), [x](const QVariant& element) {
        const double v = element.toDouble();
        // The margin scales with the element, so an element of 0 matches only an x of 0.
        return std::abs(v - x) <= std::abs(v) * KRVDoubleEpsilon;
    });
}

bool KRVContainsNumberWithFloat(const QVariantList& list, float x)
{
    return std::any_of(list.begin(), list.end(), [x](const QVariant& element) {
        const float v = static_cast<float>(element.toDouble());
        return std::abs(v - x) <= std::abs(x) * KRVFloatEpsilon;
    });
}

bool KRVContainsNumberWithInt(const QVariantList& list, int x)
{
    // An element without a 32-bit value gives nullopt, which equals no int.
    return std::any_of(list.begin(), list.end(),
                       [x](const QVariant& element) { return int32Value(element) == x; });
}
