#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

// A "circle" element, or an "ellipse" (radii "rx" and "ry" in place of "r"); both become a
// circle shape in the box of the radii. A radius that is not positive makes no shape.
class SVGParse_circle : public SVGParse_graphic {
public:
    SVGParse_circle(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_circle() override;

    double cx() const { return m_cx; }
    double cy() const { return m_cy; }
    double rx() const { return m_rx; }
    double ry() const { return m_ry; }

    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    double m_cx = 0, m_cy = 0, m_rx = 0, m_ry = 0;
};
