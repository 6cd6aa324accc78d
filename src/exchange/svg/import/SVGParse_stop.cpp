/*
 * Settles a gradient stop's colour and offset once, in the constructor. Two passes, first over the
 * attributes and then over the "style" declarations, gather the raw strings, so the later pass
 * wins value by value. The strings are turned into numbers only afterwards, the colour before the
 * opacity that scales its alpha.
 */
#include "exchange/svg/import/SVGParse_stop.h"

#include "exchange/svg/SVGColors.h"
#include "exchange/svg/import/SVGStyleSheet.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"

#include <algorithm>

namespace {

// A fraction written as a number or a percentage.
double fractionFromString(const SVGManager& manager, QStringView text)
{
    text = text.trimmed();
    const bool percent = text.endsWith(u'%');
    // "50%" loses its sign and gives 50 / 100 = 0.5; a plain "1.5" is clamped to 1.
    const double value = manager.svgValue(percent ? text.chopped(1) : text);
    return std::clamp(percent ? value / 100 : value, 0.0, 1.0);
}

} // namespace

SVGParse_stop::SVGParse_stop(SVGParse* parent, const SVGParseInfo& info) : SVGParse(parent, info)
{
    QString color, opacity, offset;
    const auto take = [&](const auto& lookup) {
        // A null string means not given, so it leaves what an earlier pass found.
        if (const QString value = lookup(QStringLiteral("stop-color")); !value.isNull())
            color = value;
        if (const QString value = lookup(QStringLiteral("stop-opacity")); !value.isNull())
            opacity = value;
        if (const QString value = lookup(QStringLiteral("offset")); !value.isNull())
            offset = value;
    };
    take([&](const QString& name) { return info.attributes.value(name); });
    const SVGDeclarations style =
        SVGStyleSheet::declarationsFromString(info.attributes.value(QStringLiteral("style")));
    take([&](const QString& name) {
        const auto found = style.constFind(name);
        return found == style.constEnd() ? QString() : found->value;
    });
    if (!color.isNull()) {
        const SVGColorReading reading = colorInSVGFromString(color);
        if (reading.isColor())
            m_color = reading.color;
    }
    // Multiplied, not replaced: a colour with alpha 0.5 and an opacity of 50% ends at 0.25.
    if (!opacity.isNull())
        m_color = m_color.withAlphaComponent(m_color.alphaComponent() *
                                             fractionFromString(manager(), opacity));
    if (!offset.isNull())
        m_offset = fractionFromString(manager(), offset);
}

SVGParse_stop::~SVGParse_stop() = default;
