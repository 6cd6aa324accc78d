#pragma once

#include "exchange/sxf/lib/P21Syntax.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

// How the Part 21 reader turns the file's numbers into those of the records.
namespace sxf::p21 {

inline constexpr double degreesPerRadian = 180 / std::numbers::pi;

// Numbers come out as the SFC form would give them, so that a record read from
// either form of the same drawing is the same.
inline double asWritten(double value, void (*append)(std::string&, double))
{
    std::string text;
    append(text, value);
    double out = value;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

inline double asLength(double value)
{
    return asWritten(value, sfc::appendLength);
}

inline double asReal(double value)
{
    return asWritten(value, sfc::appendReal);
}

// Angles are stored in radians to 15 digits, which holds degrees to about
// 1e-12: they come back rounded to 1e-9 degrees.
inline double roundDegrees(double value)
{
    return asReal(std::round(value * 1e9) / 1e9);
}

inline double degrees(double radians)
{
    return roundDegrees(radians * degreesPerRadian);
}

// Degrees of a direction, 0 to 360.
inline double angleOf(double x, double y)
{
    double a = roundDegrees(std::atan2(y, x) * degreesPerRadian);
    if (a < 0)
        a += 360;
    return a == 360 ? 0 : a;
}

// A string value of text, which must outlive it.
inline Value textValue(std::string_view text)
{
    Value value;
    value.type = Value::Type::String;
    value.text = text;
    return value;
}

} // namespace sxf::p21
