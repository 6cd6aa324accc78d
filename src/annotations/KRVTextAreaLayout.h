#pragma once

#include "platform/TextStorage.h"

#include <QRectF>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

// The rich text of a text area laid out in lines of a given length, in points, in the line
// frame: lines run along +u from u = 0 and follow each other down +v from v = 0 (y down).
// Horizontal text is drawn in that frame as it is; vertical text is meant to be turned a
// quarter turn clockwise, so that lines run down the page and follow each other leftwards: its
// punctuation takes the vertical forms and its wide characters are drawn upright.
//
// Every paragraph (ended by a line feed, a carriage return, CR LF or U+2029) is broken into
// lines at word boundaries, or anywhere within a word longer than a line. A line's character
// range includes the paragraph end that follows its last line.
class KRVTextAreaLayout {
public:
    struct Fragment {
        // The room the line's text takes: its natural width and the line's height.
        QRectF usedRect;
        // How far below the top of the used rect the line's baseline runs.
        double ascent = 0;
        qsizetype location = 0;
        qsizetype length = 0;
    };

    // Lines of lineLength points; a length that is not a positive finite number lays one
    // character or word a line.
    KRVTextAreaLayout(const pf::TextStorage& storage, bool vertical, double lineLength);
    ~KRVTextAreaLayout();
    KRVTextAreaLayout(const KRVTextAreaLayout&) = delete;
    KRVTextAreaLayout& operator=(const KRVTextAreaLayout&) = delete;

    bool isVertical() const { return m_vertical; }
    double lineLength() const { return m_lineLength; }
    const std::vector<Fragment>& fragments() const { return m_fragments; }

    // The characters of the lines that lie wholly within `depth` points across the lines,
    // from the first: the text a container of that depth holds.
    qsizetype characterCountWithinDepth(double depth) const;
    // The union of the lines' used rects; the zero rect without lines.
    QRectF usedRect() const;

    // Draws the backgrounds and then the glyphs of the lines that end at or before
    // characterCount, into the painter in the line frame (points); the glyphs of a slanted run
    // lean about their baseline as a one-line text's do.
    void draw(QPainter& painter, qsizetype characterCount) const;

    // Tab stops lie every tabInterval points along a line (80 pixels at the usual 96 dots an
    // inch), whatever the screen's resolution.
    static constexpr double tabInterval = 60;
    // How the lines of a text area are broken and measured, in the drawing and in the in-place
    // editor alike: at word boundaries (anywhere within a word longer than a line), by the
    // fonts' design metrics (widths scale exactly with the size), tab stops the distance apart
    // in the units of the layout that takes the option.
    static QTextOption lineOption(double tabStopDistance);

    // The font a run of text is set in: the family by name (resolved through the font
    // configuration) at the size in points, unhinted so that sizes scale exactly.
    static QFont fontForAttributes(const pf::TextAttributes& attributes);
    // The font a run shows in at pixelsPerPoint pixels a point on the device (the in-place
    // editor on the screen), so that the text takes the room there that the drawing gives it,
    // scaled: letter spacing and size scaled, the size's rounding to whole pixels made up for
    // by a stretch.
    static QFont fontForAttributesShownOn(const pf::TextAttributes& attributes,
                                          double pixelsPerPoint, const QPaintDevice& device);
    // The font name that sets a one-line text in that font: the run's own name, or for a run
    // that names none the family of the application's default font, which it is laid out in.
    static QString fontNameForAttributes(const pf::TextAttributes& attributes);

private:
    struct Paragraph {
        std::unique_ptr<QTextLayout> layout;
        qsizetype location = 0;
        qsizetype firstFragment = 0;
    };

    void drawHorizontalLine(QPainter& painter, const QTextLine& line,
                            const Paragraph& paragraph) const;
    void drawVerticalLine(QPainter& painter, const QTextLine& line,
                          const Paragraph& paragraph) const;
    // Calls each(from, to, attributes) for the stretches of the runs within [from, to).
    template <class F> void forEachRunIn(qsizetype from, qsizetype to, F each) const;

    QString m_text;
    std::vector<pf::TextRun> m_runs;
    std::vector<qsizetype> m_runStarts;
    bool m_vertical = false;
    double m_lineLength = 0;
    std::vector<Paragraph> m_paragraphs;
    std::vector<Fragment> m_fragments;
};
