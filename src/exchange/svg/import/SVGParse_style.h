#pragma once

#include "exchange/svg/import/SVGParse.h"

// A "style" element: its text and CDATA blocks, joined in the order they come, are read as one
// style sheet when the element ends, so that a rule split across pieces stays whole.
class SVGParse_style : public SVGParse {
public:
    SVGParse_style(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_style() override;

    // The "type" attribute as written; not examined.
    const QString& styleType() const { return m_styleType; }
    const QString& styleText() const { return m_text; }

    void getCharacters(const QString& text, const SVGParseInfo& info,
                       KRVGeneralManager& general) override;
    void getCDATA(const QString& text, const SVGParseInfo& info,
                  KRVGeneralManager& general) override;
    void cleanupElement(const SVGParseInfo& info, KRVGeneralManager& general) override;

private:
    QString m_styleType;
    QString m_text;
};
