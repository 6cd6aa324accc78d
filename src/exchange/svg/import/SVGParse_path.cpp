/*
 * Reads the path data once, in the constructor, and builds both the shapes and the marker vertices
 * from that one result. Without readable data there are no vertices and no shape.
 */
#include "exchange/svg/import/SVGParse_path.h"

#include "boolean/KRVGLOperationController.h"
#include "exchange/svg/import/SVGMarkerVertex.h"
#include "shapes/KRVShape.h"

SVGParse_path::SVGParse_path(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_graphic(parent, info)
{
    // A missing attribute leaves m_pathData empty, which markerVertices and createShapeWithGeneral
    // both test before reading it.
    if (const auto d = attributeDic().constFind(QStringLiteral("d"));
        d != attributeDic().constEnd()) {
        m_pathString = *d;
        m_pathData = bezierPathsFromString(m_pathString);
    }
}

SVGParse_path::~SVGParse_path() = default;

std::vector<SVGMarkerVertex> SVGParse_path::markerVertices() const
{
    return m_pathData ? SVGMarkerVerticesOfPath(m_pathData->path) : std::vector<SVGMarkerVertex>();
}

std::shared_ptr<KRVShape> SVGParse_path::createShapeWithGeneral(KRVGeneralManager& general)
{
    if (!m_pathData)
        return nullptr;
    KRVGLOperationController::ShapeArray shapes;
    KRVGLOperationController& builder = KRVGLOperationController::sharedGLOperationController();
    if (m_pathData->isCurve)
        builder.createSplinesFromSVGBezierPath(shapes, &m_pathData->path);
    else
        builder.createPolygonsFromBezierPath(shapes, &m_pathData->path);
    if (shapes.empty())
        return nullptr;
    // One section item is fetched for the whole path, so its separate outlines land in the same
    // section.
    const std::shared_ptr<KRVSectionItem> section = currentSectionItemWithGeneral(general);
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        shape->setSectionItem(section);
        shape->setAttributesFromSVGGraphic(*this, general);
    }
    // Attributes are set on each shape before this point, because the list is moved into the group
    // here and is no longer usable.
    return finishShape(groupWithMarkers(std::move(shapes), general), general);
}
