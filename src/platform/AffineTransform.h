#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace pf {

class BezierPath;

// The six coefficients of an affine map, laid out as row vectors times matrix:
//   x' = m11·x + m21·y + tX,   y' = m12·x + m22·y + tY.
struct AffineTransformStruct {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, tX = 0, tY = 0;

    friend bool operator==(const AffineTransformStruct&, const AffineTransformStruct&) = default;
};

// A 2D affine transform with the desktop platform's conventions. translateXBy,
// rotateBy…, scaleBy… and prependTransform put the new operation in front: it
// applies to points before the transform built so far, so
//   t.translateXBy(10, 0); t.rotateByDegrees(90);
// maps p to T(R(p)) — rotate first, then translate. appendTransform puts the
// other transform after. Angles are in degrees (or radians where named),
// counter-clockwise with y up.
class AffineTransform {
public:
    AffineTransform() = default; // identity
    explicit AffineTransform(const AffineTransformStruct& s) : m_s(s) {}

    AffineTransformStruct transformStruct() const { return m_s; }
    void setTransformStruct(const AffineTransformStruct& s) { m_s = s; }
    bool isIdentity() const { return m_s == AffineTransformStruct{}; }
    // Negative for a transform that mirrors (reverses turns), 0 for one that flattens.
    double determinant() const { return m_s.m11 * m_s.m22 - m_s.m12 * m_s.m21; }

    void translateXBy(double x, double y);
    void rotateByDegrees(double angle);
    void rotateByRadians(double angle);
    void scaleBy(double scale);
    void scaleXBy(double sx, double sy);
    // this := this then other (other applies to the results of this).
    void appendTransform(const AffineTransform& other);
    // this := other then this (other applies first).
    void prependTransform(const AffineTransform& other);
    // A singular transform (determinant 0 or not finite) has no inverse: it is
    // left unchanged, a warning is logged, and false is returned.
    bool invert();

    QPointF transformPoint(QPointF p) const;
    // Sizes are differences of points: the translation does not apply.
    QSizeF transformSize(QSizeF s) const;
    BezierPath transformBezierPath(const BezierPath& path) const;

    // Puts this in front of the current graphics context's transform; nothing
    // happens when no context is current.
    void concat() const;

    // The one place where transforms cross to Qt. QTransform uses the same
    // layout (m11 m12 / m21 m22 / dx dy); a projective QTransform loses its
    // projective part (with a warning).
    QTransform toQTransform() const;
    static AffineTransform fromQTransform(const QTransform& t);

    // Exact comparison of the six coefficients.
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;

private:
    AffineTransformStruct m_s;
};

} // namespace pf
