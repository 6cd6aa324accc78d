#include "geometry/KRVValueBoxing.h"

#include "geometry/KRVTolerances.h"

namespace {

template <class T> bool holds(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<T>();
}

template <class T> T unboxed(const QVariant& value)
{
    return holds<T>(value) ? *static_cast<const T*>(value.constData()) : T{};
}

double numberAt(const QVariantList& numbers, qsizetype i)
{
    return i < numbers.size() ? numbers[i].toDouble() : 0.0;
}

} // namespace

KRVPoint KRVPointValue(const QVariant& value)
{
    return unboxed<KRVPoint>(value);
}
KRVSize KRVSizeValue(const QVariant& value)
{
    return unboxed<KRVSize>(value);
}
KRVRect KRVRectValue(const QVariant& value)
{
    return unboxed<KRVRect>(value);
}
KRVArrange KRVArrangeValue(const QVariant& value)
{
    return unboxed<KRVArrange>(value);
}
KRVFourPoints KRVFourPointsValue(const QVariant& value)
{
    return unboxed<KRVFourPoints>(value);
}

QByteArray KRVTypeTagOfValue(const QVariant& value)
{
    if (holds<KRVPoint>(value))
        return QByteArrayLiteral("{_KRVPoint=ddd}");
    if (holds<KRVSize>(value))
        return QByteArrayLiteral("{_KRVSize=dd}");
    if (holds<KRVRect>(value))
        return QByteArrayLiteral("{_KRVRect={_KRVPoint=ddd}{_KRVSize=dd}}");
    if (holds<KRVArrange>(value))
        return QByteArrayLiteral("{_KRVArrange=ii}");
    if (holds<KRVFourPoints>(value))
        return QByteArrayLiteral("[4{_KRVPoint=ddd}]");
    return {};
}

bool KRVIsEqualToValue(const QVariant& receiver, const QVariant& other)
{
    if (receiver.metaType() != other.metaType())
        return false;
    if (holds<KRVPoint>(other))
        return KRVEqualPoints(KRVPointValue(receiver), KRVPointValue(other));
    if (holds<KRVArrange>(other))
        return KRVEqualArranges(KRVArrangeValue(receiver), KRVArrangeValue(other));
    return false;
}

long KRVIndexOfValue(const QVariantList& list, const QVariant& value)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (KRVIsEqualToValue(list[i], value))
            return static_cast<long>(i);
    }
    return KRVNotFound;
}

KRVPoint KRVPointValue(const QVariantList& numbers)
{
    return {numberAt(numbers, 0), numberAt(numbers, 1), 0};
}

KRVRect KRVRectValue(const QVariantList& numbers)
{
    return {{numberAt(numbers, 0), numberAt(numbers, 1), 0},
            {numberAt(numbers, 2), numberAt(numbers, 3)}};
}
