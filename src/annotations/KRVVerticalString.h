#pragma once

#include "annotations/KRVTextLine.h"
#include "geometry/KRVPoint.h"

#include <QTransform>

// One line of text set vertically: the line of KRVTextLine turned a quarter turn clockwise
// (270 degrees), so that it runs from top to bottom; with the vertical-forms attribute on its
// full-width characters stand upright. Made for one measurement or one drawing: the line is
// set once, in the constructor.
class KRVVerticalString {
public:
    KRVVerticalString(const QString& string, const KRVStringAttributes& attributes);

    // From the horizontal line's ink bounds (x, y, w, h): (x, y, 1.4 × h, w), the same origin
    // with the line's height made the width, a little wider, and its width the height. The
    // zero rect for a line without ink.
    KRVRect imageBounds() const;
    // The line drawn in the rect of the current graphics context: its baseline runs down the
    // rect's vertical centre line from the top edge, the glyphs' ascent pointing right.
    void drawInRect(KRVRect rect) const;
    // The glyph outlines as drawInRect places them.
    QPainterPath outlineInRect(KRVRect rect) const;
    // The mapping of drawInRect from the line's frame: (u, v) goes to
    // (x + width / 2 + v, y + height − u).
    static QTransform lineTransformInRect(KRVRect rect);

private:
    KRVTextLine m_line;
};
