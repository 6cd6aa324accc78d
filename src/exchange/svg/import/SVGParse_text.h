#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

#include <vector>

class SVGParse_tspan;

// A "text" element: its own characters (those between its spans too) and its spans.
class SVGParse_text : public SVGParse_graphic {
public:
    using SVGParse_graphic::SVGParse_graphic;
    ~SVGParse_text() override;

    // Every piece of text in order, white space between tags included; null until some came.
    const QString& chars() const { return m_chars; }
    const std::vector<SVGParse_tspan*>& tspans() const { return m_tspans; }

    void getCharacters(const QString& text, const SVGParseInfo& info,
                       KRVGeneralManager& general) override;
    // Keeps spans; drops any other child.
    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;

private:
    QString m_chars;
    std::vector<SVGParse_tspan*> m_tspans;
};
