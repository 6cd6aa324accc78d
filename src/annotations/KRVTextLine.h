#pragma once

#include "annotations/KRVStringAttributes.h"
#include "geometry/KRVPoint.h"

#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <vector>

// One line of text set in the attributes, in the line's own frame: the baseline runs along +x
// from (0, 0), y up, lengths in the font's units. Glyphs are measured from their outlines
// without hinting, so widths scale linearly with the size; a character the font lacks is set
// from the face it falls back on (pf::FontMetrics::glyphs). Every character advances by its
// glyph's advance times e^expansion plus the kern. With vertical forms on, the line is meant
// to be turned down the page (KRVVerticalString): full-width characters are set upright in a
// cell as long as their advance, and every glyph's em box is centred on the baseline, which
// becomes the column's centre line.
class KRVTextLine {
public:
    KRVTextLine(const QString& text, const KRVStringAttributes& attributes);

    // The advance of the whole line, the last character's kern included.
    double width() const { return m_width; }
    // Above and below the baseline (both ≥ 0), and the gap between lines.
    double ascent() const;
    double descent() const;
    double leading() const;
    // The width and the height of one line (ascent + descent + leading): the room the text
    // takes.
    KRVSize size() const;
    // The bounds of the glyphs' ink; the zero rect for a line without ink.
    KRVRect imageBounds() const;
    // The glyph outlines (non-zero winding), built on each call.
    QPainterPath outline() const;

    // Into the current graphics context, the baseline starting at the point: the background
    // colour over the line's box, then the glyphs in the foreground colour (black without
    // one). Nothing without a current context.
    void drawAtPoint(QPointF baselineOrigin) const;
    // Only the background box of drawAtPoint.
    void drawBackgroundAtPoint(QPointF baselineOrigin) const;

private:
    struct Glyph {
        pf::FontMetrics::Glyph glyph;
        // The glyph origin on the baseline and its advance before expansion.
        double pen = 0;
        double advance = 0;
        bool upright = false;
    };

    KRVStringAttributes m_attributes;
    std::vector<Glyph> m_glyphs;
    double m_width = 0;
};
