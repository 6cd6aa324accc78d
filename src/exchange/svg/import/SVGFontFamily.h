#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The families of a CSS font-family list, in order: split at commas outside quotes, quotes
// taken off, runs of blanks in an unquoted name made one. Empty names are left out.
QStringList svgFontFamilies(QStringView list);
// The font a letter takes from a font-family list: the first family fontconfig draws with a
// face of its own (pf::isFontFamilyMatched), else the first family; the list as it is, blanks
// trimmed, when it names none.
QString svgFontFamily(QStringView list);
