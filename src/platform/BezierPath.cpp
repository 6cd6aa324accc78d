#include "platform/BezierPath.h"

#include "platform/GraphicsContext.h"
#include "platform/PathChunks.h"

#include "platform/AffineTransform.h"

#include <QRawFont>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pf {

namespace {

// Control distance of a quarter circle of radius 1 drawn as one cubic:
// 4/3·tan(90°/4) = 4/3·(√2 − 1).
constexpr double quarterKappa = 0.5522847498307936;

// Arc sweeps are cut into quarter turns; a remainder below this many degrees
// (rounding in the angles) stays with the last quarter instead of making a
// curve of no length.
constexpr double arcAngleTolerance = 1e-9;

// A curve is never cut into more lines than this, whatever the tolerance, so a
// tiny flatness on a huge curve cannot exhaust memory.
constexpr int maxLinesPerCurve = 1 << 16;

double defaultFlatnessValue = 0.6;
BezierPath::LineCapStyle defaultCapValue = BezierPath::LineCapStyle::Butt;
BezierPath::LineJoinStyle defaultJoinValue = BezierPath::LineJoinStyle::Miter;
BezierPath::WindingRule defaultWindingValue = BezierPath::WindingRule::NonZero;

bool isPositiveFinite(double v)
{
    return std::isfinite(v) && v > 0;
}

QPointF cubicPoint(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    const double mt = 1 - t;
    const double a = mt * mt * mt;
    const double b = 3 * mt * mt * t;
    const double c = 3 * mt * t * t;
    const double d = t * t * t;
    return {a * p0.x() + b * p1.x() + c * p2.x() + d * p3.x(),
            a * p0.y() + b * p1.y() + c * p2.y() + d * p3.y()};
}

double cubicValue(double p0, double p1, double p2, double p3, double t)
{
    const double mt = 1 - t;
    return mt * mt * mt * p0 + 3 * mt * mt * t * p1 + 3 * mt * t * t * p2 + t * t * t * p3;
}

// The parameters in (0, 1) where one coordinate of a cubic has a zero
// derivative: roots of a·t² + b·t + c with the derivative's coefficients.
int cubicExtrema(double p0, double p1, double p2, double p3, double roots[2])
{
    const double d0 = p1 - p0;
    const double d1 = p2 - p1;
    const double d2 = p3 - p2;
    const double a = d0 - 2 * d1 + d2;
    const double b = 2 * (d1 - d0);
    const double c = d0;
    int n = 0;
    auto keep = [&](double t) {
        if (t > 0 && t < 1)
            roots[n++] = t;
    };
    if (a == 0) {
        if (b != 0)
            keep(-c / b);
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            // The stable pair of roots: no cancellation between b and √disc.
            const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
            if (q != 0) {
                keep(q / a);
                keep(c / q);
            } else {
                keep(0); // b = c = 0: a double root at 0, outside (0, 1)
            }
        }
    }
    if (n == 2 && roots[0] > roots[1])
        std::swap(roots[0], roots[1]);
    return n;
}

