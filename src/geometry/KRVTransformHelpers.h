#pragma once

#include "geometry/KRVPoint.h"

// Affine transforms applied to the value records, and the geometry that is defined through
// a transform (rotated bounds, corners of a transformed rect).
//
// KRVAffineMatrix is a plain 2×3 matrix with the platform's conventions: a point maps to
// (m11 x + m21 y + tX, m12 x + m22 y + tY); translate, rotate and scale prepend, so the
// operation added last applies to points first; angles are degrees counter-clockwise.
struct KRVAffineMatrix {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, tX = 0, tY = 0;

    void translate(double dx, double dy) noexcept;
    void rotateByDegrees(double degrees) noexcept;
    void scale(double sx, double sy) noexcept;
    [[nodiscard]] NSPoint transformPoint(NSPoint p) const noexcept;
    // The linear part only, without the translation.
    [[nodiscard]] NSSize transformSize(NSSize s) const noexcept;

    friend constexpr bool operator==(const KRVAffineMatrix&, const KRVAffineMatrix&) = default;
};

// z of the result is 0.
KRVPoint KRVTransformPoint(const KRVAffineMatrix& transform, KRVPoint p) noexcept;
KRVSize KRVTransformSize(const KRVAffineMatrix& transform, KRVSize s) noexcept;
// Origin and size mapped separately; not normalised, so under a turn or a mirror the size
// may be negative and the result need not enclose the mapped rect.
KRVRect KRVTransformRect(const KRVAffineMatrix& transform, KRVRect r) noexcept;
// A rect of the mapped size (narrowed to float) centred on the mapped centre of r.
NSRect KRVTransformNSRect(const KRVAffineMatrix& transform, NSRect r) noexcept;
// How many corners of r the transform maps into frame (inclusive): 0 none, 2 all, 1 some.
int KRVCornersOfTransformedRectInRect(const KRVAffineMatrix& transform, KRVRect frame,
                                      KRVRect r) noexcept;
// Bounds of r's corners turned by degrees counter-clockwise about center; origin z 0.
KRVRect KRVBoundsOfRotatedRect(double degrees, KRVRect r, KRVPoint center) noexcept;
NSRect KRVBoundsOfRotatedNSRect(double degrees, NSPoint center, NSRect r) noexcept;
