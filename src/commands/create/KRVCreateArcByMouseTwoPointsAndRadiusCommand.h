#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>

class KRVArc;

// Draws a clockwise arc over a chord given by two clicks. The centre lies on the chord's
// perpendicular bisector on the mouse's side, as far from the chord's midpoint as the mouse
// is from the chord's line, and the arc is the short one on the other side; the value view
// shows its radius ("radius"). A radius typed while the arc is under creation gives the arc
// exactly that radius on the current side; Return ends the tool with the arc as it is.
class KRVCreateArcByMouseTwoPointsAndRadiusCommand : public KRVCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVCreateArcByMouseTwoPointsAndRadiusCommand");
    }

    KRVCreateArcByMouseTwoPointsAndRadiusCommand();

    QString commandViewName() const override { return QStringLiteral("createWithRadiusView"); }
    void willBecomeCurrentCommandAtView(KRVDrawingView* view) override;
    // A radius that is no finite number, not positive or shorter than half the chord is
    // refused: the field keeps the focus and nothing changes.
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    double radius() const;
    void setRadius(double radius);

    // The chord's normal on p's side, in degrees.
    double angleFromMidPointWithPoint(KRVPoint p) const;
    void setValueToNewObject(KRVArc& arc, KRVPoint p) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    std::shared_ptr<KRVArc> m_newObject;
    KRVPoint m_point0;
    KRVPoint m_point1;
    KRVPoint m_midPoint;
    double m_angle = 0;
};