struct Box {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void add(QPointF p)
    {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    QRectF rect() const
    {
        if (minX > maxX || minY > maxY)
            return {};
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

// Winding contribution of a segment that runs monotonically in y from a to b,
// for the ray from p towards +x. The half-open y range [low, high) counts a
// vertex shared by two segments exactly once.
int lineCrossing(QPointF a, QPointF b, QPointF p)
{
    if (a.y() == b.y())
        return 0;
    const bool up = b.y() > a.y();
    const double low = up ? a.y() : b.y();
    const double high = up ? b.y() : a.y();
    if (!(p.y() >= low && p.y() < high))
        return 0;
    const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
    return x > p.x() ? (up ? 1 : -1) : 0;
}

// The same for the part of a cubic between parameters t0 and t1, over which y
// is monotonic: the crossing parameter is found by bisection.
int monotonicCubicCrossing(const QPointF c[4], double t0, double t1, QPointF p)
{
    const double y0 = cubicValue(c[0].y(), c[1].y(), c[2].y(), c[3].y(), t0);
    const double y1 = cubicValue(c[0].y(), c[1].y(), c[2].y(), c[3].y(), t1);
    if (y0 == y1)
        return 0;
    const bool up = y1 > y0;
    const double low = up ? y0 : y1;
    const double high = up ? y1 : y0;
    if (!(p.y() >= low && p.y() < high))
        return 0;
    const int direction = up ? 1 : -1;
    const double maxX = std::max({c[0].x(), c[1].x(), c[2].x(), c[3].x()});
    if (maxX <= p.x())
        return 0;
    const double minX = std::min({c[0].x(), c[1].x(), c[2].x(), c[3].x()});
    if (minX > p.x())
        return direction;
    double lo = t0; // y(lo) on the side of y0
    double hi = t1;
    for (int i = 0; i < 64 && lo != hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi)
            break;
        const double y = cubicValue(c[0].y(), c[1].y(), c[2].y(), c[3].y(), mid);
        if ((y < p.y()) == up)
            lo = mid;
        else
            hi = mid;
    }
    const double t = 0.5 * (lo + hi);
    const double x = cubicValue(c[0].x(), c[1].x(), c[2].x(), c[3].x(), t);
    return x > p.x() ? direction : 0;
}

int cubicCrossing(QPointF p0, QPointF p1, QPointF p2, QPointF p3, QPointF p)
{
    const QPointF c[4] = {p0, p1, p2, p3};
    // Quick rejects: the curve lies in the hull of its control points.
    const double minY = std::min({p0.y(), p1.y(), p2.y(), p3.y()});
    const double maxY = std::max({p0.y(), p1.y(), p2.y(), p3.y()});
    if (p.y() < minY || p.y() > maxY)
        return 0;
    double cuts[2];
    const int n = cubicExtrema(p0.y(), p1.y(), p2.y(), p3.y(), cuts);
    int winding = 0;
    double t0 = 0;
    for (int i = 0; i <= n; ++i) {
        const double t1 = i < n ? cuts[i] : 1.0;
        winding += monotonicCubicCrossing(c, t0, t1, p);
        t0 = t1;
    }
    return winding;
}

} // namespace

// Class-wide defaults.

double BezierPath::defaultFlatness()
{
    return defaultFlatnessValue;
}

void BezierPath::setDefaultFlatness(double flatness)
{
    if (!isPositiveFinite(flatness)) {
        qWarning("pf::BezierPath::setDefaultFlatness: %g is not a positive number, ignoring call",
                 flatness);
        return;
    }
    defaultFlatnessValue = flatness;
}

BezierPath::LineCapStyle BezierPath::defaultLineCapStyle()
{
    return defaultCapValue;
}

void BezierPath::setDefaultLineCapStyle(LineCapStyle style)
{
    defaultCapValue = style;
}

BezierPath::LineJoinStyle BezierPath::defaultLineJoinStyle()
{
    return defaultJoinValue;
}

void BezierPath::setDefaultLineJoinStyle(LineJoinStyle style)
{
    defaultJoinValue = style;
}

BezierPath::WindingRule BezierPath::defaultWindingRule()
{
    return defaultWindingValue;
}

void BezierPath::setDefaultWindingRule(WindingRule rule)
{
    defaultWindingValue = rule;
}

// Builders.

// Each builder makes room for its elements at once: shapes build these paths on every
// drawing, and growing the list element by element cost more allocations than the rest.

BezierPath BezierPath::bezierPathWithRect(const QRectF& rect)
{
    BezierPath path;
    path.m_elements.reserve(5); // move, three lines, close
    path.appendBezierPathWithRect(rect);
    return path;
}

BezierPath BezierPath::bezierPathWithOvalInRect(const QRectF& rect)
{
    BezierPath path;
    path.m_elements.reserve(6); // move, four curves, close
    path.appendBezierPathWithOvalInRect(rect);
    return path;
}

BezierPath BezierPath::bezierPathWithRoundedRect(const QRectF& rect, double xRadius, double yRadius)
{
    BezierPath path;
    path.m_elements.reserve(10); // move, four lines and four curves at most, close
    path.appendBezierPathWithRoundedRect(rect, xRadius, yRadius);
    return path;
}

// Construction.

int BezierPath::pointCount(ElementType type)
{
    switch (type) {
    case ElementType::MoveTo:
    case ElementType::LineTo:
        return 1;
    case ElementType::CurveTo:
        return 3;
    case ElementType::ClosePath:
        return 0;
    }
    return 0;
}

void BezierPath::moveToPoint(QPointF point)
{
    pushElement(ElementType::MoveTo, point);
}

void BezierPath::pushCurve(QPointF controlPoint1, QPointF controlPoint2, QPointF endPoint)
{
    m_elements.push_back({endPoint, ElementType::CurveTo, quint32(m_controls.size())});
    m_controls.push_back(controlPoint1);
    m_controls.push_back(controlPoint2);
}

int BezierPath::pointsOf(const Element& e, std::array<QPointF, 3>& points) const
{
    switch (e.type) {
    case ElementType::MoveTo:
    case ElementType::LineTo:
        points[0] = e.point;
        return 1;
    case ElementType::CurveTo:
        points = {m_controls[e.controls], m_controls[e.controls + 1], e.point};
        return 3;
    case ElementType::ClosePath:
        return 0;
    }
    return 0;
}

bool BezierPath::prepareSegment(const char* caller)
{
    if (m_elements.empty()) {
        qWarning("pf::BezierPath::%s: no current point, ignoring call", caller);
        return false;
    }
    if (m_elements.back().type == ElementType::ClosePath)
        moveToPoint(*currentPoint());
    return true;
}

void BezierPath::lineToPoint(QPointF point)
{
    if (prepareSegment("lineToPoint"))
        pushElement(ElementType::LineTo, point);
}

void BezierPath::curveToPoint(QPointF endPoint, QPointF controlPoint1, QPointF controlPoint2)
{
    if (prepareSegment("curveToPoint"))
        pushCurve(controlPoint1, controlPoint2, endPoint);
}

void BezierPath::closePath()
{
    if (m_elements.empty() || m_elements.back().type == ElementType::ClosePath)
        return;
    pushElement(ElementType::ClosePath);
}

void BezierPath::relativeMoveToPoint(QPointF offset)
{
    const std::optional<QPointF> from = currentPoint();
    if (!from) {
        qWarning("pf::BezierPath::relativeMoveToPoint: no current point, ignoring call");
        return;
    }
    moveToPoint(*from + offset);
}

void BezierPath::relativeLineToPoint(QPointF offset)
{
    const std::optional<QPointF> from = currentPoint();
    if (!from) {
        qWarning("pf::BezierPath::relativeLineToPoint: no current point, ignoring call");
        return;
    }
    lineToPoint(*from + offset);
}

void BezierPath::relativeCurveToPoint(QPointF endOffset, QPointF controlOffset1,
                                      QPointF controlOffset2)
{
    const std::optional<QPointF> from = currentPoint();
    if (!from) {
        qWarning("pf::BezierPath::relativeCurveToPoint: no current point, ignoring call");
        return;
    }
    curveToPoint(*from + endOffset, *from + controlOffset1, *from + controlOffset2);
}

void BezierPath::appendBezierPath(const BezierPath& other)
{
    if (&other == this) {
        const BezierPath copy = other;
        appendBezierPath(copy);
        return;
    }
    const qsizetype first = m_elements.size();
    const auto controlsBase = quint32(m_controls.size());
    m_elements.append(other.m_elements.constData(), other.m_elements.size());
    m_controls.append(other.m_controls.constData(), other.m_controls.size());
    if (controlsBase == 0)
        return;
    for (qsizetype i = first; i < m_elements.size(); ++i) {
        if (m_elements[i].type == ElementType::CurveTo)
            m_elements[i].controls += controlsBase;
    }
}

void BezierPath::appendBezierElementFromPath(const BezierPath& other)
{
    if (&other == this) {
        const BezierPath copy = other;
        appendBezierElementFromPath(copy);
        return;
    }
    for (const Element& e : other.m_elements) {
        if (e.type == ElementType::LineTo)
            lineToPoint(e.point);
        else if (e.type == ElementType::CurveTo)
            curveToPoint(e.point, other.m_controls[e.controls], other.m_controls[e.controls + 1]);
        else if (e.type == ElementType::ClosePath)
            closePath();
    }
}

void BezierPath::appendBezierPathWithPoints(const QPointF* points, long count)
{
    if (!points || count < 1)
        return;
    long i = 0;
    if (!currentPoint())
        moveToPoint(points[i++]);
    for (; i < count; ++i)
        lineToPoint(points[i]);
}

void BezierPath::appendBezierPathWithRect(const QRectF& rect)
{
    const double x0 = rect.x();
    const double y0 = rect.y();
    const double x1 = rect.x() + rect.width();
    const double y1 = rect.y() + rect.height();
    moveToPoint({x0, y0});
    lineToPoint({x1, y0});
    lineToPoint({x1, y1});
    lineToPoint({x0, y1});
    closePath();
}

void BezierPath::appendBezierPathWithOvalInRect(const QRectF& rect)
{
    const double rx = rect.width() / 2;
    const double ry = rect.height() / 2;
    const double cx = rect.x() + rx;
    const double cy = rect.y() + ry;
    const double x1 = rect.x() + rect.width();
    const double y1 = rect.y() + rect.height();
    const double kx = rx * quarterKappa;
    const double ky = ry * quarterKappa;
    moveToPoint({x1, cy});
    curveToPoint({cx, y1}, {x1, cy + ky}, {cx + kx, y1});
    curveToPoint({rect.x(), cy}, {cx - kx, y1}, {rect.x(), cy + ky});
    curveToPoint({cx, rect.y()}, {rect.x(), cy - ky}, {cx - kx, rect.y()});
    curveToPoint({x1, cy}, {cx + kx, rect.y()}, {x1, cy - ky});
    closePath();
}

std::optional<QSizeF> BezierPath::roundedRectRadii(const QRectF& rect, double xRadius,
                                                   double yRadius)
{
    if (!isPositiveFinite(xRadius) || !isPositiveFinite(yRadius))
        return std::nullopt;
    const QRectF r = rect.normalized();
    const double rx = xRadius >= r.width() / 2 ? r.width() / 2 : xRadius;
    const double ry = yRadius >= r.height() / 2 ? r.height() / 2 : yRadius;
    if (rx == 0 || ry == 0)
        return std::nullopt;
    return QSizeF(rx, ry);
}

void BezierPath::appendBezierPathWithRoundedRect(const QRectF& rect, double xRadius, double yRadius)
{
    const QRectF r = rect.normalized();
    const std::optional<QSizeF> radii = roundedRectRadii(r, xRadius, yRadius);
    if (!radii) {
        appendBezierPathWithRect(r);
        return;
    }
    const double rx = radii->width();
    const double ry = radii->height();
    const bool fullWidth = rx == r.width() / 2;
    const bool fullHeight = ry == r.height() / 2;
    const double x0 = r.left();
    const double y0 = r.top();
    const double x1 = r.right();
    const double y1 = r.bottom();
    const double kx = rx * quarterKappa;
    const double ky = ry * quarterKappa;

    moveToPoint({x0 + rx, y0});
    if (!fullWidth)
        lineToPoint({x1 - rx, y0});
    curveToPoint({x1, y0 + ry}, {x1 - rx + kx, y0}, {x1, y0 + ry - ky});
    if (!fullHeight)
        lineToPoint({x1, y1 - ry});
    curveToPoint({x1 - rx, y1}, {x1, y1 - ry + ky}, {x1 - rx + kx, y1});
    if (!fullWidth)
        lineToPoint({x0 + rx, y1});
    curveToPoint({x0, y1 - ry}, {x0 + rx - kx, y1}, {x0, y1 - ry + ky});
    if (!fullHeight)
        lineToPoint({x0, y0 + ry});
    curveToPoint({x0 + rx, y0}, {x0, y0 + ry - ky}, {x0 + rx - kx, y0});
    closePath();
}

void BezierPath::appendArcPiece(QPointF center, double radius, double fromRad, double toRad)
{
    // One cubic for a sweep of at most 90 degrees; h is signed with the sweep.
    const double h = 4.0 / 3.0 * std::tan((toRad - fromRad) / 4) * radius;
    const double c0 = std::cos(fromRad);
    const double s0 = std::sin(fromRad);
    const double c1 = std::cos(toRad);
    const double s1 = std::sin(toRad);
    const QPointF start = center + QPointF(radius * c0, radius * s0);
    const QPointF end = center + QPointF(radius * c1, radius * s1);
    curveToPoint(end, start + QPointF(-h * s0, h * c0), end + QPointF(h * s1, -h * c1));
}

void BezierPath::appendBezierPathWithArcWithCenter(QPointF center, double radius, double startAngle,
                                                   double endAngle, bool clockwise)
{
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) {
        qWarning("pf::BezierPath::appendBezierPathWithArcWithCenter: angle not finite, "
                 "ignoring call");
        return;
    }
    double sweep = endAngle - startAngle;
    if (!clockwise && sweep < 0)
        sweep += 360 * std::ceil(-sweep / 360);
    else if (clockwise && sweep > 0)
        sweep -= 360 * std::ceil(sweep / 360);
    sweep = std::clamp(sweep, -360.0, 360.0);

