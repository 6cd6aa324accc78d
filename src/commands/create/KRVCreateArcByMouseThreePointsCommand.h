#pragma once

#include "commands/core/KRVCommand.h"

class KRVArc;

// Draws a clockwise arc by three clicks: its start, a point it passes, and its end, which
// follows the mouse until the third click's release. The ends are ordered so that the
// clockwise sweep passes the second click.
class KRVCreateArcByMouseThreePointsCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateArcByMouseThreePointsCommand"); }

    KRVCreateArcByMouseThreePointsCommand();

    // The arc about the centre last computed, ending at p. Three collinear points have no
    // circle: while the centre is the no-point the arc is left as it was and false comes back.
    bool setValueToNewObject(KRVArc& arc, KRVPoint p);

    KRVPoint point0() const { return m_point0; }
    KRVPoint point1() const { return m_point1; }
    KRVPoint center() const { return m_center; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    KRVPoint m_point0;
    KRVPoint m_point1;
    KRVPoint m_center;
};
