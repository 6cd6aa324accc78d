// The outline road on QPainterPath: shapes keep their outline as a Qt path and stroke it with
// the attributes drawInView would give the outline. The paths are built from the same
// outlines as the Bezier road, so the two roads draw the same curves; the kept paths and
// transforms are caches dropped with the others on every change of geometry.

#include "curves/KRVVertexes.h"
#include "geometry/KRVQtConversions.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShape.h"

#include <cmath>

std::optional<QPainterPath> KRVShape::cgPathRefWithRatio(float)
{
    return std::nullopt;
}

void KRVShape::drawCGPathContext(pf::GraphicsContext& context, const KRVDrawingOptions& options,
                                 float ratio)
{
    if (!visible())
        return;
    const std::shared_ptr<KRVSectionItem> section = sectionItemForView(options);
    if (!section)
        return;
    const bool normal = shapeCondition() == KRVShapeConditionNormal;
    if (normal && !canDrawStroke())
        return;
    const std::optional<QPainterPath> path = cgPathRefWithRatio(ratio);
    const std::optional<pf::Color> color = section->strokeColorOnShape(*this, options);
    if (!path || !color)
        return;
    // An empty Bezier path carries the stroke attributes into the pen.
    pf::BezierPath attributes;
    if (normal)
        section->setAttributesToLinePath(attributes, *this, options, ratio);
    else
        attributes.setLineWidth(section->strokeWidthOnShape(*this, options, ratio));
    const double deviceScale = std::sqrt(std::abs(context.deviceTransform().determinant()));
    context.saveGraphicsState();
    context.strokePath(*path, attributes.pen(color->toQColor(), deviceScale));
    context.restoreGraphicsState();
}

const QTransform& KRVRectangle::cgRegularTransform()
{
    if (!m_cgRegularTransform)
        refreshCGTransform();
    return *m_cgRegularTransform;
}

const QTransform& KRVRectangle::cgInvertTransform()
{
    if (!m_cgInvertTransform)
        refreshCGTransform();
    return *m_cgInvertTransform;
}

void KRVRectangle::refreshCGTransform()
{
    m_cgRegularTransform = regularTransform().toQTransform();
    m_cgInvertTransform = invertTransform().toQTransform();
}

void KRVRectangle::clearCacheCGTransform()
{
    m_cgRegularTransform.reset();
    m_cgInvertTransform.reset();
}

std::optional<QPainterPath> KRVRectangle::cgPathRefWithRatio(float)
{
    if (const std::optional<QPainterPath>& kept = cgPathRef())
        return kept;
    const QRectF local = KRVQRectF(localRectangle());
    const pf::BezierPath outline =
        isRoundedRect() ? pf::BezierPath::bezierPathWithRoundedRect(local, radiusOfX(), radiusOfY())
                        : pf::BezierPath::bezierPathWithRect(local);
    setCgPathRef(cgRegularTransform().map(outline.toQPainterPath()));
    return cgPathRef();
}

std::optional<QPainterPath> KRVCircle::cgPathRefWithRatio(float)
{
    if (const std::optional<QPainterPath>& kept = cgPathRef())
        return kept;
    const pf::BezierPath oval =
        pf::BezierPath::bezierPathWithOvalInRect(KRVQRectF(localRectangle()));
    setCgPathRef(cgRegularTransform().map(oval.toQPainterPath()));
    return cgPathRef();
}

const QPainterPath& KRVArc::strokeCGPathRef()
{
    if (!cgPathRef())
        setStrokeCGPathRef(strokePath().toQPainterPath());
    return *cgPathRef();
}

const QPainterPath& KRVArc::fillCGPathRef()
{
    if (!m_fillCGPath)
        m_fillCGPath = fillPath().toQPainterPath();
    return *m_fillCGPath;
}

std::optional<QPainterPath> KRVArc::cgPathRefWithRatio(float)
{
    return strokeCGPathRef();
}

QPainterPath KRVEllipseArc::strokeCGPathRef()
{
    if (const std::optional<QPainterPath>& kept = cgPathRef())
        return *kept;
    const QPainterPath path = strokePath().toQPainterPath();
    if (anglesAreSet())
        setStrokeCGPathRef(path);
    return path;
}

std::optional<QPainterPath> KRVEllipseArc::fillCGPathRef()
{
    if (!m_fillCGPath) {
        if (const std::optional<pf::BezierPath> sector = fillPath())
            m_fillCGPath = sector->toQPainterPath();
    }
    return m_fillCGPath;
}

std::optional<QPainterPath> KRVEllipseArc::cgPathRefWithRatio(float)
{
    return strokeCGPathRef();
}

std::optional<QPainterPath> KRVPolygon::cgPathRefWithRatio(float)
{
    if (const std::optional<QPainterPath>& kept = cgPathRef())
        return kept;
    std::optional<QPainterPath> path = m_outLine ? m_outLine->cgPathRef() : std::nullopt;
    if (!path)
        return std::nullopt;
    if (hasInside()) {
        for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines) {
            if (const std::optional<QPainterPath> holePath =
                    hole ? hole->cgPathRef() : std::nullopt)
                path->addPath(*holePath);
        }
    }
    path->setFillRule(Qt::OddEvenFill);
    setCgPathRef(path);
    return path;
}
