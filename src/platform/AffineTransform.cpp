#include "platform/AffineTransform.h"

#include "platform/GraphicsContext.h"

#include "platform/BezierPath.h"

#include <QtGlobal>

#include <cmath>
#include <numbers>

namespace pf {

namespace {

// Points are row vectors, so "a then b" is the matrix product a·b.
AffineTransformStruct product(const AffineTransformStruct& a, const AffineTransformStruct& b)
{
    return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
            a.tX * b.m11 + a.tY * b.m21 + b.tX, a.tX * b.m12 + a.tY * b.m22 + b.tY};
}

} // namespace

void AffineTransform::translateXBy(double x, double y)
{
    m_s = product({1, 0, 0, 1, x, y}, m_s);
}

void AffineTransform::rotateByDegrees(double angle)
{
    rotateByRadians(angle * std::numbers::pi / 180.0);
}

void AffineTransform::rotateByRadians(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m_s = product({c, s, -s, c, 0, 0}, m_s);
}

void AffineTransform::scaleBy(double scale)
{
    scaleXBy(scale, scale);
}

void AffineTransform::scaleXBy(double sx, double sy)
{
    m_s = product({sx, 0, 0, sy, 0, 0}, m_s);
}

void AffineTransform::appendTransform(const AffineTransform& other)
{
    m_s = product(m_s, other.m_s);
}

void AffineTransform::prependTransform(const AffineTransform& other)
{
    m_s = product(other.m_s, m_s);
}

bool AffineTransform::invert()
{
    const double det = determinant();
    if (det == 0 || !std::isfinite(det) || !std::isfinite(1.0 / det)) {
        qWarning("pf::AffineTransform::invert: singular transform, left unchanged");
        return false;
    }
    const AffineTransformStruct s = m_s;
    m_s = {s.m22 / det,
           -s.m12 / det,
           -s.m21 / det,
           s.m11 / det,
           (s.m21 * s.tY - s.m22 * s.tX) / det,
           (s.m12 * s.tX - s.m11 * s.tY) / det};
    return true;
}

QPointF AffineTransform::transformPoint(QPointF p) const
{
    return {m_s.m11 * p.x() + m_s.m21 * p.y() + m_s.tX, m_s.m12 * p.x() + m_s.m22 * p.y() + m_s.tY};
}

QSizeF AffineTransform::transformSize(QSizeF s) const
{
    return {m_s.m11 * s.width() + m_s.m21 * s.height(), m_s.m12 * s.width() + m_s.m22 * s.height()};
}

BezierPath AffineTransform::transformBezierPath(const BezierPath& path) const
{
    BezierPath result = path;
    result.transformUsingAffineTransform(*this);
    return result;
}

QTransform AffineTransform::toQTransform() const
{
    return {m_s.m11, m_s.m12, m_s.m21, m_s.m22, m_s.tX, m_s.tY};
}

AffineTransform AffineTransform::fromQTransform(const QTransform& t)
{
    if (!t.isAffine())
        qWarning("pf::AffineTransform::fromQTransform: projective part dropped");
    return AffineTransform({t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()});
}

void AffineTransform::concat() const
{
    if (GraphicsContext* context = GraphicsContext::current())
        context->concat(toQTransform());
}

} // namespace pf
