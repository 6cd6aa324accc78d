#pragma once

#include "commands/create/KRVCreateStraightDimensionByMouseCommand.h"

// Dimensions the distance from a clicked point to a straight edge of a polygon or rectangle:
// the press picks the edge highlighted under it, the second click fixes the point (the foot
// of the perpendicular follows the mouse until then), the third places the line. The
// direction runs from the foot to the point, +90° from the edge on its left, +270° on its
// right; swapped it is that +180, unnormalised (up to 540), as stored files have it.
class KRVCreateStraightDimensionOnRightAngleByMouseCommand
    : public KRVCreateStraightDimensionByMouseCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVCreateStraightDimensionOnRightAngleByMouseCommand");
    }

protected:
    bool pickBeforeCreating(KRVDrawingView* view) override;
    void takeStart(KRVCreationLoop&, const pf::Event&) override {}
    quint64 unsnappingKeys() const override { return 0; }
    void followBeforeSecondClick(KRVPoint cursor) override;
    void takeSecondPoint(KRVStraightDimension& dimension) override;
    double swappedAngle() const override { return m_angle + 180; }

private:
    KRVPoint m_edgeStart;
    KRVPoint m_edgeEnd;
    double m_edgeAngle = 0;
};
