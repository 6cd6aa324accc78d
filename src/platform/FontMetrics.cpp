#include "platform/FontMetrics.h"

#include <QFont>
#include <QHash>
#include <QMutex>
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

struct FontMetrics::DesignGlyphs {
    QMutex mutex;
    QHash<quint32, double> advances;
    QHash<quint32, QPainterPath> outlines;
};

namespace {

// One entry a face: family, style, weight and slant name it.
std::shared_ptr<FontMetrics::DesignGlyphs> designGlyphsOf(const QRawFont& font)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<FontMetrics::DesignGlyphs>> faces;
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() +
                        QLatin1Char('\n') + QString::number(font.weight()) + QLatin1Char('\n') +
                        QString::number(int(font.style()));
    const QMutexLocker lock(&mutex);
    std::shared_ptr<FontMetrics::DesignGlyphs>& glyphs = faces[key];
    if (!glyphs)
        glyphs = std::make_shared<FontMetrics::DesignGlyphs>();
    return glyphs;
}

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
    m_glyphs = designGlyphsOf(m_designFont);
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
    QList<QPointF> advances;
    advances.reserve(glyphs.size());
    const QMutexLocker lock(&m_glyphs->mutex);
    for (const quint32 glyph : glyphs) {
        auto found = m_glyphs->advances.constFind(glyph);
        if (found == m_glyphs->advances.constEnd()) {
            const QList<QPointF> one = m_designFont.advancesForGlyphIndexes({glyph});
            found = m_glyphs->advances.insert(glyph, one.isEmpty() ? 0.0 : one.front().x());
        }
        advances.append(QPointF(*found * m_designScale, 0));
    }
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
    QPainterPath outline;
    {
        const QMutexLocker lock(&m_glyphs->mutex);
        auto found = m_glyphs->outlines.constFind(glyph);
        if (found == m_glyphs->outlines.constEnd())
            found = m_glyphs->outlines.insert(glyph, m_designFont.pathForGlyph(glyph));
        outline = *found;
    }
    return QTransform::fromScale(m_designScale, m_designScale).map(outline);
}

} // namespace pf
