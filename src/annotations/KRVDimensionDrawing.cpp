#include "annotations/KRVDimension.h"

#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVTextLine.h"
#include "curves/KRVElementRecord.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPathDashing.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/GraphicsContext.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"

#include <QRectF>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Below this size on screen, in points, a dimension's text is framed rather than set.
constexpr double smallestReadableDimensionText = 2.5;

QRectF dimensionQRect(KRVRect r)
{
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

} // namespace

void KRVDimension::makeRealBounds()
{
    pf::BezierPath outline;
    clearCacheValue();
    if (std::optional<pf::BezierPath> path = dimensionPath())
        outline.appendBezierPath(*path);
    if (std::optional<pf::BezierPath> path = supportPaths())
        outline.appendBezierPath(*path);
    // Arrowheads only once the dimension is placed: while it is drawn or edited they are not
    // part of it yet.
    if (shapeCondition() == KRVShapeConditionNormal && m_style) {
        const std::shared_ptr<KRVSectionItem> section = sectionItem();
        const double factor = section ? section->scaleFactor() : 0.0;
        int code = 0;
        if (m_style->arrow1Position() != 0)
            if (std::optional<pf::BezierPath> path = arrow1pathWithCode(code, factor))
                outline.appendBezierPath(*path);
        if (m_style->arrow2Position() != 0)
            if (std::optional<pf::BezierPath> path = arrow2pathWithCode(code, factor))
                outline.appendBezierPath(*path);
    }
    KRVRect bounds;
    m_linesBounds = {};
    if (!outline.isEmpty()) {
        const QRectF r = outline.bounds();
        m_linesBounds = {{r.x(), r.y(), 0}, {r.width(), r.height()}};
        bounds = {{r.x(), r.y(), 0}, {r.width() + 1, r.height() + 1}};
    }
    if (isDisplayString()) {
        const KRVRect text = currentStringBounds();
        if (!KRVEqualRects(text, KRVRect{}))
            bounds = KRVEqualRects(bounds, KRVRect{}) ? text : KRVUnionRect(bounds, text);
    }
    bounds.origin.z = 0;
    setRealBounds(bounds);
}

KRVRect KRVDimension::transformBounds() const
{
    return KRVEqualRects(m_linesBounds, KRVRect{}) ? realBounds() : m_linesBounds;
}

NSRect KRVDimension::drawingBounds() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const double recipZoom = section && section->tabViewItem() && section->zoomFactor() != 0
                                 ? section->recipZoom()
                                 : 1.0;
    const double margin = std::max(1.0, recipZoom) + 6 * recipZoom * KRVMillimetresPerPoint;
    return KRVInsetDisplayRect(bounds(), -margin, -margin);
}

void KRVDimension::strokeArrow(std::optional<pf::BezierPath> path, int fillDrawStyle, double width,
                               const std::optional<pf::Color>& stroke, const pf::Color& background)
{
    if (!path)
        return;
    path->setLineJoinStyle(pf::BezierPath::LineJoinStyle::Bevel);
    if (fillDrawStyle == 2 && stroke) {
        stroke->setFill();
        path->fill();
    } else if (fillDrawStyle == 1) {
        background.setFill();
        path->fill();
    }
    if (stroke) {
        stroke->setStroke();
        path->setLineWidth(width);
        path->stroke();
    }
}

void KRVDimension::drawInView(const KRVDrawingOptions& options, float ratio)
{
    if (!visible() || !pf::GraphicsContext::current())
        return;
    const pf::Color background = options.shapeBackground;
    const std::shared_ptr<KRVSectionItem> section = sectionItemForView(options);
    const double width = section ? section->strokeWidthOnShape(*this, options, ratio) : 0.0;
    const std::optional<pf::Color> stroke =
        section ? section->strokeColorOnShape(*this, options) : strokeColor();

    for (std::optional<pf::BezierPath> path : {dimensionPath(), supportPaths()}) {
        if (!path)
            continue;
        if (dashItem() && section)
            section->setDash(*path, *this, options, section->scaleFactor());
        path->setLineWidth(width);
        path->setLineCapStyle(static_cast<pf::BezierPath::LineCapStyle>(lineCapStyle()));
        path->setLineJoinStyle(static_cast<pf::BezierPath::LineJoinStyle>(lineJoinStyle()));
        if (stroke) {
            stroke->setStroke();
            path->stroke();
        }
    }
    drawStringInView(options, ratio);

    if (shapeCondition() != KRVShapeConditionNormal)
        return;
    const double scale = (section ? section->scaleFactor() : 1.0) / ratio;
    int fillDrawStyle = 0;
    std::optional<pf::BezierPath> arrow1 = arrow1pathWithCode(fillDrawStyle, scale);
    strokeArrow(std::move(arrow1), fillDrawStyle, width, stroke, background);
    fillDrawStyle = 0;
    std::optional<pf::BezierPath> arrow2 = arrow2pathWithCode(fillDrawStyle, scale);
    strokeArrow(std::move(arrow2), fillDrawStyle, width, stroke, background);
}

