#pragma once

#include "exchange/svg/import/SVGParse.h"
#include "platform/Color.h"

// A gradient's "stop": a colour with its opacity at an offset. Its values come from its own
// attributes and, overriding them, its "style" declarations; never from style sheets or
// parents.
class SVGParse_stop : public SVGParse {
public:
    SVGParse_stop(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_stop() override;

    // Black without "stop-color"; a colour it cannot read is black too.
    const pf::Color& color() const { return m_color; }
    // The offset as a fraction: a number, or a percentage divided by 100, clamped to 0…1.
    double offset() const { return m_offset; }

private:
    pf::Color m_color = pf::Color(0, 0, 0);
    double m_offset = 0;
};
