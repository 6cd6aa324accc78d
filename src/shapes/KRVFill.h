#pragma once

#include "platform/Color.h"

#include <QVariant>

#include <memory>
#include <variant>

class KRVGradient;

// What fills a shape: nothing, a plain colour (a value, so every shape has its own) or a
// gradient (an object that copies of a shape share). Two fills are equal when they are the
// same colour exactly or the same gradient object.
using KRVFill = std::variant<std::monostate, pf::Color, std::shared_ptr<KRVGradient>>;

inline bool KRVFillIsNil(const KRVFill& fill)
{
    if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill))
        return !*gradient;
    return std::holds_alternative<std::monostate>(fill);
}

// The fill as key-value coding carries it: a pf::Color, the gradient as an object value, or
// the invalid QVariant for no fill.
QVariant KRVFillToVariant(const KRVFill& fill);
// The reverse; a value that is neither a colour nor a gradient is no fill.
KRVFill KRVFillFromVariant(const QVariant& value);
