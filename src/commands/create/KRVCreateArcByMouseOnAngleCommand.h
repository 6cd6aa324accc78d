#pragma once

#include "commands/core/KRVCommand.h"

class KRVArc;

// Draws a clockwise arc by its centre (the first click), its start (the second click, which
// fixes the radius) and a sweep that follows the mouse round the centre. The turns between
// successive mouse points are summed, so the sign of the sum tells on which side of the start
// the mouse went: counter-clockwise from the start, or clockwise.
class KRVCreateArcByMouseOnAngleCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateArcByMouseOnAngleCommand"); }

    KRVCreateArcByMouseOnAngleCommand();

    // The ends for the mouse at p: its direction on the circle, and the start.
    void setValueToNewObject(KRVArc& arc, KRVPoint p) const;
    // The signed turn from s to e about c, in degrees: counter-clockwise positive.
    static double angleFromCenter(KRVPoint c, KRVPoint s, KRVPoint e);
    // The sum kept inside (-360, 360] by whole turns.
    static double correnctAngle(double degrees);

    double angle() const { return m_angle; }
    double radius() const { return m_radius; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    KRVPoint m_center;
    KRVPoint m_startPoint;
    KRVPoint m_curPoint;
    double m_radius = 0;
    double m_angle = 0;
};
