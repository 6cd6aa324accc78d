/*
 * Reads the points of a line, polyline or polygon in the constructor and later builds one polygon
 * shape, or the marker vertices, from the stored list. The closed flag is set only for a polygon
 * and goes to both results.
 */
#include "exchange/svg/import/SVGParse_polyline.h"

#include "curves/KRVVertexes.h"
#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGMarkerVertex.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "shapes/KRVPolygon.h"

SVGParse_polyline::SVGParse_polyline(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_graphic(parent, info)
{
    if (elementName() == QLatin1StringView("line")) {
        // A line has no list to take a unit from, so that of x1 stands for the element. The early
        // return leaves the outline open.
        setSvg_unit(manager().unitFromString(attributeDic().value(QStringLiteral("x1"))));
        m_points = {{lengthAttribute(QStringLiteral("x1")), lengthAttribute(QStringLiteral("y1"))},
                    {lengthAttribute(QStringLiteral("x2")), lengthAttribute(QStringLiteral("y2"))}};
        return;
    }
    QString unit;
    m_points = pointsFromString(attributeDic().value(QStringLiteral("points")), manager(), unit);
    setSvg_unit(unit);
    m_isPathClosed = elementName() == QLatin1StringView("polygon");
}

SVGParse_polyline::~SVGParse_polyline() = default;

std::vector<KRVPoint> SVGParse_polyline::pointsFromString(QStringView text,
                                                          const SVGManager& manager, QString& unit)
{
    std::vector<KRVPoint> points;
    double x = 0;
    // Tells whether x holds a number still waiting for its y: "10,20 30" stores the point (10,
    // 20), and the 30 is still waiting when the text ends.
    bool hasX = false;
    qsizetype pos = skipSVGSpace(text, 0);
    while (pos < text.size()) {
        const qsizetype start = pos;
        if (!svgScanNumber(text, pos))
            break;
        // A unit written after the number, though the grammar has none, is read with it.
        while (pos < text.size() && (text[pos].isLetter() || text[pos] == u'%'))
            ++pos;
        const QStringView token = text.sliced(start, pos - start);
        // True for the first number only; a text without numbers leaves unit as the caller passed
        // it.
        if (points.empty() && !hasX)
            unit = manager.unitFromString(token);
        const double value = manager.svgValue(token);
        if (hasX)
            points.push_back({x, value, 0});
        else
            x = value;
        hasX = !hasX;
        pos = skipSVGCommaSpace(text, pos);
    }
    return points;
}

std::shared_ptr<KRVShape> SVGParse_polyline::createShapeWithGeneral(KRVGeneralManager& general)
{
    auto shape = createShapeOfClass<KRVPolygon>(general);
    // A new outline: filled directly, there is nothing to undo or refresh yet.
    const std::shared_ptr<KRVVertexes>& outline = shape->outLine();
    // The points and the closed flag go in before attributes and markers, so both work on a
    // finished outline.
    outline->vertexes() = m_points;
    outline->setIsPathClosed(m_isPathClosed);
    shape->setAttributesFromSVGGraphic(*this, general);
    return finishShape(groupWithMarkers({shape}, general), general);
}

std::vector<SVGMarkerVertex> SVGParse_polyline::markerVertices() const
{
    return SVGMarkerVerticesOfPoints(m_points, m_isPathClosed);
}
