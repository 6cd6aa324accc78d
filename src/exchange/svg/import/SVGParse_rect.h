#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

// A "rect" element: a rectangle with rounded corners. A missing radius takes the other's
// value, and both are at most half the side they round; a width or height that is not
// positive makes no shape.
class SVGParse_rect : public SVGParse_graphic {
public:
    SVGParse_rect(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_rect() override;

    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // The radii as the shape gets them: defaulted and clamped.
    double rx() const;
    double ry() const;

    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    double m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    // Negative radii count as not given.
    std::optional<double> m_rx, m_ry;
};