    const double degree = std::numbers::pi / 180;
    const QPointF first = center + QPointF(radius * std::cos(startAngle * degree),
                                           radius * std::sin(startAngle * degree));
    if (currentPoint())
        lineToPoint(first);
    else
        moveToPoint(first);

    const double step = clockwise ? -90.0 : 90.0;
    double remaining = std::abs(sweep);
    double from = startAngle;
    while (remaining > 90 + arcAngleTolerance) {
        appendArcPiece(center, radius, from * degree, (from + step) * degree);
        from += step;
        remaining -= 90;
    }
    if (remaining > arcAngleTolerance)
        appendArcPiece(center, radius, from * degree, (startAngle + sweep) * degree);
}

void BezierPath::appendBezierPathWithArcFromPoint(QPointF point1, QPointF point2, double radius)
{
    const std::optional<QPointF> current = currentPoint();
    if (!current) {
        qWarning("pf::BezierPath::appendBezierPathWithArcFromPoint: no current point, "
                 "ignoring call");
        return;
    }
    const QPointF v1 = *current - point1;
    const QPointF v2 = point2 - point1;
    const double l1 = std::hypot(v1.x(), v1.y());
    const double l2 = std::hypot(v2.x(), v2.y());
    const double cross = v1.x() * v2.y() - v1.y() * v2.x();
    if (!isPositiveFinite(radius) || l1 == 0 || l2 == 0 || cross == 0 || !std::isfinite(cross)) {
        lineToPoint(point1);
        return;
    }
    const QPointF u1 = v1 / l1;
    const QPointF u2 = v2 / l2;
    // theta: the angle at point1 between the two legs.
    const double theta = std::acos(std::clamp(QPointF::dotProduct(u1, u2), -1.0, 1.0));
    const double tangentDistance = radius / std::tan(theta / 2);
    const QPointF t1 = point1 + u1 * tangentDistance;
    const QPointF t2 = point1 + u2 * tangentDistance;
    const QPointF bisector = u1 + u2;
    const QPointF center =
        point1 + bisector / std::hypot(bisector.x(), bisector.y()) * (radius / std::sin(theta / 2));
    const double toDegrees = 180 / std::numbers::pi;
    const double a1 = std::atan2(t1.y() - center.y(), t1.x() - center.x()) * toDegrees;
    const double a2 = std::atan2(t2.y() - center.y(), t2.x() - center.x()) * toDegrees;
    // cross(v1, v2) is minus the turn from (point1 − current) to v2: the path
    // turns left at point1, and the arc runs counter-clockwise, when it is < 0.
    appendBezierPathWithArcWithCenter(center, radius, a1, a2, cross > 0);
}

