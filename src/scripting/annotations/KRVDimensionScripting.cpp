#include "annotations/KRVDimension.h"

#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVSingleArrowStyle.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptDescriptor.h"

#include <algorithm>
#include <cmath>

namespace {

// The arrow style codes of the arrowhead library and the arrow positions (none, outside,
// inside): the style keeps them in bit fields, where anything else would be cut to another
// value without a code to show for it.
bool isArrowStyleCode(long code)
{
    return code >= 1 && code <= 11;
}

bool isArrowPosition(long position)
{
    return position >= 0 && position <= 2;
}

// One of the two integer values of an arrowhead, the style code or the position: the first
// arrow's on a style of either family, the second's on the two-arrow styles only.
struct ArrowNumber {
    bool (*accepts)(long);
    // What accepts lets through, in words.
    const char* accepted;
    int (KRVAnnotationStyle::*getFirst)() const;
    int (KRVDimensionStyle::*getSecond)() const;
    void (KRVDimensionStyle::*setFirst)(int);
    void (KRVDimensionStyle::*setSecond)(int);
    void (KRVSingleArrowStyle::*setSingle)(int);
    // The four-character form; a code outside its table gives the table's default.
    long (*fromScriptCode)(KRVFourCharCode);
    KRVFourCharCode (*toScriptCode)(long);
};

const ArrowNumber arrowStyleNumber{&isArrowStyleCode,
                                   "the codes 1 to 11",
                                   &KRVAnnotationStyle::arrow1StyleCode,
                                   &KRVDimensionStyle::arrow2StyleCode,
                                   &KRVDimensionStyle::setArrow1StyleCode,
                                   &KRVDimensionStyle::setArrow2StyleCode,
                                   &KRVSingleArrowStyle::setArrow1StyleCode,
                                   &KRVArrowStyleFromScriptCode,
                                   &KRVScriptCodeFromArrowStyle};

const ArrowNumber arrowPositionNumber{&isArrowPosition,
                                      "0 (none), 1 (outside) or 2 (inside)",
                                      &KRVAnnotationStyle::arrow1Position,
                                      &KRVDimensionStyle::arrow2Position,
                                      &KRVDimensionStyle::setArrow1Position,
                                      &KRVDimensionStyle::setArrow2Position,
                                      &KRVSingleArrowStyle::setArrow1Position,
                                      &KRVArrowPositionFromScriptCode,
                                      &KRVScriptCodeFromArrowPosition};

// Nothing where the dimension's style has no such value.
QVariant arrowNumberOf(const KRVDimension& dimension, const ArrowNumber& kind, int arrow)
{
    if (arrow == 1) {
        const auto& style = dimension.dimensionStyle();
        return style ? QVariant(qint32(((*style).*kind.getFirst)())) : QVariant();
    }
    const auto style = dimension.styleAs<KRVDimensionStyle>();
    return style ? QVariant(qint32(((*style).*kind.getSecond)())) : QVariant();
}

// `key` names the property for an error.
void setArrowNumberOf(KRVDimension& dimension, const ArrowNumber& kind, int arrow, long number,
                      const char* key)
{
    if (!kind.accepts(number)) {
        KRVSetScriptOutOfRange(QStringLiteral("code is out of range"), QLatin1String(key),
                               QLatin1String(kind.accepted), double(number));
        return;
    }
    const int value = int(number);
    if (const auto style = dimension.styleAs<KRVDimensionStyle>())
        ((*style).*(arrow == 1 ? kind.setFirst : kind.setSecond))(value);
    else if (const auto single = dimension.styleAs<KRVSingleArrowStyle>(); single && arrow == 1)
        ((*single).*kind.setSingle)(value);
    dimension.refreshBoundsUnlessCreating();
}

QVariant arrowCodeOf(const KRVDimension& dimension, const ArrowNumber& kind, int arrow)
{
    const QVariant number = arrowNumberOf(dimension, kind, arrow);
    if (!number.isValid())
        return QVariant();
    return QVariant::fromValue(KRVScriptEnumerated{kind.toScriptCode(number.toLongLong())});
}

void setArrowCodeOf(KRVDimension& dimension, const ArrowNumber& kind, int arrow,
                    const QVariant& value)
{
    // Every code gives a number in range: the key is never named.
    setArrowNumberOf(dimension, kind, arrow,
                     kind.fromScriptCode(KRVEnumeratedCodeFromValue(value).value_or(0)), "");
}

QVariant arrowScaleOf(const KRVDimension& dimension, int arrow)
{
    if (arrow == 1) {
        const auto& style = dimension.dimensionStyle();
        return style ? QVariant(double(style->arrow1Scale())) : QVariant();
    }
    const auto style = dimension.styleAs<KRVDimensionStyle>();
    return style ? QVariant(double(style->arrow2Scale())) : QVariant();
}

// A style value is a single-precision float: a double that overflows it is refused like any
// other value that is no finite number.
std::optional<float> scriptingStyleFloat(double value)
{
    const auto single = static_cast<float>(value);
    if (!std::isfinite(value) || !std::isfinite(single)) {
        KRVSetScriptError(KRVScriptCommand::errorCoercionFailed,
                          QStringLiteral("A style value is no finite number."));
        return std::nullopt;
    }
    return single;
}

// The values of a two-arrow style the key reaches; a one-arrow style has none of them.
struct DimensionStyleFloat {
    const char* key;
    float (KRVDimensionStyle::*get)() const;
    void (KRVDimensionStyle::*set)(float);
};

constexpr DimensionStyleFloat dimensionStyleFloats[] = {
    {"scriptingSpace1", &KRVDimensionStyle::space1, &KRVDimensionStyle::setSpace1},
    {"scriptingSpace2", &KRVDimensionStyle::space2, &KRVDimensionStyle::setSpace2},
    {"scriptingCorner1", &KRVDimensionStyle::corner1, &KRVDimensionStyle::setCorner1},
    {"scriptingCorner2", &KRVDimensionStyle::corner2, &KRVDimensionStyle::setCorner2},
    {"scriptingExtra1", &KRVDimensionStyle::extra1, &KRVDimensionStyle::setExtra1},
    {"scriptingExtra2", &KRVDimensionStyle::extra2, &KRVDimensionStyle::setExtra2},
};

struct DimensionStyleFlag {
    const char* key;
    bool (KRVDimensionStyle::*get)() const;
    void (KRVDimensionStyle::*set)(bool);
};

constexpr DimensionStyleFlag dimensionStyleFlags[] = {
    {"scriptingIsSupportLine1", &KRVDimensionStyle::isSupportLine1,
     &KRVDimensionStyle::setIsSupportLine1},
    {"scriptingIsSupportLine2", &KRVDimensionStyle::isSupportLine2,
     &KRVDimensionStyle::setIsSupportLine2},
};

// An integer code a script gives; a value that is no finite number answers -1700, one beyond
// any code stands for itself as out of range.
std::optional<long> scriptingCode(const QVariant& value)
{
    const double number = KRVShape::scriptingNumber(value);
    if (!std::isfinite(number)) {
        KRVSetScriptError(KRVScriptCommand::errorCoercionFailed,
                          QStringLiteral("A code is no finite number."));
        return std::nullopt;
    }
    return long(std::clamp(number, -1e9, 1e9));
}

void setArrowScaleOf(KRVDimension& dimension, int arrow, double scale)
{
    const auto value = scriptingStyleFloat(scale);
    if (!value)
        return;
    if (const auto style = dimension.styleAs<KRVDimensionStyle>())
        arrow == 1 ? style->setArrow1Scale(*value) : style->setArrow2Scale(*value);
    else if (const auto single = dimension.styleAs<KRVSingleArrowStyle>(); single && arrow == 1)
        single->setArrow1Scale(*value);
    dimension.refreshBoundsUnlessCreating();
}

} // namespace

