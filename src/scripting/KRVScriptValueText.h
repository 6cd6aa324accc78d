#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QString>

#include <optional>

// Script values as the command-line client writes and prints them: the OpenStep
// property-list syntax of the shape text form (texts, ( lists ), { records; } keyed by
// four-character codes or property names, <hex> data), plus, as a whole value,
//     rgb(r, g, b)             an RGB colour, components 0 to 65535 ('cRGB');
//                              rgb(r, g, b, a) the list of four numbers of an RGBA colour
//     date(2001-01-01 00:00:00) a date, no time zone ('ldt '); date(N) N seconds from 1904
//     code(asRk)               an enumeration, four characters
//     ref(documents[1]/name)   an object specifier (see KRVScriptSpecifier::fromPath)
// each also as an item of a list or a value of a record: (ref(documents[1]/name), code(asRk),
// 3), {color = rgb(65535, 0, 0); kind = code(hKln);}.
// Numbers are texts, as in the shape text form; the program reads them as numbers where a
// number belongs.
class KRVScriptValueText {
public:
    // None, with the reason in `error`, for text that is no value.
    static std::optional<KRVScriptDescriptor> parse(const QString& text, QString& error);
    // The value in the same syntax; the null descriptor prints as "null".
    static QString format(const KRVScriptDescriptor& descriptor);
};
