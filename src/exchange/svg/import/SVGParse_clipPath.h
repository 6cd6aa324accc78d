#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"

#include <QRectF>

#include <optional>
#include <vector>

// A "clipPath" or a "mask": its content becomes one shape, made anew for every element that
// names it, which puts it last into a group clipped or masked by it. Content in bounding box
// units (clipPathUnits, maskContentUnits) is in fractions of the bounds of the element's
// shape; a mask shows nothing outside its region (maskUnits: fractions of the bounds, the
// default, x and y -10%, width and height 120%; or user space lengths).
class SVGParse_clipPath : public SVGParse_graphic {
public:
    using SVGParse_graphic::SVGParse_graphic;
    ~SVGParse_clipPath() override;

    const std::vector<SVGParse*>& elements() const { return m_elements; }
    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;
    // The content for an element whose shape has those bounds in its user space, as
    // shapeWithGeneral makes shapes.
    std::shared_ptr<KRVShape> shapeForBoundsWithGeneral(const std::optional<QRectF>& bounds,
                                                        KRVGeneralManager& general);
    // The one child's shape, or a group of the children's shapes with the element's
    // attributes; either in the bounds' fractions when the units say so, with the element's
    // own transform, a mask's clipped to its region. None without a child that makes a
    // shape (children that are no graphics are passed over), and in bounding box units
    // without bounds.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

    bool isMask() const { return elementName() == QLatin1StringView("mask"); }
    // The mask's region in the user space of an element whose shape has those bounds; none
    // in bounding box units without bounds, or without area.
    std::optional<QRectF> maskRegion(const std::optional<QRectF>& bounds) const;

private:
    std::vector<SVGParse*> m_elements;
    // The bounds of the shape being clipped or masked while its content is made.
    std::optional<QRectF> m_bounds;
};
