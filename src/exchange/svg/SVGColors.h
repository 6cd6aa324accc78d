#pragma once

#include "platform/Color.h"

#include <QString>
#include <QStringView>

#include <optional>

// Colour texts of SVG files, read and written.

// What a colour text says: a colour, "none", or nothing usable. Callers take an invalid
// text as if the property were not given, as SVG prescribes.
struct SVGColorReading {
    enum class Kind { Invalid, None, Color };

    Kind kind = Kind::Invalid;
    pf::Color color; // the clear colour unless kind is Color

    static SVGColorReading invalid() { return {}; }
    static SVGColorReading none() { return {Kind::None, {}}; }
    static SVGColorReading of(const pf::Color& color) { return {Kind::Color, color}; }
    bool isValid() const { return kind != Kind::Invalid; }
    bool isColor() const { return kind == Kind::Color; }
    bool isNone() const { return kind == Kind::None; }
    friend bool operator==(const SVGColorReading&, const SVGColorReading&) = default;
};

// Any colour text, white space around it ignored: "none" in any case, the "#" forms, rgb()
// and rgba(), or a colour keyword. Paint-server references (url(…)) and "currentColor" are no
// colours here: callers resolve them before.
SVGColorReading colorInSVGFromString(QStringView text);
// "#rgb" or "#rgba": each digit d gives d × 17 / 255.
SVGColorReading colorInSVGFromThreeDigit(QStringView text);
// "#rrggbb" or "#rrggbbaa".
SVGColorReading colorInSVGFromSixDigit(QStringView text);
// rgb(…) and rgba(…): numbers out of 255, or percentages; the fourth part is the alpha, a
// fraction or a percentage. Missing colour parts are 0, parts beyond the fourth are ignored,
// and every part is clamped to 0…1.
SVGColorReading colorInSVGFromPercentage(QStringView text);
// One of the 147 SVG colour keywords with its SVG value, in any case.
SVGColorReading colorInSVGFromName(QStringView text);
// The value of one hexadecimal digit; nothing for any other character.
std::optional<int> integerFromDigit(QChar digit);

// "#rrggbb" in lower case, each channel × 255 cut towards zero (0.5 gives 7f).
QString svgString(const pf::Color& color);
// The alpha with two decimals in the C locale: 0.5 gives "0.50".
QString svgOpacityString(const pf::Color& color);
