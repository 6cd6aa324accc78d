#pragma once

#include <QString>

#include <optional>

// A text whose "%@" placeholders are filled, in order, from typed values separated by the
// user default "subTextSeparator". Answers the filled text only when the text has
// placeholders and the values match them in number (at most 20); otherwise none, and the
// caller keeps its text as it is. A '%' that opens no placeholder stays as typed.
std::optional<QString> KRVFillPlaceholders(const QString& text, const QString& values);
