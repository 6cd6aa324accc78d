/*
 * Supplies the steps for measuring from a straight edge to a point. pickBeforeCreating stores the
 * edge, followBeforeSecondClick derives the direction and the foot, which serves as point 0, and
 * takeSecondPoint takes the distance; the base class runs the clicks and the layout.
 */
#include "commands/create/KRVCreateStraightDimensionOnRightAngleByMouseCommand.h"

#include "annotations/KRVStraightDimension.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVSnapMark.h"

bool KRVCreateStraightDimensionOnRightAngleByMouseCommand::pickBeforeCreating(KRVDrawingView* view)
{
    // Copied now: every snap search of the loop empties the snapped stack.
    const KRVSnapMark* mark = view ? view->snapMark() : nullptr;
    if (!mark)
        return false;
    const KRVSnappedShape& element = mark->snappedStack().snappedShape1();
    const KRVShape* shape = element.object;
    if (!shape || element.objType != KRVSnappedTypeLine)
        return false;
    if (!dynamic_cast<const KRVPolygon*>(shape) && !dynamic_cast<const KRVRectangle*>(shape))
        return false;
    m_edgeStart = element.p[0];
    m_edgeEnd = element.p[1];
    m_edgeAngle = KRVAngleOfLine(m_edgeStart, m_edgeEnd);
    return true;
}

void KRVCreateStraightDimensionOnRightAngleByMouseCommand::followBeforeSecondClick(KRVPoint cursor)
{
    // For an edge from (0, 0) to (100, 0), a cursor at (30, 40) gives the angle 90 and the foot
    // (30, 0); at (30, -40) the angle is 270 with the same foot.
    m_angle = KRVOrientationOfPoints(m_edgeStart, m_edgeEnd, cursor) == 1
                  ? KRVNormalizeAngle(m_edgeAngle + 90)
                  : KRVNormalizeAngle(m_edgeAngle + 270);
    m_point0 = KRVCrossPointOfLinesWithDirections(m_edgeAngle, m_angle, m_edgeStart, cursor);
}

void KRVCreateStraightDimensionOnRightAngleByMouseCommand::takeSecondPoint(
    KRVStraightDimension& dimension)
{
    // The angle is left as followBeforeSecondClick set it for this same click.
    dimension.setDistance(KRVDistanceBetweenPoints(m_point1, m_point0));
}
