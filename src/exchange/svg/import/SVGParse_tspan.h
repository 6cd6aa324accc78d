#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

// A "tspan" element of a text: its characters.
class SVGParse_tspan : public SVGParse_graphic {
public:
    using SVGParse_graphic::SVGParse_graphic;
    ~SVGParse_tspan() override;

    const QString& chars() const { return m_chars; }

    void getCharacters(const QString& text, const SVGParseInfo& info,
                       KRVGeneralManager& general) override;

private:
    QString m_chars;
};
