#include "platform/FontMetrics.h"

#include <QFont>
#include <QTransform>

#include <cmath>

namespace pf {

FontMetrics::FontMetrics(const QString& fontName, double size)
{
    if (!std::isfinite(size) || size <= 0.0)
        return;
    m_size = size;
    QFont font(fontName);
    // Outline metrics, unhinted, so they scale with the size exactly.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    m_font = QRawFont::fromFont(font);
    if (!m_font.isValid())
        return;
    m_font.setPixelSize(size);
    // QRawFont answers in 1/64 units of its pixel size: at the design size those are
    // exact font units.
    m_designFont = m_font;
    const double unitsPerEm = m_font.unitsPerEm() > 0 ? m_font.unitsPerEm() : 1000.0;
    m_designFont.setPixelSize(unitsPerEm);
    m_designScale = size / unitsPerEm;
}

double FontMetrics::ascender() const
{
    return isValid() ? m_designFont.ascent() * m_designScale : 0.0;
}

double FontMetrics::descender() const
{
    return isValid() ? -m_designFont.descent() * m_designScale : 0.0;
}

double FontMetrics::leading() const
{
    return isValid() ? m_designFont.leading() * m_designScale : 0.0;
}

double FontMetrics::lineHeight() const
{
    return ascender() - descender() + leading();
}

QList<quint32> FontMetrics::glyphIndexes(const QString& text) const
{
    return isValid() ? m_font.glyphIndexesForString(text) : QList<quint32>(text.size(), 0);
}

QList<QPointF> FontMetrics::advances(const QList<quint32>& glyphs) const
{
    if (!isValid())
        return QList<QPointF>(glyphs.size());
    QList<QPointF> advances =
        m_designFont.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    for (QPointF& advance : advances)
        advance *= m_designScale;
    return advances;
}

bool FontMetrics::supportsCharacter(char32_t character) const
{
    return isValid() && m_font.supportsCharacter(static_cast<uint>(character));
}

QPainterPath FontMetrics::glyphOutline(quint32 glyph) const
{
    if (!isValid())
        return QPainterPath();
    return QTransform::fromScale(m_designScale, m_designScale)
        .map(m_designFont.pathForGlyph(glyph));
}

} // namespace pf
