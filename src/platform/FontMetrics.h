#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <memory>

namespace pf {

// The metrics of a font by name and size, in the units of the size (points
// for a size in points), as text layout and glyph outlines need them. The
// descender is negative: it lies below the baseline. Metrics, advances and
// outlines are read at the font's design size and scaled, without hinting or
// rounding, so that they scale exactly with the size.
class FontMetrics {
public:
    // An unknown name resolves like any other through the font configuration
    // (to its fallback); isValid() is false only when no font can be loaded
    // or the size is not a positive finite number.
    FontMetrics(const QString& fontName, double size);

    bool isValid() const { return m_font.isValid(); }
    // The installed family drawing happens with ("Noto Sans CJK JP" for "Osaka").
    QString familyName() const { return m_font.familyName(); }
    double size() const { return m_size; }

    double ascender() const;
    double descender() const;
    double leading() const;
    // ascender − descender + leading
    double lineHeight() const;

    // Glyphs of the font for the characters of `text` (0 where it has none),
    // and their advances (pair kerning is not applied).
    QList<quint32> glyphIndexes(const QString& text) const;
    QList<QPointF> advances(const QList<quint32>& glyphs) const;
    bool supportsCharacter(char32_t character) const;
    // The glyph's outline at the size, y down from the baseline origin as
    // QRawFont gives it; empty for an invalid font.
    QPainterPath glyphOutline(quint32 glyph) const;

    // For glyph runs: the font at the size, but at most 16384 units, beyond which the
    // font engine overflows. Outlines and metrics of any size come from the functions
    // above.
    const QRawFont& rawFont() const { return m_font; }

    // What is read of a face at its design size, kept for every FontMetrics
    // of that face: the font engine reads a glyph again on every question at
    // a size it does not hint.
    struct DesignGlyphs;

private:
    QRawFont m_font;
    std::shared_ptr<DesignGlyphs> m_glyphs;
    // The same font at its units per em, and the factor from its units to the
    // size.
    QRawFont m_designFont;
    double m_designScale = 0.0;
    double m_size = 0.0;
};

} // namespace pf