void KRVDimension::refreshScriptingCommand()
{
    // The text's place and size follow the geometry and the measured value; the kinds cache
    // both apart from the bounds.
    clearCacheValue();
    clearCacheStringRect();
    clearCacheStringSize();
    KRVShape::refreshScriptingCommand();
}

void KRVDimension::setScriptingContent(const QString& text)
{
    setNumberString(text);
    refreshBoundsUnlessCreating();
}

std::optional<KRVPoint> KRVDimension::scriptingTextOrigin() const
{
    if (!hasStringPlace())
        return std::nullopt;
    if (!isFollowingLine())
        return numOrigin();
    // The origin it would have, let off its line where it is drawn. Measuring the text only
    // fills the caches the drawing fills as well.
    auto& measured = const_cast<KRVDimension&>(*this);
    KRVPoint corner = numOrigin();
    double angle = stringAngle();
    measured.makeNumOrigin(corner, angle);
    return measured.originAnchoredByPlacement(corner, angle);
}

void KRVDimension::setScriptingOrigin(const QVariant& value, bool x)
{
    if (!areFiniteScriptingNumbers({value}))
        return;
    // A text that never had a place of its own takes the other coordinate from where it is
    // drawn along its line, never the far point that stands for no place.
    KRVPoint origin = numOrigin();
    if (!KRVIsFoundPoint(origin)) {
        double angle = 0;
        const KRVPoint corner = followingTextOrigin(angle);
        origin = originAnchoredByPlacement(corner, angle);
    }
    (x ? origin.x : origin.y) = scriptingNumber(value);
    setNumOrigin(origin);
    clearCacheStringRect();
    clearCacheValue();
    refreshBoundsUnlessCreating();
}

