#pragma once

#include "geometry/KRVPoint.h"

#include <QString>
#include <QStringView>

#include <optional>

// Lengths with units, read into points (one SVG user unit is one point) and written back.
// Keeps no state.
//
// Unit names: "em", "ex", "px", "in", "cm", "mm", "pt", "pc" and "%"; the empty text is no
// unit (user units). Names are matched as written: "12PX" has no unit.
class SVGParse_value {
public:
    // Millimetres per point.
    static constexpr double millimetresPerPoint = 0.35277777777778;

    // 0 when the text holds no letter and no "%"; otherwise the count of characters from the
    // first letter or "%" to the end (12px gives 2, 1.5e-3mm gives 5).
    long unitLength(QStringView text) const;
    // The unit the text ends with; the empty text when it has none (texts of two characters
    // or fewer never have one, so 5% is the number 5).
    QString svgUnitFromString(QStringView text) const;
    // The length in points. "em", "ex" and "%" count as plain numbers (no font size or
    // reference length enters). A text without a number, or with one refused as outside
    // input (NaN, infinite, beyond SVGLargestValue), reads as 0.
    double svgValueFromString(QStringView text) const;
    // The value written with the unit in the C locale ("%g"): points for "in", "cm", "mm",
    // "pt" and "pc", millimetres written as points for "px" (the paper size), a ratio for
    // "%". Nothing for an unknown unit.
    std::optional<QString> svgStringFromValue(double value, QStringView unit) const;
    // Every number of the rect times the unit's size in millimetres ("%" 0.01, unknown and
    // empty units 1).
    NSRect svgRectFromRect(NSRect rect, QStringView unit) const;
    // Millimetres per point for every unit: section millimetres are always points × this.
    double svgRatioForUnitString(QStringView unit) const;
};