void BezierPath::appendQPainterPath(const QPainterPath& path, QPointF origin, double ySign)
{
    auto map = [&](int i) {
        const QPainterPath::Element& e = path.elementAt(i);
        return QPointF(origin.x() + e.x, origin.y() + ySign * e.y);
    };
    const int n = path.elementCount();
    long subpathStart = -1;
    auto finishSubpath = [&] {
        if (subpathStart < 0 || elementCount() - subpathStart < 2)
            return;
        const QPointF first = m_elements[subpathStart].point;
        if (m_elements.back().point != first)
            return;
        if (m_elements.back().type == ElementType::LineTo)
            m_elements.pop_back();
        closePath();
    };
    for (int i = 0; i < n; ++i) {
        switch (path.elementAt(i).type) {
        case QPainterPath::MoveToElement:
            finishSubpath();
            subpathStart = elementCount();
            moveToPoint(map(i));
            break;
        case QPainterPath::LineToElement:
            lineToPoint(map(i));
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < n) {
                curveToPoint(map(i + 2), map(i), map(i + 1));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break; // consumed with its curve
        }
    }
    finishSubpath();
}

void BezierPath::appendBezierPathWithGlyphs(const QList<quint32>& glyphs, const QRawFont& font)
{
    const std::optional<QPointF> current = currentPoint();
    if (!current) {
        qWarning("pf::BezierPath::appendBezierPathWithGlyphs: no current point, ignoring call");
        return;
    }
    if (!font.isValid()) {
        qWarning("pf::BezierPath::appendBezierPathWithGlyphs: invalid font, ignoring call");
        return;
    }
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPointF origin = *current;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Font outlines are y down: flip them about the baseline.
        appendQPainterPath(font.pathForGlyph(glyphs[i]), origin, -1);
        if (i < advances.size())
            origin += QPointF(advances[i].x(), -advances[i].y());
    }
    moveToPoint(origin);
}

