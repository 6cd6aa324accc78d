#include "exchange/svg/import/SVGParse_graphic.h"

#include "exchange/svg/SVGColors.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"

#include <algorithm>

SVGParse_graphic::SVGParse_graphic(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse(parent, info)
{
    const QMap<QString, QString>& attributes = info.attributes;
    if (const auto style = attributes.constFind(QStringLiteral("style"));
        style != attributes.constEnd()) {
        m_style = *style;
        m_styleDic = SVGStyleSheet::declarationsFromString(m_style);
    }
    if (const auto transform = attributes.constFind(QStringLiteral("transform"));
        transform != attributes.constEnd())
        m_transform = manager().svgTransform(*transform);
    m_filter = attributes.value(QStringLiteral("filter"));
    m_clipPath = idFromURL(attributes.value(QStringLiteral("clip-path")));
    m_mask = idFromURL(attributes.value(QStringLiteral("mask")));
    if (!svgID().isEmpty())
        manager().setGraphic(this, svgID());
}

SVGParse_graphic::~SVGParse_graphic() = default;

std::shared_ptr<KRVShape> SVGParse_graphic::createShapeWithGeneral(KRVGeneralManager&)
{
    return nullptr;
}

void SVGParse_graphic::setSvg_unit(const QString& unit)
{
    if (!unit.isEmpty())
        m_svgUnit = unit;
}

QString SVGParse_graphic::ownAttribute(const QString& name) const
{
    const SVGStyleSheet& sheet = manager().svgStyles();
    if (!m_sheetRuleCount || *m_sheetRuleCount != sheet.rules().size()) {
        m_sheetDeclarations = sheet.declarationsForElement(*this);
        m_sheetRuleCount = sheet.rules().size();
    }
    const auto inlineDeclaration = m_styleDic.constFind(name);
    const bool hasInline = inlineDeclaration != m_styleDic.constEnd();
    const auto sheetDeclaration = m_sheetDeclarations.constFind(name);
    const bool hasSheet = sheetDeclaration != m_sheetDeclarations.constEnd();
    if (hasInline && inlineDeclaration->important)
        return inlineDeclaration->value;
    if (hasSheet && sheetDeclaration->declaration.important)
        return sheetDeclaration->declaration.value;
    if (hasInline)
        return inlineDeclaration->value;
    if (hasSheet)
        return sheetDeclaration->declaration.value;
    const auto attribute = attributeDic().constFind(name);
    return attribute != attributeDic().constEnd() ? *attribute : QString();
}

QString SVGParse_graphic::attributeFromName(const QString& name, KRVGeneralManager&) const
{
    // The enclosing graphics first, outwards; then the "use" elements instantiating them, the
    // outermost one's first, each asked the same way in turn. A worklist rather than
    // recursion: chains may be a thousand elements deep.
    std::vector<const SVGParse_graphic*> pending{this};
    std::vector<const SVGParse_graphic*> asked{this};
    while (!pending.empty()) {
        const SVGParse_graphic* element = pending.back();
        pending.pop_back();
        std::vector<const SVGParse_graphic*> linkers;
        for (const SVGParse* e = element; e && e->isGraphic(); e = e->parent()) {
            const auto* graphic = static_cast<const SVGParse_graphic*>(e);
            QString value = graphic->ownAttribute(name);
            if (!value.isNull())
                return value;
            const SVGParse* linker = graphic->xLinker();
            // A "use" that instantiates one of its own ancestors would lead back to itself.
            if (linker && linker->isGraphic() &&
                std::find(asked.cbegin(), asked.cend(), linker) == asked.cend()) {
                linkers.push_back(static_cast<const SVGParse_graphic*>(linker));
                asked.push_back(linkers.back());
            }
        }
        pending.insert(pending.end(), linkers.begin(), linkers.end());
    }
    return {};
}

std::optional<pf::Color> SVGParse_graphic::currentColorWithGeneral(KRVGeneralManager& general) const
{
    const SVGColorReading reading = colorInSVGFromString(attributeFromName("color", general));
    return reading.isColor() ? std::optional<pf::Color>(reading.color) : std::nullopt;
}

KRVFill SVGParse_graphic::fillObjectInShape(KRVShape& shape, const QString& value,
                                            KRVGeneralManager& general)
{
    QStringView text = QStringView(value).trimmed();
    if (text.startsWith(u"url(")) {
        const qsizetype close = text.indexOf(u')');
        const QString id = idFromURL(close < 0 ? text : text.left(close + 1));
        KRVFill fill = manager().gradientInShape(shape, id, general);
        if (!KRVFillIsNil(fill) || close < 0)
            return fill;
        text = text.mid(close + 1).trimmed();
    }
    if (text == u"currentColor") {
        const std::optional<pf::Color> color = currentColorWithGeneral(general);
        return color ? KRVFill(*color) : KRVFill();
    }
    const SVGColorReading reading = colorInSVGFromString(text);
    return reading.isColor() ? KRVFill(reading.color) : KRVFill();
}

int SVGParse_graphic::capstyleFromString(QStringView text)
{
    if (text == u"butt")
        return 0;
    if (text == u"round")
        return 1;
    return 2;
}

int SVGParse_graphic::joinstyleFromString(QStringView text)
{
    if (text == u"miter")
        return 0;
    if (text == u"round")
        return 1;
    return 2;
}

QString SVGParse_graphic::idFromURL(QStringView text)
{
    QStringView inner = text.trimmed();
    if (!inner.startsWith(u"url(") || !inner.endsWith(u')'))
        return {};
    inner = inner.mid(4, inner.size() - 5).trimmed();
    if (inner.size() >= 2 && (inner.front() == u'"' || inner.front() == u'\'') &&
        inner.back() == inner.front())
        inner = inner.mid(1, inner.size() - 2).trimmed();
    if (inner.startsWith(u'#'))
        inner = inner.mid(1);
    return inner.toString();
}
