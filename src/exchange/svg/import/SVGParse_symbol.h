#pragma once

#include "exchange/svg/import/SVGParse_g.h"
#include "geometry/KRVPoint.h"

#include <QRectF>

#include <optional>

// A "symbol": a drawing defined once and drawn only through a "use", which gives it its
// viewport: at the symbol's x and y, as wide and high as the use says (else as the symbol
// says, else as the viewport around the use). The view box is fitted into the viewport as
// "preserveAspectRatio" says, and what falls outside the viewport is clipped away unless
// "overflow" lets it show. Where it stands it draws nothing.
class SVGParse_symbol : public SVGParse_g {
public:
    SVGParse_symbol(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_symbol() override;

    const std::optional<NSRect>& viewBox() const { return m_viewBox; }
    // The viewport in the user space the element stands in (a use's, when one draws it).
    QRectF viewport() const;
    // The view box's size, or the viewport's without one.
    std::optional<QSizeF> viewportSizeOfContent() const override;
    // The view box fitted into the viewport, then the element's own transform.
    std::optional<QTransform> transformOfContent() const override;

    // The content in the viewport when a use draws the symbol; nothing otherwise.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

protected:
    // The view box fitted into the viewport; without one, the move to the viewport's corner.
    pf::AffineTransform fitOfContent() const;

    // The children's shapes as one group fitted into the viewport (moved to its corner
    // without a view box) and, unless the overflow is visible, clipped to it; then the
    // element's clip, mask and own transform. None when the viewport has no area or no child
    // makes a shape.
    std::shared_ptr<KRVShape> shapeInViewport(KRVGeneralManager& general);

private:
    std::optional<NSRect> m_viewBox;
};