// Queries.

BezierPath::ElementType BezierPath::elementAtIndex(long index) const
{
    if (index < 0 || index >= elementCount()) {
        qWarning("pf::BezierPath::elementAtIndex: index %ld out of range (%ld elements)", index,
                 elementCount());
        return ElementType::ClosePath;
    }
    return m_elements[index].type;
}

BezierPath::ElementType BezierPath::elementAtIndex(long index, std::array<QPointF, 3>& points) const
{
    const ElementType type = elementAtIndex(index);
    if (index >= 0 && index < elementCount())
        pointsOf(m_elements[index], points);
    return type;
}

void BezierPath::setAssociatedPoints(std::span<const QPointF> points, long index)
{
    if (index < 0 || index >= elementCount()) {
        qWarning("pf::BezierPath::setAssociatedPoints: index %ld out of range (%ld elements)",
                 index, elementCount());
        return;
    }
    Element& e = m_elements[index];
    const int needed = pointCount(e.type);
    if (points.size() < static_cast<size_t>(needed)) {
        qWarning("pf::BezierPath::setAssociatedPoints: element %ld needs %d points, got %zu", index,
                 needed, points.size());
        return;
    }
    if (e.type == ElementType::CurveTo) {
        m_controls[e.controls] = points[0];
        m_controls[e.controls + 1] = points[1];
        e.point = points[2];
    } else if (needed == 1) {
        e.point = points[0];
    }
}

std::optional<QPointF> BezierPath::currentPoint() const
{
    if (m_elements.empty())
        return std::nullopt;
    if (m_elements.back().type != ElementType::ClosePath)
        return m_elements.back().point;
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        if (it->type == ElementType::MoveTo)
            return it->point;
    }
    return std::nullopt; // unreachable: every subpath starts with a move
}

QRectF BezierPath::bounds() const
{
    Box box;
    QPointF current;
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
        case ElementType::LineTo:
            box.add(e.point);
            current = e.point;
            break;
        case ElementType::CurveTo: {
            const QPointF& c1 = m_controls[e.controls];
            const QPointF& c2 = m_controls[e.controls + 1];
            const QPointF& end = e.point;
            box.add(current);
            box.add(end);
            double ts[2];
            for (int axis = 0; axis < 2; ++axis) {
                const int n = axis == 0 ? cubicExtrema(current.x(), c1.x(), c2.x(), end.x(), ts)
                                        : cubicExtrema(current.y(), c1.y(), c2.y(), end.y(), ts);
                for (int i = 0; i < n; ++i)
                    box.add(cubicPoint(current, c1, c2, end, ts[i]));
            }
            current = end;
            break;
        }
        case ElementType::ClosePath:
            break; // the closing line ends at a point already counted
        }
    }
    return box.rect();
}

