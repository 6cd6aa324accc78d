#pragma once

#include "exchange/svg/import/SVGParse.h"
#include "platform/AffineTransform.h"
#include "platform/Color.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class KRVGradient;

// A "linearGradient" paint server, and the base of the radial one. Attributes it lacks, and
// its stops when it has none, come from the gradient it names with "href" (as editors write
// a gradient once and place it by reference), following the chain to its end or to a loop.
// Every fill made from it is a new gradient with stops of its own.
class SVGParse_linearGradient : public SVGParse {
public:
    // Registers the gradient under its id.
    SVGParse_linearGradient(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_linearGradient() override;

    struct Stop {
        pf::Color color;
        double location = 0;
    };

    // 0 for a linear gradient, 1 for a radial one.
    virtual unsigned long type() const { return 0; }

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;
    KRVFill paintServerFillInShape(KRVShape& shape, const SVGParse_graphic& element,
                                   KRVGeneralManager& general) override;

    // The attribute from this gradient or the first along its chain that gives it; a null
    // text when none does.
    QString chainAttribute(const QString& name) const;
    // The stops of this gradient, or of the first along its chain that has any, in order:
    // each location at least the one before.
    std::vector<Stop> stops() const;
    // Whether coordinates are fractions of the filled shape's bounds (the default) rather
    // than user space lengths.
    bool isObjectBoundingBox() const;
    // "gradientTransform" along the chain; the identity when none gives it.
    pf::AffineTransform gradientTransform() const;
    // A coordinate attribute along the chain: a fraction of the bounds (a percentage over
    // 100) in bounding box units, a length in user space (a percentage of the viewport's
    // side along the axis); the fallback, a fraction, when nothing gives it.
    double coordinate(const QString& name, double fallback, bool alongX) const;

    // A new gradient of the type with fresh copies of the stops, owned by it.
    std::shared_ptr<KRVGradient> newGradient() const;
    // The linear fill: stored start and end from (x1, y1) to (x2, y2) through the page
    // transform, and the angle of that vector as the shape shows it (through the gradient
    // transform, the shape's bounds for bounding box units, and the page transform).
    std::shared_ptr<KRVGradient> linearGradientInShape(KRVShape& shape,
                                                       KRVGeneralManager& general) const;

protected:
    // The page transform of the enclosing "svg"; the identity outside one.
    pf::AffineTransform pageTransform(KRVGeneralManager& general) const;
    // Gradient space to user space: the gradient transform, then for bounding box units the
    // unit square onto the bounds (a unit square without them).
    QTransform userTransform(const std::optional<QRectF>& bounds) const;

private:
    // This gradient and those it names, in order, each once.
    std::vector<const SVGParse_linearGradient*> chain() const;

    std::vector<Stop> m_stops;
};
