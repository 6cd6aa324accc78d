#include "annotations/KRVArrow.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// The mark sizes of the unit table. 1.76 was a float: its widened value is kept.
const double arrowOffset = KRVWidenedFloat(1.76f);
constexpr double triangleLength = 7.5;
constexpr double triangleHalfWidth = 1.25;
constexpr double markSide = 2.5;
// The control distance of the graphic arrows' round ends, a fraction of the width.
constexpr double graphicArrowRoundness = 0.6666665;
constexpr double graphicArrowPi = 3.141592653589793;

pf::BezierPath arrowTriangle()
{
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    path.lineToPoint({triangleLength, triangleHalfWidth});
    path.lineToPoint({triangleLength, -triangleHalfWidth});
    path.closePath();
    return path;
}

QRectF arrowMarkRect()
{
    return {-markSide / 2, -markSide / 2, markSide, markSide};
}

// A straight segment written as a cubic whose controls are its ends.
void straightCubicTo(pf::BezierPath& path, QPointF from, QPointF to)
{
    path.curveToPoint(to, from, to);
}

// The push of the tip for the line beneath it.
double capPush(double lineWidth, unsigned long capStyle)
{
    return capStyle != 0 ? lineWidth : 0.0;
}

struct ArrowAngle {
    double s, c, t;
};

// Sine, cosine and tangent of the half opening; none where a wedge would divide by 0.
std::optional<ArrowAngle> arrowAngle(double degrees)
{
    const double a = degrees * graphicArrowPi / 180;
    const ArrowAngle angle{std::sin(a), std::cos(a), std::tan(a)};
    if (angle.s == 0 || angle.t == 0 || !std::isfinite(angle.t))
        return std::nullopt;
    return angle;
}

} // namespace

KRVArrow::KRVArrow() : m_arrows(createOriginalArrows()) {}

KRVArrow& KRVArrow::sharedArrow()
{
    static KRVArrow arrow;
    return arrow;
}

KRVArrow::ArrowTable KRVArrow::createOriginalArrows()
{
    ArrowTable table;
    table[1] = arrowTriangle();
    table[2] = pf::BezierPath::bezierPathWithRect(arrowMarkRect());
    table[3] = pf::BezierPath::bezierPathWithOvalInRect(arrowMarkRect());
    table[4] = pf::BezierPath::bezierPathWithOvalInRect(arrowMarkRect());
    table[5] = pf::BezierPath::bezierPathWithRect(arrowMarkRect());
    table[6] = arrowTriangle();
    table[7] = pf::BezierPath::bezierPathWithOvalInRect(arrowMarkRect());

    pf::BezierPath curve;
    curve.appendBezierPathWithArcWithCenter({-arrowOffset, 0}, arrowOffset, 90, 0, true);
    curve.appendBezierPathWithArcWithCenter({arrowOffset, 0}, arrowOffset, 180, 270, false);
    table[8] = curve;

    pf::BezierPath open;
    open.moveToPoint({triangleLength, triangleHalfWidth});
    open.lineToPoint({0, 0});
    open.lineToPoint({triangleLength, -triangleHalfWidth});
    table[9] = open;

    pf::BezierPath stroke;
    stroke.moveToPoint({-arrowOffset, arrowOffset});
    stroke.lineToPoint({arrowOffset, -arrowOffset});
    table[10] = stroke;

    table[11] = arrowTriangle();
    return table;
}

std::optional<pf::BezierPath> KRVArrow::bezierPathFromOrigin(QPointF origin, double angle,
                                                             double scale, int arrowStyleCode) const
{
    if (arrowStyleCode < firstStyleCode || arrowStyleCode > lastStyleCode)
        return std::nullopt;
    const std::optional<pf::BezierPath>& unit = m_arrows[static_cast<size_t>(arrowStyleCode)];
    if (!unit)
        return std::nullopt;
    pf::AffineTransform transform;
    transform.translateXBy(origin.x(), origin.y());
    transform.rotateByDegrees(angle);
    transform.scaleBy(scale);
    pf::BezierPath placed = *unit;
    placed.transformUsingAffineTransform(transform);
    return placed;
}

int KRVArrow::arrowFillDrawStyle(int arrowStyleCode)
{
    if (arrowStyleCode <= 3)
        return 1;
    if (arrowStyleCode == 4 || arrowStyleCode >= 8)
        return 0;
    return 2;
}

std::optional<pf::BezierPath> KRVArrow::graphicArrowType(int type, double length, double width,
                                                         double angle, double lineWidth,
                                                         unsigned long capStyle)
{
    switch (type) {
    case 1:
        return arrowCircleStyle(length, width, angle, lineWidth, capStyle);
    case 2:
        return arrowTriangleStyle(length, width, angle, lineWidth, capStyle);
    case 3:
        return arrowArrowheadStyle(length, width, angle, lineWidth, capStyle);
    case 4:
        return arrowWedgeStyle(length, width, angle, lineWidth, capStyle);
    case 5:
        return arrowRoundWedgeStyle(length, width, angle, lineWidth, capStyle);
    default:
        return std::nullopt;
    }
}

