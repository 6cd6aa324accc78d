#pragma once

#include "commands/core/KRVCommand.h"

class KRVArc;
class KRVPolygon;

// Draws the plan symbol of a hinged door by three clicks: the two jambs of the opening, then
// the side to open to. The open leaf (a two-point line from the hinge) and its swing (an arc
// from the closed position to the leaf, clockwise) are added together. The leaf opens by the
// command panel's angle "angleA"; which jamb is the hinge and to which side the door opens
// follow the quadrant of the mouse about the second jamb, seen along the opening.
class KRVCreateDoorSwingByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateDoorSwingByMouseCommand"); }

    KRVCreateDoorSwingByMouseCommand();
    ~KRVCreateDoorSwingByMouseCommand() override;

    QString commandViewName() const override { return QStringLiteral("angleView"); }
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    // The opening angle of the leaf in degrees, read from the command panel on every call.
    static double openingAngle();

    // The quadrant of direction a about direction b: 1 ahead and to the left (0 < d ≤ 90 with
    // d = a - b in [0, 360)), 2 back and to the left, 3 back and to the right, 4 ahead and to
    // the right (d = 0 included).
    static unsigned long quadrantFromBaseAngle(double b, double a);
    // The free end of the open leaf, r long from its hinge, for the opening direction b and
    // quadrant q; a quadrant outside 1-4 beeps and computes nothing.
    void thirdPointFromRadius(double r, double b, unsigned long q);
    // The leaf from its hinge to the free end, and the swing about the hinge from the closed
    // leaf to the open one; a quadrant outside 1-4 beeps and leaves the arc as it was.
    void setLine(KRVPolygon& line, unsigned long q) const;
    void setArc(KRVArc& arc, unsigned long q) const;

    void setFirstPoint(KRVPoint p) { m_firstPoint = p; }
    void setSecondPoint(KRVPoint p) { m_secondPoint = p; }
    KRVPoint thirdPoint() const { return m_thirdPoint; }
    // The quadrant of the symbol last drawn; 5 while none is.
    unsigned long quadrant() const { return m_quadrant; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    KRVPoint m_firstPoint;
    KRVPoint m_secondPoint;
    KRVPoint m_thirdPoint;
    unsigned long m_quadrant = 5;
};
