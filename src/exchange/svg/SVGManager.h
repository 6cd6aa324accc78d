#pragma once

#include "exchange/svg/SVGParse_transform.h"
#include "exchange/svg/SVGParse_value.h"

#include <memory>

// The base of the SVG import and export managers: owns the length and transform services
// and answers for them, so that every element and template asks its manager.
class SVGManager {
public:
    SVGManager();
    virtual ~SVGManager();

    SVGParse_value& svg_value() const { return *m_value; }
    SVGParse_transform& svg_transform() const { return *m_transform; }

    double svgValue(QStringView text) const;
    std::optional<QString> svgStringValue(double value, QStringView unit) const;
    NSRect svgRect(NSRect rect, QStringView unit) const;
    QString unitFromString(QStringView text) const;
    double ratioForUnit(QStringView unit) const;
    std::optional<pf::AffineTransform> svgTransform(QStringView text) const;
    QString svgStringOfTransform(const std::optional<pf::AffineTransform>& transform) const;

    // No conversion consults these: "em", "ex" and "px" lengths are plain numbers.
    double currentFontSize() const { return 0; }
    double currentFontXHeight() const { return 0; }
    double currentPixcel() const { return 0; }

private:
    std::unique_ptr<SVGParse_value> m_value;
    std::unique_ptr<SVGParse_transform> m_transform;
};