// Too small to read on a sheet's screen, or while the dimension is drawn or edited, the text
// shows as its frame.
void KRVDimension::drawStringInView(const KRVDrawingOptions& options, float ratio)
{
    if (!pf::GraphicsContext::current() || !showsString())
        return;
    const std::shared_ptr<KRVSectionItem> own = sectionItem();
    const pf::Color colour = (own ? own->strokeColorOnShape(*this, options) : strokeColor())
                                 .value_or(pf::Color::blackColor());
    double frameWidth = 0;
    double judgeValue = std::numeric_limits<double>::infinity();
    if (own)
        own->stringRectWidth(frameWidth, judgeValue, options, *this, ratio);
    const bool framed =
        (judgeValue * currentStringRect().size.height < smallestReadableDimensionText ||
         shapeCondition() != KRVShapeConditionNormal) &&
        options.drawingToScreen && options.isKind(KRVDrawingView::Kind::Graphic);
    drawStringWithStringColor(colour, frameWidth, !framed);
}

// A text switched off is not drawn, nor a free text without an origin, which has no place yet.
void KRVDimension::drawStringWithStringColor(const std::optional<pf::Color>& color, double width,
                                             bool canDrawString)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || !showsString())
        return;
    const pf::Color colour = color.value_or(pf::Color::yellowColor());
    setStrokeColorToAttributes(colour);
    const QString text = currentString();
    const KRVRect r = currentStringRect();
    if (text.isEmpty() || KRVEqualRects(r, KRVRect{}))
        return;
    context->saveGraphicsState();
    currentStringTransform().concat();
    if (canDrawString) {
        const KRVTextLine line(text, stringAttributes());
        line.drawAtPoint(QPointF(r.origin.x, r.origin.y + line.descent()));
    } else {
        colour.set();
        pf::BezierPath frame = pf::BezierPath::bezierPathWithRect(dimensionQRect(r));
        frame.setLineWidth(width);
        frame.stroke();
    }
    context->restoreGraphicsState();
}

// The arrowheads take the paper size (scale factor 1), as the dashes take the paper lengths:
// the caller's transform alone sizes the picture.
void KRVDimension::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    if (!pf::GraphicsContext::current())
        return;
    const pf::Color colour =
        drawing.strokeColor.value_or(strokeColor().value_or(pf::Color::grayColor()));
    const double width = drawing.widthFor(*this);
    for (std::optional<pf::BezierPath> path : {dimensionPath(), supportPaths()}) {
        if (!path)
            continue;
        if (const auto dash = dashItem(); dash && drawing.canDrawDash)
            KRVSetDash(*path, dash.get(), 1.0);
        path->setLineWidth(width);
        path->setLineCapStyle(static_cast<pf::BezierPath::LineCapStyle>(lineCapStyle()));
        path->setLineJoinStyle(static_cast<pf::BezierPath::LineJoinStyle>(lineJoinStyle()));
        colour.setStroke();
        path->stroke();
    }
    drawStringWithStringColor(colour, width, drawing.canDrawString);
    if (!drawing.canDrawArrow)
        return;
    const pf::Color background = KRVSheetBackgroundColor();
    int fillDrawStyle = 0;
    std::optional<pf::BezierPath> arrow1 = arrow1pathWithCode(fillDrawStyle, 1.0);
    strokeArrow(std::move(arrow1), fillDrawStyle, width, colour, background);
    fillDrawStyle = 0;
    std::optional<pf::BezierPath> arrow2 = arrow2pathWithCode(fillDrawStyle, 1.0);
    strokeArrow(std::move(arrow2), fillDrawStyle, width, colour, background);
}

bool KRVDimension::isUnderPoint(KRVPoint point, double range)
{
    return isUnderPointOnPath(point, dimensionPath(), range) ||
           isUnderPointOnPath(point, supportPaths(), range) || isStringRectUnderPoint(point, range);
}

bool KRVDimension::isStringRectUnderPoint(KRVPoint point, double)
{
    if (!showsString())
        return false;
    const KRVRect r = currentStringRect();
    if (KRVEqualRects(r, KRVRect{}))
        return false;
    pf::AffineTransform inverse = currentStringTransform();
    if (!inverse.invert())
        return false;
    return KRVPointInRect(KRVTransformPoint(inverse, point), r);
}

bool KRVDimension::isStringRectOverRect(KRVRect rect)
{
    if (!showsString())
        return false;
    const KRVRect r = currentStringRect();
    if (KRVEqualRects(r, KRVRect{}))
        return false;
    const pf::AffineTransform& transform = currentStringTransform();
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    const std::array<KRVPoint, 4> quad{KRVTransformPoint(transform, {x, y, 0}),
                                       KRVTransformPoint(transform, {x, y + h, 0}),
                                       KRVTransformPoint(transform, {x + w, y + h, 0}),
                                       KRVTransformPoint(transform, {x + w, y, 0})};
    return KRVQuadIntersectsRect(quad, rect);
}