QVariant KRVDimension::scriptingStringArrangement() const
{
    return QVariant::fromValue(
        KRVScriptEnumerated{KRVScriptCodeFromStringPlacement(stringArrangement())});
}

void KRVDimension::setScriptingStringArrangement(const QVariant& value)
{
    const auto code = KRVEnumeratedCodeFromValue(value);
    setStringArrangement(int(code ? KRVStringPlacementFromScriptCode(*code) : 1));
    refreshBoundsUnlessCreating();
}

void KRVDimension::setScriptingIsNumberString(bool on)
{
    setIsNumberString(on);
    refreshBoundsUnlessCreating();
}

void KRVDimension::setScriptingIsFollowingLine(bool on)
{
    // While a make applies its record the geometry is not there yet, so the text has no place
    // to keep: only the flag is set.
    if (isCreating()) {
        setIsFollowingLine(on);
        return;
    }
    // As the palettes do: a text let off its line stays where it is drawn.
    setIsFollowingLineKeepingText(on);
    refreshScriptingCommand();
}

void KRVDimension::setScriptingStrSpace(double value, bool width)
{
    if (!areFiniteScriptingNumbers({value}))
        return;
    width ? setStrSpaceWidth(value) : setStrSpaceHeight(value);
    refreshBoundsUnlessCreating();
}

QVariant KRVDimension::scriptingFormatter() const
{
    const auto style = styleAs<KRVDimensionStyle>();
    if (!style || !style->numberFormatter())
        return QVariant();
    return style->positiveNumberFormat();
}

void KRVDimension::setScriptingFormatter(const QString& format)
{
    const auto style = styleAs<KRVDimensionStyle>();
    if (!style)
        return;
    // A plain formatter of the one format: zero shows as the positive part, a negative value
    // with a minus sign before it; the old formatter's other parts are dropped.
    KRVNumberFormatter formatter;
    KRVNumberFormatter::fromFormatTexts({format, format, u'-' + format}, formatter);
    style->setNumberFormatter(formatter);
    refreshBoundsUnlessCreating();
}

std::optional<std::vector<double>> KRVDimension::scriptingNumbers(const QVariantMap& properties,
                                                                  const QStringList& keys,
                                                                  const QStringList& optional) const
{
    if (!hasRequiredScriptingKeys(properties, keys))
        return std::nullopt;
    QVariantList values;
    for (const QString& key : keys)
        values << properties.value(key);
    for (const QString& key : optional)
        if (properties.contains(key))
            values << properties.value(key);
    if (!areFiniteScriptingNumbers(values))
        return std::nullopt;
    std::vector<double> numbers;
    for (const QVariant& value : values)
        numbers.push_back(scriptingNumber(value));
    return numbers;
}

