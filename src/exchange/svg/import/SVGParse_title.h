#pragma once

#include "exchange/svg/import/SVGParse.h"

// A "title" or "desc": keeps its text (the last piece the reader delivered) and makes
// nothing.
class SVGParse_title : public SVGParse {
public:
    using SVGParse::SVGParse;
    ~SVGParse_title() override;

    const QString& text() const { return m_text; }
    void getCharacters(const QString& text, const SVGParseInfo& info,
                       KRVGeneralManager& general) override;

private:
    QString m_text;
};
