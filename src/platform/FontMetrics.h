#pragma once

#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTransform>

#include <memory>

namespace pf {

// The metrics of a font by name and size, in the units of the size (points
// for a size in points), as text layout and glyph outlines need them. The
// descender is negative: it lies below the baseline. Metrics, advances and
// outlines are read at the font's design size and scaled, without hinting or
// rounding, so that they scale exactly with the size.
class FontMetrics {
public:
    // What is read of one face at its design size, shared by every FontMetrics of that face
    // and kept for the run of the program: the font engine reads a glyph again on every
    // question at a size it does not hint.
    struct Face;

    // A glyph and the face it comes from: the font's own face, or the face the font
    // configuration falls back on for a character the font lacks. An invalid font's glyphs
    // have no face.
    struct Glyph {
        quint32 index = 0;
        const Face* face = nullptr;
    };

    // An unknown name resolves like any other through the font configuration
    // (to its fallback), and an empty one to the application's default font; isValid() is
    // false only when no font can be loaded or the size is not a positive finite number.
    FontMetrics(const QString& fontName, double size);
    // The metrics of the name and size, made once and shared by every caller that asks for the
    // same: making them loads a font engine at the size, too costly for each text. The cache
    // holds a bounded number of fonts; metrics handed out stay valid as long as they are held.
    static std::shared_ptr<const FontMetrics> shared(const QString& fontName, double size);

    bool isValid() const { return m_font.isValid(); }
    // The installed family drawing happens with ("Noto Sans CJK JP" for "Osaka").
    QString familyName() const { return m_font.familyName(); }
    double size() const { return m_size; }

    double ascender() const;
    double descender() const;
    double leading() const;
    // ascender − descender + leading
    double lineHeight() const;

    // One glyph a character of `text`: the font's own, or, for a character it lacks, that of
    // the face the font configuration falls back on (as the platform's text layout does);
    // the font's glyph 0 (its box for a missing character) when no installed face has it.
    // Every text is set with these, so that a text shows the same characters whichever way
    // it runs.
    QList<Glyph> glyphs(const QString& text) const;
    double advance(const Glyph& glyph) const;
    // The glyph's outline at the size, y down from the baseline origin as QRawFont gives it,
    // then placed by the transform; empty for an invalid font.
    QPainterPath glyphOutline(const Glyph& glyph, const QTransform& placement = {}) const;
    // Whether the font, or a face it falls back on, has the character.
    bool supportsCharacter(char32_t character) const;

    // The font's own glyphs for the characters of `text` (0 where it has none), and their
    // advances (pair kerning is not applied), for texts of the program's own in a font that
    // has all their characters.
    QList<quint32> glyphIndexes(const QString& text) const;
    QList<QPointF> advances(const QList<quint32>& glyphs) const;
    // For glyph runs: the font at the size, but at most 16384 units, beyond which the
    // font engine overflows. Outlines and metrics of any size come from the functions
    // above.
    const QRawFont& rawFont() const { return m_font; }
    // The same for the face a glyph comes from: the font's own, or a fallback face made at
    // the size on each call (keep it for many glyphs).
    QRawFont rawFont(const Glyph& glyph) const;

    // The faces found so far for characters the font lacks, kept for the font as asked for.
    struct Fallbacks;

private:
    // The glyph of a character the font lacks; one without a face when no face has it.
    Glyph fallbackGlyph(char32_t character) const;
    double scaleOf(const Face& face) const;

    QRawFont m_font;
    const Face* m_face = nullptr;
    // Shared by every FontMetrics of the font, which may add to it.
    Fallbacks* m_fallbacks = nullptr;
    // The font as asked for, at the size the faces are looked up at: the fallbacks depend on
    // the name asked for, not only on the face it resolved to.
    QFont m_request;
    double m_size = 0.0;
};

} // namespace pf
