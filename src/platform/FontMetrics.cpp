#include "platform/FontMetrics.h"

#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QTextLayout>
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

struct FontMetrics::Face {
    // The face at its units per em: its answers are exact font units.
    QRawFont design;
    double unitsPerEm = 1000.0;
    // The glyphs read so far.
    mutable QMutex mutex;
    mutable QHash<quint32, double> advances;
    mutable QHash<quint32, QPainterPath> outlines;
};

namespace {

// One entry a face, never released: glyphs keep pointers to their faces. Family, style,
// weight and slant name it.
const FontMetrics::Face* faceOf(const QRawFont& font)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<FontMetrics::Face>> faces;
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() +
                        QLatin1Char('\n') + QString::number(font.weight()) + QLatin1Char('\n') +
                        QString::number(int(font.style()));
    const QMutexLocker lock(&mutex);
    std::shared_ptr<FontMetrics::Face>& face = faces[key];
    if (!face) {
        face = std::make_shared<FontMetrics::Face>();
        face->unitsPerEm = font.unitsPerEm() > 0 ? font.unitsPerEm() : 1000.0;
        face->design = font;
        face->design.setPixelSize(face->unitsPerEm);
    }
    return face.get();
}

} // namespace

struct FontMetrics::Fallbacks {
    QMutex mutex;
    // The glyph each character was found as; none where no face has it.
    QHash<char32_t, Glyph> glyphs;
};

namespace {

// One table a font as asked for (its name and style), never released.
FontMetrics::Fallbacks* fallbacksOf(const QFont& request)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<FontMetrics::Fallbacks>> tables;
    const QMutexLocker lock(&mutex);
    std::shared_ptr<FontMetrics::Fallbacks>& table = tables[request.key()];
    if (!table)
        table = std::make_shared<FontMetrics::Fallbacks>();
    return table.get();
}

} // namespace

FontMetrics::FontMetrics(const QString& fontName, double size)
{
    if (!std::isfinite(size) || size <= 0.0)
        return;
    m_size = size;
    if (!fontName.isEmpty())
        m_request.setFamily(fontName);
    // Outline metrics, unhinted, so they scale with the size exactly.
    m_request.setHintingPreference(QFont::PreferNoHinting);
    m_request.setPixelSize(referencePixelSize);
    const QRawFont loaded = QRawFont::fromFont(m_request);
    if (!loaded.isValid())
        return;
    m_face = faceOf(loaded);
    m_fallbacks = fallbacksOf(m_request);
    m_font = loaded;
    m_font.setPixelSize(std::min(size, largestEnginePixelSize));
}

std::shared_ptr<const FontMetrics> FontMetrics::shared(const QString& fontName, double size)
{
    // Texts use few fonts and sizes; a drawing scaled through many sizes only refills it.
    constexpr qsizetype mostSharedFonts = 256;
    static QMutex mutex;
    static QHash<std::pair<QString, double>, std::shared_ptr<const FontMetrics>> fonts;
    const std::pair<QString, double> key{fontName, size};
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = fonts.constFind(key); found != fonts.constEnd())
            return *found;
    }
    auto made = std::make_shared<const FontMetrics>(fontName, size);
    const QMutexLocker lock(&mutex);
    if (fonts.size() >= mostSharedFonts)
        fonts.clear();
    return *fonts.insert(key, std::move(made));
}

double FontMetrics::scaleOf(const Face& face) const
{
    return m_size / face.unitsPerEm;
}

double FontMetrics::ascender() const
{
    return isValid() ? m_face->design.ascent() * scaleOf(*m_face) : 0.0;
}

double FontMetrics::descender() const
{
    return isValid() ? -m_face->design.descent() * scaleOf(*m_face) : 0.0;
}

double FontMetrics::leading() const
{
    return isValid() ? m_face->design.leading() * scaleOf(*m_face) : 0.0;
}

double FontMetrics::lineHeight() const
{
    return ascender() - descender() + leading();
}

