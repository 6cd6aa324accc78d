#pragma once

#include "commands/core/KRVCommand.h"

class KRVAngleDimension;
struct KRVSnappedShape;

// Dimensions the angle between two straight edges: the press picks the first edge, the
// view's line band runs to the second, then the mouse chooses the arc's radius and, by the
// sector it lies in, the inner angle or the outer one (360 minus it, from the second
// direction) until a click fixes it. The arms are those on the sides where the edges were
// picked when the edges meet (an L sharing an end meets), otherwise the ends farther from
// the crossing of their lines. Parallel edges have no angle: a beep and nothing made.
class KRVCreateAngleDimensionByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateAngleDimensionByMouseCommand"); }

    KRVCreateAngleDimensionByMouseCommand();

    QString commandViewName() const override { return QStringLiteral("createDimensionView"); }

    // The first edge: the record's first two points, picked at the point.
    void setLine1(KRVPoint pick, const KRVSnappedShape& picked);
    // The second edge and, from both, the centre, the arms and the angle; false (nothing
    // set) for a record that is no straight edge and for an edge parallel to the first.
    bool setLine2(KRVPoint pick, const KRVSnappedShape& picked);
    // Lays the dimension out for the cursor: centre, radius, start and sweep.
    void setObjectValue(KRVAngleDimension& dimension, KRVPoint cursor) const;

    KRVPoint center() const { return m_center; }
    KRVPoint point1() const { return m_point1; }
    KRVPoint point2() const { return m_point2; }
    double startAngle() const { return m_startAngle; }
    double angle() const { return m_angle; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    void setAngleValueInternalCrossPoint(KRVPoint pick2);
    void setAngleValueExtendCrossPoint();
    void setAngleValueCommonTail();

    KRVPoint m_point1s;
    KRVPoint m_point1e;
    KRVPoint m_point1o;
    KRVPoint m_point2s;
    KRVPoint m_point2e;
    KRVPoint m_center;
    KRVPoint m_point1;
    KRVPoint m_point2;
    double m_startAngle = 0;
    double m_angle = 0;
};
