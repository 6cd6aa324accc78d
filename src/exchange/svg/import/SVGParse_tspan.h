#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

#include <optional>

// A "tspan" element of a text: its characters and its place. Without its own "x" or "y" it
// continues where the text before it ended.
class SVGParse_tspan : public SVGParse_graphic {
public:
    // Reads "x", "y", "dx" and "dy" (the first length of each list, in points).
    SVGParse_tspan(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_tspan() override;

    const QString& chars() const { return m_chars; }
    const std::optional<double>& x() const { return m_x; }
    const std::optional<double>& y() const { return m_y; }
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }

    void getCharacters(const QString& text, const SVGParseInfo& info,
                       KRVGeneralManager& general) override;

private:
    QString m_chars;
    std::optional<double> m_x;
    std::optional<double> m_y;
    double m_dx = 0;
    double m_dy = 0;
};
