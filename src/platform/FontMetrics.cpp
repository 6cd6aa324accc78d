#include "platform/FontMetrics.h"

#include <QFont>
#include <QTransform>

#include <cmath>

namespace pf {

namespace {

// The size the font is looked up at; every answer comes from the design size.
constexpr int referencePixelSize = 64;
// The font engine counts in 26.6 fixed point: far beyond this its glyphs and advances
// overflow (and drawing them can crash), so the raw font stops growing here.
constexpr double largestEnginePixelSize = 16384;

} // namespace

FontMetrics::FontMetrics(const QString& fontName, double size)
{
    if (!std::isfinite(size) || size <= 0.0)
        return;
    m_size = size;
    QFont font(fontName);
    // Outline metrics, unhinted, so they scale with the size exactly.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(referencePixelSize);
    const QRawFont loaded = QRawFont::fromFont(font);
    if (!loaded.isValid())
        return;
    // QRawFont answers in 1/64 units of its pixel size: at the design size those are
    // exact font units.
    const double unitsPerEm = loaded.unitsPerEm() > 0 ? loaded.unitsPerEm() : 1000.0;
    m_designFont = loaded;
    m_designFont.setPixelSize(unitsPerEm);
    m_designScale = size / unitsPerEm;
    m_font = loaded;
    m_font.setPixelSize(std::min(size, largestEnginePixelSize));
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
