/*
 * Lays out a horizontal or vertical dimension from where the cursor lies around the midpoint of
 * two points. directionFromPoint turns the cursor into a sector number, and setObjectValue maps
 * that sector to point order, distance and angle, so their numbering must stay in step. Both read
 * the points and midpoint held in members, which the clicks or setMeasuredPoints must set first.
 */
#include "commands/create/KRVCreateStraightDimensionVorHByMouseCommand.h"

#include "annotations/KRVStraightDimension.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"

#include <cfloat>
#include <cmath>

void KRVCreateStraightDimensionVorHByMouseCommand::setMeasuredPoints(KRVPoint point0,
                                                                     KRVPoint point1)
{
    m_point0 = point0;
    m_point1 = point1;
    m_center = KRVMidPoint(point0, point1);
}

void KRVCreateStraightDimensionVorHByMouseCommand::takeSecondPoint(KRVStraightDimension&)
{
    // The distance waits for the side the cursor chooses.
    m_center = KRVMidPoint(m_point0, m_point1);
}

unsigned long KRVCreateStraightDimensionVorHByMouseCommand::directionFromPoint(KRVPoint a,
                                                                               KRVPoint b) const
{
    // Points one above the other, or side by side, have only one kind of distance.
    if (std::abs(m_point0.x - m_point1.x) <= DBL_EPSILON * m_point0.x)
        return a.x >= b.x ? 2 : 0;
    if (std::abs(m_point0.y - m_point1.y) <= DBL_EPSILON * m_point0.y)
        return a.y >= b.y ? 3 : 1;
    const KRVPoint left = m_point0.x <= m_point1.x ? m_point0 : m_point1;
    const KRVPoint right = m_point0.x <= m_point1.x ? m_point1 : m_point0;
    // The other diagonal: both points mirrored in the vertical through the centre.
    const auto mirrored = [a](KRVPoint p) {
        return KRVPointAtDistanceAndAngle(KRVDistanceBetweenPoints(a, p),
                                          KRVNormalizeAngle(180 - KRVAngleOfLine(a, p)), a);
    };
    const KRVPoint q1 = mirrored(right);
    const KRVPoint q2 = mirrored(left);
    // For points (0, 0) and (100, 50) the centre is (50, 25) and the mirrored points are (0, 50)
    // and (100, 0). o1 tells that the cursor is above the points' own diagonal, o2 that it is
    // below the other. A cursor at (120, 25) gives neither, hence 0.
    const bool o1 = KRVOrientationOfPoints(right, left, b) == -1;
    const bool o2 = KRVOrientationOfPoints(q1, q2, b) == -1;
    // Neither or both means a side sector; which side depends on whether the points' diagonal
    // rises or falls to the right.
    if (!o1 && !o2)
        return right.y < left.y ? 2 : 0;
    if (o1 && !o2)
        return 1;
    if (!o1 && o2)
        return 3;
    return right.y >= left.y ? 2 : 0;
}

void KRVCreateStraightDimensionVorHByMouseCommand::setObjectValue(KRVStraightDimension& dimension,
                                                                  KRVPoint cursor, bool)
{
    const double dx = std::abs(m_point0.x - m_point1.x);
    const double dy = std::abs(m_point0.y - m_point1.y);
    // Whether point 0 of the tool becomes the dimension's point 0; the comparisons are strict.
    bool zeroFirst = false;
    double distance = 0;
    double angle = 0;
    bool vertical = false;
    // Each angle is the direction from the first point to the second along the measured axis, so
    // the point order follows from the sector: 0 runs upwards from the lower point. Points (0, 0)
    // and (100, 50) with the cursor at (120, 25) give distance 50, angle 90 and point 2 (120, 0).
    switch (directionFromPoint(m_center, cursor)) {
    case 0:
        zeroFirst = m_point1.y > m_point0.y;
        distance = dy;
        angle = 90;
        vertical = true;
        break;
    case 1:
        zeroFirst = !(m_point1.x > m_point0.x);
        distance = dx;
        angle = 180;
        break;
    case 2:
        zeroFirst = !(m_point1.y > m_point0.y);
        distance = dy;
        angle = 270;
        vertical = true;
        break;
    default:
        zeroFirst = m_point1.x > m_point0.x;
        distance = dx;
        angle = 0;
        break;
    }
    const KRVPoint first = zeroFirst ? m_point0 : m_point1;
    const KRVPoint second = zeroFirst ? m_point1 : m_point0;
    dimension.setPoint0(first);
    dimension.setPoint1(second);
    dimension.setPoint2(vertical ? KRVMakePoint(cursor.x, first.y)
                                 : KRVMakePoint(first.x, cursor.y));
    dimension.setDistance(distance);
    dimension.setAngle(angle);
}
