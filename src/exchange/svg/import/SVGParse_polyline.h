#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"
#include "geometry/KRVPoint.h"

#include <vector>

class SVGManager;

// A "polyline", "polygon" or "line" element: an open (polygon: closed) outline through its
// points. A line's points are "x1", "y1" and "x2", "y2".
class SVGParse_polyline : public SVGParse_graphic {
public:
    SVGParse_polyline(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_polyline() override;

    const std::vector<KRVPoint>& points() const { return m_points; }
    bool isPathClosed() const { return m_isPathClosed; }

    // The points of a "points" text, each number a length in points: numbers by the path
    // grammar, separated by white space and at most one comma, or by nothing where a sign
    // starts the next ("10-20" is two). A number refused as outside input ends the list there,
    // and a last x without its y is dropped. The unit of the first number, when given, goes
    // to unit.
    static std::vector<KRVPoint> pointsFromString(QStringView text, const SVGManager& manager,
                                                  QString& unit);

    // Every point a vertex (a polygon's closing segment ends on the first point again).
    std::vector<SVGMarkerVertex> markerVertices() const override;
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    std::vector<KRVPoint> m_points;
    bool m_isPathClosed = false;
};
