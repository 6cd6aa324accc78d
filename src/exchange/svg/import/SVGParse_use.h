#pragma once

#include "exchange/svg/import/SVGParse_g.h"

#include <QPointF>

#include <optional>

// A "use": a fresh copy of the shape of the element it names, with the use's presentation
// properties behind the element's own (for that copy only), moved by the use's x and y and
// then its own transform. A use of itself or of an element around it gives nothing there.
class SVGParse_use : public SVGParse_g {
public:
    SVGParse_use(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_use() override;

    // The move by x and y; nothing when both are 0.
    const std::optional<QPointF>& origin() const { return m_origin; }

    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    std::optional<QPointF> m_origin;
};