QRectF BezierPath::controlPointBounds() const
{
    Box box;
    std::array<QPointF, 3> points;
    for (const Element& e : m_elements) {
        const int count = pointsOf(e, points);
        for (int i = 0; i < count; ++i)
            box.add(points[i]);
    }
    return box.rect();
}

int BezierPath::windingNumber(QPointF point) const
{
    int winding = 0;
    QPointF current;
    QPointF start;
    bool open = false; // a subpath with a current point that may need closing
    for (const Element& e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            if (open)
                winding += lineCrossing(current, start, point);
            start = current = e.point;
            open = true;
            break;
        case ElementType::LineTo:
            winding += lineCrossing(current, e.point, point);
            current = e.point;
            break;
        case ElementType::CurveTo:
            winding += cubicCrossing(current, m_controls[e.controls], m_controls[e.controls + 1],
                                     e.point, point);
            current = e.point;
            break;
        case ElementType::ClosePath:
            winding += lineCrossing(current, start, point);
            current = start;
            open = false;
            break;
        }
    }
    if (open)
        winding += lineCrossing(current, start, point);
    return winding;
}

bool BezierPath::containsPoint(QPointF point) const
{
    const int winding = windingNumber(point);
    return windingRule() == WindingRule::EvenOdd ? (winding % 2) != 0 : winding != 0;
}

// Attributes.

void BezierPath::setLineWidth(double width)
{
    if (!std::isfinite(width) || width < 0) {
        qWarning("pf::BezierPath::setLineWidth: %g is not a width, ignoring call", width);
        return;
    }
    m_lineWidth = width;
}

BezierPath::LineCapStyle BezierPath::lineCapStyle() const
{
    return m_lineCapStyle.value_or(defaultCapValue);
}

BezierPath::LineJoinStyle BezierPath::lineJoinStyle() const
{
    return m_lineJoinStyle.value_or(defaultJoinValue);
}

void BezierPath::setMiterLimit(double limit)
{
    if (!isPositiveFinite(limit)) {
        qWarning("pf::BezierPath::setMiterLimit: %g is not a positive number, ignoring call",
                 limit);
        return;
    }
    m_miterLimit = limit;
}

double BezierPath::flatness() const
{
    return m_flatness.value_or(defaultFlatnessValue);
}

void BezierPath::setFlatness(double flatness)
{
    if (!isPositiveFinite(flatness)) {
        qWarning("pf::BezierPath::setFlatness: %g is not a positive number, ignoring call",
                 flatness);
        return;
    }
    m_flatness = flatness;
}

BezierPath::WindingRule BezierPath::windingRule() const
{
    return m_windingRule.value_or(defaultWindingValue);
}

void BezierPath::setLineDash(const double* lengths, long count, double phase)
{
    if (!lengths || count < 1) {
        m_dash.clear();
        m_dashPhase = 0;
        return;
    }
    const bool valid =
        std::isfinite(phase) && phase >= 0 &&
        std::all_of(lengths, lengths + count, [](double l) { return std::isfinite(l) && l >= 0; });
    if (!valid) {
        qWarning("pf::BezierPath::setLineDash: negative or non-finite length, ignoring call");
        return;
    }
    m_dash.assign(lengths, lengths + count);
    m_dashPhase = phase;
}

void BezierPath::getLineDash(std::vector<double>& lengths, double& phase) const
{
    lengths = m_dash;
    phase = m_dashPhase;
}

// Derived paths.

BezierPath BezierPath::bezierPathByFlatteningPath() const
{
    return bezierPathByFlatteningPath(defaultFlatnessValue);
}

BezierPath BezierPath::bezierPathByFlatteningPath(double flatness) const
{
    if (!isPositiveFinite(flatness)) {
        qWarning("pf::BezierPath::bezierPathByFlatteningPath: %g is not a positive number, "
                 "using the default flatness",
                 flatness);
        flatness = defaultFlatnessValue;
    }
    BezierPath result = *this;
    result.m_elements.clear();
    result.m_controls.clear();
    result.m_elements.reserve(m_elements.size());
    QPointF current;
    for (const Element& e : m_elements) {
        if (e.type != ElementType::CurveTo) {
            result.m_elements.push_back(e);
            if (e.type != ElementType::ClosePath)
                current = e.point;
            continue;
        }
        const QPointF& c1 = m_controls[e.controls];
        const QPointF& c2 = m_controls[e.controls + 1];
        const QPointF& end = e.point;
        // Linear interpolation over n equal parameter steps is off by at most
        // max|B''| / (8n²), and |B''| ≤ 6·max(|P0 − 2P1 + P2|, |P1 − 2P2 + P3|):
        // n ≥ √(0.75·m / flatness) keeps the whole curve within the flatness.
        const QPointF dd1 = current - 2 * c1 + c2;
        const QPointF dd2 = c1 - 2 * c2 + end;
        const double m = std::max(std::hypot(dd1.x(), dd1.y()), std::hypot(dd2.x(), dd2.y()));
        const double wanted = std::ceil(std::sqrt(0.75 * m / flatness));
        int lines = 1;
        if (wanted > 1) // false for NaN
            lines = wanted < maxLinesPerCurve ? static_cast<int>(wanted) : maxLinesPerCurve;
        for (int i = 1; i < lines; ++i) {
            const QPointF p = cubicPoint(current, c1, c2, end, static_cast<double>(i) / lines);
            result.pushElement(ElementType::LineTo, p);
        }
        result.pushElement(ElementType::LineTo, end);
        current = end;
    }
    return result;
}

