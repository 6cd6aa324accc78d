/*
 * Reads a marker's attributes, gathers its graphic children and makes a freshly placed copy of
 * their content for a vertex of an outline. The marker gives no shape where it stands in the file;
 * createShapeForGraphic is the way to its content. That method builds the content, asks placement
 * for the turn, scale and shift, and applies them to the new shape. A flag held while the content
 * is made ends markers that lead back to themselves.
 */
#include "exchange/svg/import/SVGParse_marker.h"

#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGMarkerVertex.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "exchange/svg/import/SVGViewBox.h"
#include "geometry/KRVTolerances.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVGroup.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

SVGParse_marker::SVGParse_marker(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_graphic(parent, info)
{
    m_viewBox = SVGViewBoxAttribute(attributeDic());
    setSvg_unit(manager().unitFromString(attributeDic().value(QStringLiteral("refX"))));
    m_refX = lengthAttribute(QStringLiteral("refX"));
    m_refY = lengthAttribute(QStringLiteral("refY"));
    // Presence is tested first because lengthAttribute answers 0 for a missing attribute. That 0
    // would replace the member's initial size and, with a view box, scale the marker to nothing.
    if (hasAttribute(QStringLiteral("markerWidth")))
        m_markerWidth = lengthAttribute(QStringLiteral("markerWidth"));
    if (hasAttribute(QStringLiteral("markerHeight")))
        m_markerHeight = lengthAttribute(QStringLiteral("markerHeight"));
    if (hasAttribute(QStringLiteral("markerUnits")))
        m_markerUnits = attributeDic().value(QStringLiteral("markerUnits")).trimmed();
    m_preserveAspectRatio = attributeDic().value(QStringLiteral("preserveAspectRatio")).trimmed();
    m_orient = attributeDic().value(QStringLiteral("orient")).trimmed();
    if (!svgID().isEmpty())
        manager().setMarker(this, svgID());
}

SVGParse_marker::~SVGParse_marker() = default;

QString SVGParse_marker::propertyName(Position position)
{
    switch (position) {
    case Position::Start:
        return QStringLiteral("marker-start");
    case Position::Mid:
        return QStringLiteral("marker-mid");
    case Position::End:
        break;
    }
    return QStringLiteral("marker-end");
}

void SVGParse_marker::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    // The cast relies on isGraphic being true just for classes derived from SVGParse_graphic. The
    // list holds plain pointers, so the children must stay alive as long as content can be asked
    // for.
    if (child->isGraphic())
        m_graphics.push_back(static_cast<SVGParse_graphic*>(child));
    SVGParse::removeSubElement(child, general);
}

std::shared_ptr<KRVShape> SVGParse_marker::createShapeWithGeneral(KRVGeneralManager&)
{
    return nullptr;
}

std::shared_ptr<KRVShape> SVGParse_marker::contentShapeWithGeneral(KRVGeneralManager& general)
{
    // Content that uses this same marker, such as a path inside it naming it, gets no shape on the
    // second entry. The marker's content is not made through shapeWithGeneral, so the guard there
    // does not cover it. The rollback clears the flag on every way out.
    if (m_makingContent)
        return nullptr;
    const QScopedValueRollback<bool> making(m_makingContent, true);
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (SVGParse_graphic* child : m_graphics) {
        if (std::shared_ptr<KRVShape> shape = child->shapeWithGeneral(general))
            shapes.push_back(std::move(shape));
    }
    if (shapes.empty())
        return nullptr;
    std::shared_ptr<KRVShape> content;
    // A single shape is used as it is; a group is made for two or more, keeping the children's
    // order.
    if (shapes.size() == 1) {
        content = shapes.front();
    } else {
        auto group = createShapeOfClass<KRVGroup>(general);
        for (const std::shared_ptr<KRVShape>& shape : shapes)
            group->addChild(shape);
        content = std::move(group);
    }
    // The marker's own transform goes in before any placement, so it acts in the content's
    // coordinates. The bounds are remade after it, as it may change them.
    applyOwnTransform(*content, general);
    content->makeRealBounds();
    return content;
}

