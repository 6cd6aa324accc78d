#pragma once

#include "exchange/svg/import/SVGParse_g.h"

// A "switch": only the first child whose conditions hold is drawn.
class SVGParse_switch : public SVGParse_g {
public:
    using SVGParse_g::SVGParse_g;
    ~SVGParse_switch() override;

    // The first child whose "systemLanguage" names one of the user's languages (a tag or its
    // primary part) and that asks for no extension ("requiredExtensions"); a condition that
    // is not given holds.
    std::vector<SVGParse*> renderedGraphics() const override;
    static bool conditionsHold(const SVGParse& element, const QStringList& userLanguages);
};