BezierPath BezierPath::bezierPathByReversingPath() const
{
    BezierPath result = *this;
    result.m_elements.clear();
    result.m_controls.clear();
    result.m_elements.reserve(m_elements.size());
    result.m_controls.reserve(m_controls.size());
    const qsizetype n = m_elements.size();
    qsizetype begin = 0;
    while (begin < n) {
        // One subpath: a move, its lines and curves, perhaps a close.
        qsizetype end = begin + 1;
        while (end < n && m_elements[end].type != ElementType::MoveTo)
            ++end;
        const bool closed = m_elements[end - 1].type == ElementType::ClosePath;
        const qsizetype last = closed ? end - 2 : end - 1; // last drawing element
        result.pushElement(ElementType::MoveTo, m_elements[last].point);
        for (qsizetype i = last; i > begin; --i) {
            const Element& e = m_elements[i];
            const QPointF previousEnd = m_elements[i - 1].point;
            if (e.type == ElementType::CurveTo)
                result.pushCurve(m_controls[e.controls + 1], m_controls[e.controls], previousEnd);
            else
                result.pushElement(ElementType::LineTo, previousEnd);
        }
        if (closed)
            result.pushElement(ElementType::ClosePath);
        begin = end;
    }
    return result;
}

void BezierPath::transformUsingAffineTransform(const AffineTransform& transform)
{
    for (Element& e : m_elements) {
        if (e.type != ElementType::ClosePath)
            e.point = transform.transformPoint(e.point);
    }
    for (QPointF& control : m_controls)
        control = transform.transformPoint(control);
}

// Qt.

QPainterPath BezierPath::toQPainterPath() const
{
    QPainterPath path;
    path.reserve(int(m_elements.size()) + 1);
    toQPainterPath(path);
    return path;
}

void BezierPath::toQPainterPath(QPainterPath& path) const
{
    path.clear();
    path.setFillRule(qtFillRule());
    for (const Element& e : m_elements)
        addElementTo(path, e);
}

PathChunks BezierPath::toPathChunks() const
{
    PathChunks chunks;
    QPainterPath chunk;
    chunk.setFillRule(qtFillRule());
    for (const Element& e : m_elements) {
        if (e.type == ElementType::MoveTo && chunk.elementCount() >= PathChunks::chunkElements) {
            chunks.append(chunk);
            chunk = QPainterPath();
            chunk.setFillRule(qtFillRule());
        }
        addElementTo(chunk, e);
    }
    chunks.append(chunk);
    return chunks;
}

Qt::FillRule BezierPath::qtFillRule() const
{
    return windingRule() == WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill;
}

void BezierPath::addElementTo(QPainterPath& path, const Element& e) const
{
    switch (e.type) {
    case ElementType::MoveTo:
        path.moveTo(e.point);
        break;
    case ElementType::LineTo:
        path.lineTo(e.point);
        break;
    case ElementType::CurveTo:
        path.cubicTo(m_controls[e.controls], m_controls[e.controls + 1], e.point);
        break;
    case ElementType::ClosePath:
        path.closeSubpath();
        break;
    }
}

BezierPath BezierPath::fromQPainterPath(const QPainterPath& path)
{
    BezierPath result;
    result.m_windingRule =
        path.fillRule() == Qt::OddEvenFill ? WindingRule::EvenOdd : WindingRule::NonZero;
    result.appendQPainterPath(path, {0, 0}, 1);
    return result;
}

QPen BezierPath::pen(const QColor& colour, double deviceScale) const
{
    // A drawing of many shapes mostly strokes with one pen: the last one made is kept, and a
    // copy of it costs no allocation. Only dashes depend on the device's scale.
    struct Made {
        QColor colour;
        double lineWidth, miterLimit, dashPhase, deviceScale;
        LineCapStyle cap;
        LineJoinStyle join;
        std::vector<double> dash;
        QPen pen;
    };
    thread_local std::optional<Made> last;
    const double scale = m_dash.empty() ? 0.0 : deviceScale;
    if (last && last->colour == colour && last->lineWidth == m_lineWidth &&
        last->miterLimit == m_miterLimit && last->dashPhase == m_dashPhase &&
        last->deviceScale == scale && last->cap == lineCapStyle() &&
        last->join == lineJoinStyle() && last->dash == m_dash)
        return last->pen;
    last = Made{colour,          m_lineWidth, m_miterLimit,
                m_dashPhase,     scale,       lineCapStyle(),
                lineJoinStyle(), m_dash,      makePen(colour, deviceScale)};
    return last->pen;
}

