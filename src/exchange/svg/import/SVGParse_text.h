#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

#include <QList>

#include <vector>

class SVGParse_tspan;

// A "text" element: its own characters and its spans, in reading order. Each run of text
// (before, between and after the spans, and each span's) becomes a letter of its own; a run
// without its own place continues where the one before it ended.
class SVGParse_text : public SVGParse_graphic {
public:
    // A run: the text's own characters (no span) or a span.
    struct Run {
        QString chars;
        SVGParse_tspan* span = nullptr;
    };

    // Reads "x" and "y" as lists of lengths and the first lengths of "dx" and "dy", in points.
    SVGParse_text(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_text() override;

    // Every piece of the text's own characters in order, white space between tags included;
    // null until some came.
    const QString& chars() const { return m_chars; }
    const std::vector<SVGParse_tspan*>& tspans() const { return m_tspans; }
    const std::vector<Run>& runs() const { return m_runs; }
    const QList<double>& x_array() const { return m_xArray; }
    const QList<double>& y_array() const { return m_yArray; }
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }

    void getCharacters(const QString& text, const SVGParseInfo& info,
                       KRVGeneralManager& general) override;
    // Keeps spans; drops any other child.
    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;

    // The letter of the one run that shows, or a group of the letters of several, in reading
    // order; each placed with its baseline on the run's y (the baseline correction of its font
    // taken off) and, by the text anchor, along the stretch of runs from one given x to the
    // next. Then the clip and mask groups and the text's own transform. None when no run shows
    // anything but blanks.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    QString m_chars;
    std::vector<SVGParse_tspan*> m_tspans;
    std::vector<Run> m_runs;
    QList<double> m_xArray;
    QList<double> m_yArray;
    double m_dx = 0;
    double m_dy = 0;
};