bool KRVDimension::isElementOverRect(KRVRect rect)
{
    if (const std::optional<pf::BezierPath> path = dimensionPath())
        if (isElementOverRectOnPath(rect, *path))
            return true;
    if (const std::optional<pf::BezierPath> path = supportPaths())
        if (isElementOverRectOnPath(rect, *path))
            return true;
    return isStringRectOverRect(rect);
}

bool KRVDimension::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    if (!isUnderPoint(point, range))
        return false;
    record.insert(KRVElementShapeTypeKey, KRVElementShapeTypeObject);
    record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
    return true;
}

void KRVDimension::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    // An origin not set yet stays the far point.
    if (KRVIsFoundPoint(m_numOrigin)) {
        m_numOrigin.x += delta.width;
        m_numOrigin.y += delta.height;
    }
    relativeMoveP(delta);
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

void KRVDimension::movePointsBySize(const QList<int>& indexes, KRVSize delta)
{
    registerUndo([indexes, back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) {
        static_cast<KRVDimension&>(shape).movePointsBySize(indexes, back);
    });
    KRVFourPoints points = p();
    for (const int index : indexes) {
        points[static_cast<size_t>(index)].x += delta.width;
        points[static_cast<size_t>(index)].y += delta.height;
    }
    setP(points);
    clearCacheValue();
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

// The undo is registered only when something moved, and moves back exactly the points that
// moved: registered for a rect that caught nothing, or as a move of whatever lies in the
// shifted rect, it would drag points the user never touched.
long KRVDimension::moveElementBySize(KRVSize delta, KRVRect rect)
{
    if (KRVContainsRect(rect, realBounds())) {
        moveBySize(delta);
        return KRVMoveElementWhole;
    }
    QList<int> moved;
    for (int i = 0; i < static_cast<int>(p().size()); ++i)
        if (KRVPointInRect(p()[static_cast<size_t>(i)], rect))
            moved.append(i);
    if (moved.isEmpty())
        return KRVMoveElementNone;
    movePointsBySize(moved, delta);
    return KRVMoveElementPart;
}

void KRVDimension::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    // A following text moves with the kind's line; a free one without an origin stays unset.
    if (isFollowingLine() || !hasStringPlace())
        return;
    const KRVPoint p0 = m_numOrigin;
    const double width = KRVRoundedToFloat(currentStringSize().width);
    // A text of no width (an empty text of the user's) turns along a baseline of unit length:
    // one of no length would turn it to 0°.
    const KRVPoint p1 =
        KRVPointAtDistanceAndAngle(KRVEqualDoubles(width, 0) ? 1 : width, stringAngle(), p0);
    const KRVPoint q0 = KRVTransformPoint(transform, p0);
    const KRVPoint q1 = KRVTransformPoint(transform, p1);
    m_numOrigin = q0;
    storeStringAngle(KRVAngleOfLine(q0, q1));
    if (!KRVEqualDoubles(width, 0) && !KRVTransformModeKeepsLengths(mode)) {
        storeFontSize(KRVDistanceBetweenPoints(q0, q1) / width * fontSize());
        // Measured at the old size: kept, the text's box and the bounds stayed as they were.
        clearCacheStringSize();
    }
    clearCacheValue();
}

void KRVDimension::mapCarriedPoints(const KRVFourPoints& carried,
                                    const pf::AffineTransform& transform)
{
    setP(carried);
    usingTransformToP(transform);
}

KRVShape::GeometryRestore KRVDimension::geometryRestore() const
{
    return [geometry = DimensionGeometry{p(), m_numOrigin, stringAngle(), fontSize(),
                                         m_style ? m_style->scaledValues() : std::vector<float>(),
                                         kindValuesRestore()}](KRVShape& shape) {
        static_cast<KRVDimension&>(shape).restoreDimensionGeometry(geometry);
    };
}

void KRVDimension::restoreDimensionGeometry(const DimensionGeometry& geometry)
{
    registerGeometryRestore();
    setP(geometry.points);
    m_numOrigin = geometry.numOrigin;
    storeStringAngle(geometry.stringAngle);
    storeFontSize(geometry.fontSize);
    if (m_style)
        m_style->setScaledValues(geometry.styleValues);
    if (geometry.kindValues)
        geometry.kindValues(*this);
    clearCacheValue();
    clearCacheStringRect();
    clearCacheStringSize();
    makeRealBounds();
    didChangeBounds();
}

std::optional<pf::BezierPath> KRVDimension::bezierPathWithSection()
{
    std::optional<pf::BezierPath> path = dimensionPath();
    if (!path)
        return std::nullopt;
    if (const std::optional<pf::BezierPath> supports = supportPaths())
        path->appendBezierPath(*supports);
    return path;
}