QPen BezierPath::makePen(const QColor& colour, double deviceScale) const
{
    QPen pen(colour);
    pen.setWidthF(m_lineWidth);
    switch (lineCapStyle()) {
    case LineCapStyle::Round:
        pen.setCapStyle(Qt::RoundCap);
        break;
    case LineCapStyle::Square:
        pen.setCapStyle(Qt::SquareCap);
        break;
    default:
        pen.setCapStyle(Qt::FlatCap);
        break;
    }
    switch (lineJoinStyle()) {
    case LineJoinStyle::Round:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    case LineJoinStyle::Bevel:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    default:
        // Past the limit a miter becomes a bevel, as SvgMiterJoin does; Qt's
        // MiterJoin would clip the spike instead. Both measure the limit as the
        // miter length over the line width.
        pen.setJoinStyle(Qt::SvgMiterJoin);
        break;
    }
    pen.setMiterLimit(m_miterLimit);

    const bool dashed = std::any_of(m_dash.begin(), m_dash.end(), [](double l) { return l > 0; });
    if (dashed) {
        // QPen measures dashes in pen widths, except for lines thinner than a
        // device pixel: a hairline (width 0, cosmetic) and any line whose width
        // on the device is below one pixel have their dashes measured in device
        // pixels.
        const double scale = deviceScale > 0 && std::isfinite(deviceScale) ? deviceScale : 1.0;
        double unit = m_lineWidth;
        if (m_lineWidth <= 0)
            unit = 1.0;
        else if (m_lineWidth * scale < 1.0)
            unit = 1.0 / scale;
        QList<qreal> pattern;
        const int repeats = m_dash.size() % 2 == 1 ? 2 : 1;
        for (int r = 0; r < repeats; ++r) {
            for (double length : m_dash)
                pattern.append(length / unit);
        }
        pen.setDashPattern(pattern);
        pen.setDashOffset(m_dashPhase / unit);
    }
    return pen;
}

bool BezierPath::polylinePoints(QVarLengthArray<QPointF, 32>& points) const
{
    using Type = ElementType;
    if (m_elements.size() < 2 || m_elements.front().type != Type::MoveTo)
        return false;
    points.append(m_elements.front().point);
    for (qsizetype i = 1; i < m_elements.size(); ++i) {
        const Element& e = m_elements[i];
        if (e.type == Type::LineTo)
            points.append(e.point);
        else if (e.type == Type::ClosePath && i + 1 == m_elements.size()) {
            if (points.back() != points.front())
                points.append(points.front());
        } else
            return false;
    }
    return true;
}

void BezierPath::stroke() const
{
    if (GraphicsContext* context = GraphicsContext::current()) {
        const QTransform device = context->deviceTransform();
        const double deviceScale = std::sqrt(std::abs(device.determinant()));
        const QPen drawn = pen(context->strokeColor(), deviceScale);
        // Most outlines of a drawing are one run of straight lines under a hairline pen: their
        // points go to the painter as they are, without a path made and converted each time.
        QVarLengthArray<QPointF, 32> points;
        if (polylinePoints(points) &&
            context->strokePolyline(points.constData(), int(points.size()), drawn))
            return;
        // One path for all strokes keeps its memory from one to the next.
        thread_local QPainterPath outline;
        toQPainterPath(outline);
        context->strokePath(outline, drawn);
    }
}

void BezierPath::strokeConverted(const PathChunks& converted) const
{
    if (GraphicsContext* context = GraphicsContext::current()) {
        const QTransform device = context->deviceTransform();
        const double deviceScale = std::sqrt(std::abs(device.determinant()));
        context->strokeChunks(converted, pen(context->strokeColor(), deviceScale));
    }
}

void BezierPath::fill() const
{
    if (GraphicsContext* context = GraphicsContext::current()) {
        thread_local QPainterPath outline;
        toQPainterPath(outline);
        context->fillPath(outline);
    }
}

void BezierPath::fillRect(const QRectF& rect)
{
    if (GraphicsContext* context = GraphicsContext::current())
        context->fillRect(rect, context->fillColor());
}

void BezierPath::addClip() const
{
    if (GraphicsContext* context = GraphicsContext::current()) {
        const QPainterPath path = toQPainterPath();
        context->clipToPath(path, path.fillRule());
    }
}

void BezierPath::setClip() const
{
    if (GraphicsContext* context = GraphicsContext::current())
        context->setClip(toQPainterPath());
}

} // namespace pf
