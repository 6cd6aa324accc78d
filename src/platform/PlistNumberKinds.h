#pragma once

#include "platform/PropertyListValues.h"

#include <QVariant>

// Number tests on values as the property lists carry them, for the readers of
// archives and preferences.
namespace pf {

// Signed or unsigned integer of any width.
inline bool isPlistInteger(const QVariant& value)
{
    const PlistValueKind kind = plistValueKind(value);
    return kind == PlistValueKind::SignedInteger || kind == PlistValueKind::UnsignedInteger;
}

// Float or double.
inline bool isPlistReal(const QVariant& value)
{
    const PlistValueKind kind = plistValueKind(value);
    return kind == PlistValueKind::Float || kind == PlistValueKind::Double;
}

// An integer, a real or a boolean: what reads as a number.
inline bool isPlistNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool || isPlistInteger(value) || isPlistReal(value);
}

} // namespace pf
