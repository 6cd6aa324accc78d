#include "platform/FontMetrics.h"

#include <QFont>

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
    if (m_font.isValid())
        m_font.setPixelSize(size);
}

double FontMetrics::ascender() const
{
    return isValid() ? m_font.ascent() : 0.0;
}

double FontMetrics::descender() const
{
    return isValid() ? -m_font.descent() : 0.0;
}

double FontMetrics::leading() const
{
    return isValid() ? m_font.leading() : 0.0;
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
    return m_font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
}

bool FontMetrics::supportsCharacter(char32_t character) const
{
    return isValid() && m_font.supportsCharacter(static_cast<uint>(character));
}

} // namespace pf