FontMetrics::Glyph FontMetrics::fallbackGlyph(char32_t character) const
{
    Fallbacks& table = *m_fallbacks;
    {
        const QMutexLocker lock(&table.mutex);
        const auto it = table.glyphs.constFind(character);
        if (it != table.glyphs.constEnd())
            return *it;
    }
    // The platform's text layout finds the face through the font configuration, as it does
    // for the text it sets itself.
    Glyph glyph;
    const QString text = QString::fromUcs4(&character, 1);
    QTextLayout layout(text, m_request);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QRawFont font = run.rawFont();
        // When no installed font has the character the layout draws boxes from a face with
        // no family and no tables, which claims every character; asking it its name crashes.
        if (!indexes.isEmpty() && indexes.front() != 0 && font.isValid() &&
            !font.fontTable("cmap").isEmpty() &&
            font.supportsCharacter(static_cast<uint>(character))) {
            glyph = {indexes.front(), faceOf(font)};
            break;
        }
    }
    const QMutexLocker lock(&table.mutex);
    table.glyphs.insert(character, glyph);
    return glyph;
}

QList<FontMetrics::Glyph> FontMetrics::glyphs(const QString& text) const
{
    QList<Glyph> glyphs;
    if (!isValid()) {
        glyphs.resize(text.toUcs4().size());
        return glyphs;
    }
    const QList<quint32> own = m_font.glyphIndexesForString(text);
    const QList<uint> characters = text.toUcs4();
    glyphs.reserve(own.size());
    for (qsizetype i = 0; i < own.size(); ++i) {
        Glyph glyph{own[i], m_face};
        if (glyph.index == 0 && i < characters.size()) {
            if (const Glyph fallback = fallbackGlyph(characters[i]); fallback.face)
                glyph = fallback;
        }
        glyphs.append(glyph);
    }
    return glyphs;
}

double FontMetrics::advance(const Glyph& glyph) const
{
    if (!isValid() || !glyph.face)
        return 0.0;
    const Face& face = *glyph.face;
    const QMutexLocker lock(&face.mutex);
    auto found = face.advances.constFind(glyph.index);
    if (found == face.advances.constEnd()) {
        const QList<QPointF> one = face.design.advancesForGlyphIndexes({glyph.index});
        found = face.advances.insert(glyph.index, one.isEmpty() ? 0.0 : one.front().x());
    }
    return *found * scaleOf(face);
}

QList<quint32> FontMetrics::glyphIndexes(const QString& text) const
{
    return isValid() ? m_font.glyphIndexesForString(text) : QList<quint32>(text.size(), 0);
}

QList<QPointF> FontMetrics::advances(const QList<quint32>& glyphs) const
{
    QList<QPointF> advances;
    advances.reserve(glyphs.size());
    for (const quint32 glyph : glyphs)
        advances.append(QPointF(advance({glyph, m_face}), 0));
    return advances;
}

bool FontMetrics::supportsCharacter(char32_t character) const
{
    return isValid() && (m_font.supportsCharacter(static_cast<uint>(character)) ||
                         fallbackGlyph(character).face);
}

QRawFont FontMetrics::rawFont(const Glyph& glyph) const
{
    if (!isValid() || !glyph.face || glyph.face == m_face)
        return m_font;
    QRawFont font = glyph.face->design;
    font.setPixelSize(m_font.pixelSize());
    return font;
}

QPainterPath FontMetrics::glyphOutline(const Glyph& glyph, const QTransform& placement) const
{
    if (!isValid() || !glyph.face)
        return QPainterPath();
    const Face& face = *glyph.face;
    QPainterPath outline;
    {
        const QMutexLocker lock(&face.mutex);
        auto found = face.outlines.constFind(glyph.index);
        if (found == face.outlines.constEnd())
            found = face.outlines.insert(glyph.index, face.design.pathForGlyph(glyph.index));
        outline = *found;
    }
    const double scale = scaleOf(face);
    return (QTransform::fromScale(scale, scale) * placement).map(outline);
}

} // namespace pf
