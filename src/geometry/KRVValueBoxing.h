#pragma once

#include "geometry/KRVPoint.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantList>

// Boxing the value records into QVariant for lists, maps, undo and archives. A box holds all
// fields (z included) and unboxes unchanged. Archives record each box with its type tag:
//   KRVPoint "{_KRVPoint=ddd}", KRVSize "{_KRVSize=dd}",
//   KRVRect "{_KRVRect={_KRVPoint=ddd}{_KRVSize=dd}}", KRVArrange "{_KRVArrange=ii}",
//   KRVFourPoints "[4{_KRVPoint=ddd}]".

inline QVariant KRVValueWithPoint(KRVPoint p)
{
    return QVariant::fromValue(p);
}
inline QVariant KRVValueWithSize(KRVSize s)
{
    return QVariant::fromValue(s);
}
inline QVariant KRVValueWithRect(KRVRect r)
{
    return QVariant::fromValue(r);
}
inline QVariant KRVValueWithArrange(KRVArrange a)
{
    return QVariant::fromValue(a);
}
inline QVariant KRVValueWithFourPoints(const KRVFourPoints& points)
{
    return QVariant::fromValue(points);
}

// Unboxing a value of another kind gives the zero record.
KRVPoint KRVPointValue(const QVariant& value);
KRVSize KRVSizeValue(const QVariant& value);
KRVRect KRVRectValue(const QVariant& value);
KRVArrange KRVArrangeValue(const QVariant& value);
KRVFourPoints KRVFourPointsValue(const QVariant& value);

// The archive tag of a boxed record; empty for any other value.
QByteArray KRVTypeTagOfValue(const QVariant& value);

// Equality of boxes as the other box's kind decides it: points by KRVEqualPoints, arranges by
// KRVEqualArranges; any other kind (sizes and rects too), or a receiver of another kind than
// the other, is unequal.
bool KRVIsEqualToValue(const QVariant& receiver, const QVariant& other);
// First index whose element is equal to value by KRVIsEqualToValue; KRVNotFound when none.
long KRVIndexOfValue(const QVariantList& list, const QVariant& value);

// Records read from a list of numbers: a point from elements 0 and 1 (z 0), a rect from
// elements 0 to 3 (origin z 0). Missing elements read as 0.
KRVPoint KRVPointValue(const QVariantList& numbers);
KRVRect KRVRectValue(const QVariantList& numbers);
