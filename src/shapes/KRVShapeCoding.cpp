#include "shapes/KRVShape.h"

// Replaced by the keyed coding of the base shape when it is integrated.
QStringList KRVShape::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("KRVShape"), QStringLiteral("NSObject")};
}

void KRVShape::encodeWithCoder(pf::KeyedArchiver&) const {}

void KRVShape::initWithCoder(pf::KeyedUnarchiver&) {}
