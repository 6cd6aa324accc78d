/*
 * Passes position and tangent questions on to the Bezier functions, and decides whether two
 * stretches cross from the signs of implicit values at their ends.
 */
#include "boolean/bo/BOMath.h"

#include "boolean/bo/BOSegment.h"
#include "geometry/KRVBezierCurve.h"

double BOMath::xCoordinateFromBezierPointer(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    return KRVCurveXAtParameter(curve, t);
}

double BOMath::yCoordinateFromBezierPointer(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    return KRVCurveYAtParameter(curve, t);
}

double BOMath::tangentAtBezierPointer(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    return KRVCurveTangentAngle(curve, t);
}

bool BOMath::intersect(const BOSegment& a, double a0, double a1, const BOSegment& b, double b0,
                       double b1) noexcept
{
    const double fb0 = a.coeffyAtPoint(b.pointAtPara(b0));
    const double fb1 = a.coeffyAtPoint(b.pointAtPara(b1));
    const double fa0 = b.coeffyAtPoint(a.pointAtPara(a0));
    const double fa1 = b.coeffyAtPoint(a.pointAtPara(a1));
    // Both products must be negative, because each implicit curve runs on beyond its stretch. Ends
    // valued -2 and 3 give -6.
    return fa0 * fa1 < 0 && fb0 * fb1 < 0;
}