std::optional<pf::BezierPath> KRVArrow::arrowCircleStyle(double, double width, double, double,
                                                         unsigned long)
{
    const double k = graphicArrowRoundness * width;
    const double r = 0.5 * width;
    pf::BezierPath path;
    path.moveToPoint({r, 0});
    path.curveToPoint({-r, 0}, {r, k}, {-r, k});
    path.curveToPoint({r, 0}, {-r, -k}, {r, -k});
    path.closePath();
    return path;
}

std::optional<pf::BezierPath> KRVArrow::arrowTriangleStyle(double length, double, double angle,
                                                           double lineWidth, unsigned long capStyle)
{
    const std::optional<ArrowAngle> a = arrowAngle(angle);
    if (!a)
        return std::nullopt;
    const double h = std::min(a->c * length, lineWidth / a->t) + capPush(lineWidth, capStyle);
    const double backX = h - a->c * length;
    pf::BezierPath path;
    path.moveToPoint({h, 0});
    path.lineToPoint({backX, a->s * length});
    path.lineToPoint({backX, -a->s * length});
    path.closePath();
    return path;
}

std::optional<pf::BezierPath> KRVArrow::arrowArrowheadStyle(double length, double, double angle,
                                                            double lineWidth,
                                                            unsigned long capStyle)
{
    const std::optional<ArrowAngle> a = arrowAngle(angle);
    if (!a)
        return std::nullopt;
    const double h = std::min(0.7 * length * a->c, lineWidth / a->t) + capPush(lineWidth, capStyle);
    const double backX = h - a->c * length;
    pf::BezierPath path;
    path.moveToPoint({h, 0});
    path.lineToPoint({backX, a->s * length});
    path.lineToPoint({h + 0.7 * backX, 0});
    path.lineToPoint({backX, -a->s * length});
    path.closePath();
    return path;
}

std::optional<pf::BezierPath> KRVArrow::arrowWedgeStyle(double length, double width, double angle,
                                                        double lineWidth, unsigned long capStyle)
{
    const std::optional<ArrowAngle> a = arrowAngle(angle);
    if (!a)
        return std::nullopt;
    const double h = std::min(width / a->s, lineWidth / a->t) + capPush(lineWidth, capStyle);
    const QPointF p1(h - a->c * length, a->s * length);
    const QPointF p2(p1.x() - a->s * width, p1.y() - a->c * width);
    pf::BezierPath path;
    path.moveToPoint({h, 0});
    path.lineToPoint(p1);
    path.lineToPoint(p2);
    path.lineToPoint({h - width / a->s, 0});
    path.lineToPoint({p2.x(), -p2.y()});
    path.lineToPoint({p1.x(), -p1.y()});
    path.closePath();
    return path;
}

std::optional<pf::BezierPath> KRVArrow::arrowRoundWedgeStyle(double length, double width,
                                                             double angle, double lineWidth,
                                                             unsigned long capStyle)
{
    const std::optional<ArrowAngle> a = arrowAngle(angle);
    if (!a)
        return std::nullopt;
    const double b = KRVNormalizeAngle(90 - angle) * graphicArrowPi / 180;
    const double sb = std::sin(b);
    const double tb = std::tan(b / 2);
    const double k = graphicArrowRoundness * width;
    const double m =
        lineWidth <= 0.5 * width * sb ? 0.5 * width / a->s - 0.5 * width * a->c : lineWidth / a->t;
    const double h = std::min(width / a->s, m) + capPush(lineWidth, capStyle);
    const double g = h + (-0.5 * width / a->t) * a->s;
    const QPointF p1(h - a->c * length, a->s * length);
    const QPointF p2(p1.x() - a->s * width, p1.y() - a->c * width);
    const QPointF q(h - width / a->s, 0);
    const QPointF p1m(p1.x(), -p1.y());
    const QPointF p2m(p2.x(), -p2.y());
    const QPointF up(-a->c * k, a->s * k);
    const QPointF down(-a->c * k, -a->s * k);
    const QPointF top(g, 0.5 * width * sb);
    const QPointF bottom(g, -0.5 * width * sb);

    pf::BezierPath path;
    path.moveToPoint(top);
    straightCubicTo(path, top, p1);
    path.curveToPoint(p2, p1 + up, p2 + up);
    straightCubicTo(path, p2, q);
    straightCubicTo(path, q, p2m);
    path.curveToPoint(p1m, p2m + down, p1m + down);
    straightCubicTo(path, p1m, bottom);
    path.curveToPoint(top, {g + a->c * k * tb, k * tb * a->s - 0.5 * width * sb},
                      {g + a->c * k * tb, 0.5 * width * sb - k * tb * a->s});
    path.closePath();
    return path;
}
