#pragma once

#include "exchange/svg/import/SVGParse_graphic.h"
#include "geometry/KRVPoint.h"

#include <vector>

struct SVGMarkerVertex;

// A "marker": a small drawing placed at the vertices of the lines, polylines, polygons and
// paths that name it. It draws nothing where it stands; each request places a fresh copy of
// its content, scaled from its view box to its size (times the stroke width unless its units
// are the user space), turned by its orientation and moved onto the vertex.
class SVGParse_marker : public SVGParse_graphic {
public:
    // Registers the marker under its id.
    SVGParse_marker(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_marker() override;

    enum class Position { Start, Mid, End };
    // "marker-start", "marker-mid" and "marker-end".
    static QString propertyName(Position position);

    const std::optional<NSRect>& viewBox() const { return m_viewBox; }
    // The child graphics, whose shapes make the content.
    const std::vector<SVGParse_graphic*>& graphics() const { return m_graphics; }
    double markerWidth() const { return m_markerWidth; }
    double markerHeight() const { return m_markerHeight; }

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;
    // None: a marker is drawn only where an outline places it.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;
    // Known only at the vertex a copy is placed on.
    std::optional<QTransform> transformOfContent() const override { return std::nullopt; }
    // The content as one shape (a group of several children), with the marker's own
    // transform; none without children that make a shape, or while the content is being made
    // already (a marker whose content names it).
    std::shared_ptr<KRVShape> contentShapeWithGeneral(KRVGeneralManager& general);

    // The transform from the marker's content onto the vertex: the reference point moved to
    // the origin, scaled, turned, then moved to the vertex. strokeWidth in user units.
    pf::AffineTransform placement(const SVGMarkerVertex& vertex, Position position,
                                  double strokeWidth) const;
    // The turn at the vertex in radians: "auto" follows the outline, "auto-start-reverse"
    // too but turned back at the start, a number is degrees, anything else 0.
    double angleAt(const SVGMarkerVertex& vertex, Position position) const;
    // A new copy of the content placed at the vertex of the marked element; none when the
    // content makes nothing.
    std::shared_ptr<KRVShape> createShapeForGraphic(SVGParse_graphic& graphic,
                                                    const SVGMarkerVertex& vertex,
                                                    Position position, KRVGeneralManager& general);

private:
    std::optional<NSRect> m_viewBox;
    QString m_markerUnits = QStringLiteral("strokeWidth");
    QString m_preserveAspectRatio;
    double m_refX = 0, m_refY = 0;
    double m_markerWidth = 3, m_markerHeight = 3;
    QString m_orient;
    std::vector<SVGParse_graphic*> m_graphics;
    bool m_makingContent = false;
};
