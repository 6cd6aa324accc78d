/*
 * Converts between lengths written with units and plain numbers, by factors chosen from the unit's
 * name. Reading splits off the unit with svgUnitFromString and looks it up in unitFactors, while
 * writing and rect scaling carry factors of their own, so a change to a unit has to be made in
 * each place.
 */
#include "exchange/svg/SVGParse_value.h"

#include "exchange/svg/SVGText.h"
#include "platform/NumberText.h"

#include <array>

namespace {

struct UnitFactor {
    // Two characters in each entry, because svgUnitFromString compares them with the last two of
    // the text; a longer name would never match.
    const char16_t* unit;
    double pointsPerUnit;
};

// Points per unit; "em", "ex" and "%" are taken as plain numbers.
constexpr std::array<UnitFactor, 8> unitFactors{{{u"em", 1},
                                                 {u"ex", 1},
                                                 {u"px", 1},
                                                 {u"in", 72},
                                                 {u"cm", 28.3464566929132},
                                                 {u"mm", 2.83464566929132},
                                                 {u"pt", 1},
                                                 {u"pc", 12}}};

} // namespace

long SVGParse_value::unitLength(QStringView text) const
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isLetter() || text[i] == u'%')
            return long(text.size() - i);
    return 0;
}

QString SVGParse_value::svgUnitFromString(QStringView text) const
{
    if (text.size() <= 2)
        return {};
    const QStringView last = text.last(2);
    for (const UnitFactor& f : unitFactors)
        if (last == QStringView(f.unit))
            return last.toString();
    // "50%" ends in "0%", so the sign is looked for inside the last two characters.
    if (last.contains(u'%'))
        return QStringLiteral("%");
    return {};
}

double SVGParse_value::svgValueFromString(QStringView text) const
{
    // Trimmed first, since a trailing blank would hide the unit from the look at the last two
    // characters.
    text = text.trimmed();
    const QString unit = svgUnitFromString(text);
    const double number = doubleValueExtra(text.first(text.size() - unit.size()));
    // "2in" gives 2 × 72 = 144; "%" has no entry, so "50%" falls through and gives 50.
    for (const UnitFactor& f : unitFactors)
        if (unit == QStringView(f.unit))
            return number * f.pointsPerUnit;
    return number;
}

std::optional<QString> SVGParse_value::svgStringFromValue(double value, QStringView unit) const
{
    const auto written = [unit](double v) { return pf::formatGeneral(v) + unit.toString(); };
    if (unit.isEmpty())
        return pf::formatGeneral(value);
    if (unit == u"%")
        return written(value * 100);
    // Points go through millimetres: 72 × 0.35277777777778 is 25.4, which divided by 25.4 writes
    // "1in".
    if (unit == u"in")
        return written(value * millimetresPerPoint / 25.4);
    if (unit == u"cm")
        return written(value * millimetresPerPoint / 10);
    if (unit == u"mm")
        return written(value * millimetresPerPoint);
    if (unit == u"pt")
        return written(value);
    if (unit == u"pc")
        return written(value / 12);
    // Here the value counts as millimetres, not points: 25.4 writes "72px".
    if (unit == u"px")
        return written(value * 72 / 25.4);
    return std::nullopt;
}

NSRect SVGParse_value::svgRectFromRect(NSRect rect, QStringView unit) const
{
    // The factor 1 serves "mm" and also the names not tested below, such as "px" and "em"; a width
    // of 21 in "cm" becomes 210.
    double factor = 1;
    if (unit == u"%")
        factor = 0.01;
    else if (unit == u"in")
        factor = 25.4;
    else if (unit == u"cm")
        factor = 10;
    else if (unit == u"pt")
        factor = millimetresPerPoint;
    else if (unit == u"pc")
        factor = 4.23333333333336;
    return {{rect.origin.x * factor, rect.origin.y * factor},
            {rect.size.width * factor, rect.size.height * factor}};
}

double SVGParse_value::svgRatioForUnitString(QStringView) const
{
    return millimetresPerPoint;
}