double SVGParse_marker::angleAt(const SVGMarkerVertex& vertex, Position position) const
{
    // The reversed form differs from "auto" at the first vertex alone, by half a turn. On a line
    // running to the right, the marker at the start then points left and the one at the end points
    // right.
    const bool reverse = m_orient == QLatin1StringView("auto-start-reverse");
    if (m_orient == QLatin1StringView("auto") || reverse) {
        switch (position) {
        case Position::Start:
            return vertex.startAngle() + (reverse ? M_PI : 0.0);
        case Position::Mid:
            return vertex.midAngle();
        case Position::End:
            return vertex.endAngle();
        }
    }
    // Any other value is read as a fixed angle in degrees, the same at every vertex, and turned
    // into radians. Text without a number gives 0.
    qsizetype pos = skipSVGSpace(m_orient, 0);
    const std::optional<double> degrees = svgScanNumber(m_orient, pos);
    return degrees ? *degrees / KRVDegreesPerRadian : 0.0;
}

pf::AffineTransform SVGParse_marker::placement(const SVGMarkerVertex& vertex, Position position,
                                               double strokeWidth) const
{
    // Sizes count in stroke widths unless the units are those of user space, so a wider stroke
    // gets a larger marker.
    const double factor = m_markerUnits == QLatin1StringView("userSpaceOnUse") ? 1.0 : strokeWidth;
    double sx = factor, sy = factor;
    if (m_viewBox) {
        // For a marker of 3 by 3, a view box of 10 by 10 and a stroke width of 2, both factors are
        // 0.3 and the scale is 0.6. When the factors differ, the smaller one serves both axes, so
        // the view box keeps its proportions and fits; "none" lets each axis scale alone.
        const double fx = m_markerWidth / m_viewBox->size.width;
        const double fy = m_markerHeight / m_viewBox->size.height;
        if (m_preserveAspectRatio.startsWith(QLatin1StringView("none"))) {
            sx *= fx;
            sy *= fy;
        } else {
            sx *= std::min(fx, fy);
            sy *= std::min(fx, fy);
        }
    }
    // Each operation put in front applies first: move to the vertex (last), turn, scale, and
    // the reference point to the origin (first).
    pf::AffineTransform t;
    t.translateXBy(vertex.point.x(), vertex.point.y());
    t.rotateByRadians(angleAt(vertex, position));
    t.scaleXBy(sx, sy);
    // The reference point is in the content's coordinates, before scaling. With a reference of (5,
    // 5), that point becomes the origin and so lands on the vertex at any angle and scale.
    t.translateXBy(-m_refX, -m_refY);
    return t;
}

std::shared_ptr<KRVShape> SVGParse_marker::createShapeForGraphic(SVGParse_graphic& graphic,
                                                                 const SVGMarkerVertex& vertex,
                                                                 Position position,
                                                                 KRVGeneralManager& general)
{
    const SVGUnArchiveManager::Copying copying(manager());
    // The content is made anew for each call because it is transformed in place below; a shared
    // shape would be moved again by the next vertex.
    std::shared_ptr<KRVShape> shape = contentShapeWithGeneral(general);
    if (!shape)
        return nullptr;
    // The stroke width of the marked outline as a length; SVG's 1 when nothing gives it.
    const QString widthText = graphic.attributeFromName(QStringLiteral("stroke-width"), general);
    // Only a missing property counts as 1. A width written as 0 stays 0 and shrinks the content to
    // nothing, unless the marker's units are those of user space.
    const double strokeWidth = widthText.isNull() ? 1.0 : manager().svgValue(widthText.trimmed());
    {
        // The inner block limits the pause to the transform, so undo registration resumes before
        // the bounds are remade.
        const pf::UndoRegistrationPause pause(general.undoManager());
        shape->transformate(placement(vertex, position, strokeWidth), KRVTransformModeGeneral);
    }
    // The bounds made with the content belong to its place before the move, so they are worked out
    // again here.
    shape->makeRealBounds();
    return shape;
}