pf::PropertyTableOf<KRVDimension>&
KRVDimension::withScriptingProperties(pf::PropertyTableOf<KRVDimension>&& table)
{
    using D = KRVDimension;
    table.property("scriptingContent", &D::scriptingContent, &D::setScriptingContent)
        .property(
            "xOrigin",
            [](const D& s) {
                const auto origin = s.scriptingTextOrigin();
                return origin ? QVariant(origin->x) : QVariant();
            },
            [](D& s, const QVariant& x) { s.setScriptingOrigin(x, true); })
        .property(
            "yOrigin",
            [](const D& s) {
                const auto origin = s.scriptingTextOrigin();
                return origin ? QVariant(origin->y) : QVariant();
            },
            [](D& s, const QVariant& y) { s.setScriptingOrigin(y, false); })
        .property("scriptingStringArrangement", &D::scriptingStringArrangement,
                  &D::setScriptingStringArrangement)
        .property("scriptingIsNumberString", &D::isNumberString, &D::setScriptingIsNumberString)
        .property("scriptingIsFollowingLine", &D::isFollowingLine, &D::setScriptingIsFollowingLine)
        .property("scriptingStrSpaceWidth", &D::strSpaceWidth,
                  [](D& s, double width) { s.setScriptingStrSpace(width, true); })
        .property("scriptingStrSpaceHeight", &D::strSpaceHeight,
                  [](D& s, double height) { s.setScriptingStrSpace(height, false); })
        .property("scriptingFormatter", &D::scriptingFormatter,
                  [](D& s, const QVariant& format) { s.setScriptingFormatter(format.toString()); });
    static const char* const arrowKeys[2][5] = {
        {"scriptingArrow1Scale", "scriptingArrow1Style", "scriptingArrow1StyleCode",
         "scriptingArrow1Position", "scriptingArrow1PositionCode"},
        {"scriptingArrow2Scale", "scriptingArrow2Style", "scriptingArrow2StyleCode",
         "scriptingArrow2Position", "scriptingArrow2PositionCode"}};
    for (int arrow = 1; arrow <= 2; ++arrow) {
        const auto& keys = arrowKeys[arrow - 1];
        table.property(
            keys[0], [arrow](const D& s) { return arrowScaleOf(s, arrow); },
            [arrow](D& s, const QVariant& v) { setArrowScaleOf(s, arrow, scriptingNumber(v)); });
        for (const ArrowNumber* kind : {&arrowStyleNumber, &arrowPositionNumber}) {
            const int at = kind == &arrowStyleNumber ? 1 : 3;
            table
                .property(
                    keys[at], [kind, arrow](const D& s) { return arrowCodeOf(s, *kind, arrow); },
                    [kind, arrow](D& s, const QVariant& v) { setArrowCodeOf(s, *kind, arrow, v); })
                .property(
                    keys[at + 1],
                    [kind, arrow](const D& s) { return arrowNumberOf(s, *kind, arrow); },
                    [kind, arrow, key = keys[at + 1]](D& s, const QVariant& v) {
                        if (const auto number = scriptingCode(v))
                            setArrowNumberOf(s, *kind, arrow, *number, key);
                    });
        }
    }
    for (const DimensionStyleFloat& value : dimensionStyleFloats) {
        table.property(
            value.key,
            [get = value.get](const D& s) {
                const auto style = s.styleAs<KRVDimensionStyle>();
                return style ? QVariant(double(((*style).*get)())) : QVariant();
            },
            [set = value.set](D& s, const QVariant& v) {
                const auto single = scriptingStyleFloat(scriptingNumber(v));
                if (!single)
                    return;
                if (const auto style = s.styleAs<KRVDimensionStyle>())
                    ((*style).*set)(*single);
                s.refreshBoundsUnlessCreating();
            });
    }
    for (const DimensionStyleFlag& flag : dimensionStyleFlags) {
        table.property(
            flag.key,
            [get = flag.get](const D& s) {
                const auto style = s.styleAs<KRVDimensionStyle>();
                return style ? QVariant(((*style).*get)()) : QVariant();
            },
            [set = flag.set](D& s, const QVariant& v) {
                if (const auto style = s.styleAs<KRVDimensionStyle>())
                    ((*style).*set)(v.toBool());
                s.refreshBoundsUnlessCreating();
            });
    }
    return table;
}
