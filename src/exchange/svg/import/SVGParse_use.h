#pragma once

#include "exchange/svg/import/SVGParse_g.h"

#include <QPointF>

#include <optional>

// A "use": a fresh copy of the shape of the element it names, moved by the use's x and y and
// then its own transform. The copy inherits the use's presentation properties (for that copy
// only) where the element leaves them unset, as if it stood inside the use. A use of itself
// or of an element around it gives nothing there.
class SVGParse_use : public SVGParse_g {
public:
    SVGParse_use(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_use() override;

    // The move by x and y; nothing when both are 0.
    const std::optional<QPointF>& origin() const { return m_origin; }

    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;
    // The move by x and y, then the use's own transform.
    std::optional<QTransform> transformOfContent() const override;

private:
    std::optional<QPointF> m_origin;
};
