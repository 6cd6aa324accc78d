#pragma once

#include "exchange/svg/import/SVGParse_linearGradient.h"

// A "radialGradient": centre, radius and focus by SVG's defaults (the centre and radius at
// half the bounds, the focus on the centre).
//
// Where the page shows the gradient as a circle centred inside the shape's bounds, with the
// focus on the centre and its ends padded, the fill is a radial gradient (which reaches
// from the centre to the far corner of the bounds) whose stops are moved in so that the last
// lies on the circle. Any other (an ellipse, as bounding box units make on a shape that is no
// square; a focus off the centre; a reflected or repeated gradient) is drawn as the page
// shows it into a pattern image that covers the shape's bounds once.
class SVGParse_radialGradient : public SVGParse_linearGradient {
public:
    using SVGParse_linearGradient::SVGParse_linearGradient;
    ~SVGParse_radialGradient() override;

    unsigned long type() const override { return 1; }
    KRVFill paintServerFillInShape(KRVShape& shape, const SVGParse_graphic& element,
                                   KRVGeneralManager& general) override;

    // The fill of the shape the element makes, as above. A radial gradient also keeps the
    // focus (start) and centre (end) on the page, radii 0 and r (its length on the page),
    // and the centre's place in the shape's bounds (−1…1 on each axis, y up).
    KRVFill radialGradientInShape(KRVShape& shape, const SVGParse_graphic& element,
                                  KRVGeneralManager& general) const;

private:
    // The circle and the focus in the gradient's space.
    struct Circle {
        QPointF centre;
        double radius = 0;
        QPointF focus;
    };
    Circle circle() const;
    // The gradient drawn into a pattern image over the outline's bounds on the page, for a
    // shape whose user space maps onto the section's display through that transform.
    KRVFill imageInShape(KRVShape& shape, const QTransform& gradientToDisplay,
                         const QTransform& userToDisplay) const;
};
