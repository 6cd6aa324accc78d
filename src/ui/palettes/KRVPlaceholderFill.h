#pragma once

#include <QString>

#include <optional>

// The text with its "%@" placeholders filled, in order, by the parts of the typed values
// (split at the user default "subTextSeparator"); every other '%' is kept as typed. None
// when the text has no placeholder, when the parts and the placeholders differ in number,
// or when there are more parts than a fill takes (20): the caller then keeps its text.
std::optional<QString> KRVFillPlaceholders(const QString& text, const QString& typedValues);
