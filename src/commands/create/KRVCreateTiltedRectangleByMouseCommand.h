#pragma once

#include "commands/core/KRVCommand.h"
#include "geometry/KRVPoint.h"

#include <memory>

class KRVRectangle;

// Draws a rectangle turned to any angle by three clicks: the first two fix the base line,
// the third the depth on the side of the base line where the mouse is. The depth lives in the
// command panel under "offsetDistance", shown while the mouse moves and taken when typed.
// Option keeps the points where the mouse is, unsnapped. The finished rectangle is stored in
// its normal form, turned by an angle from 0 up to 90 degrees.
class KRVCreateTiltedRectangleByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateTiltedRectangleByMouseCommand"); }

    KRVCreateTiltedRectangleByMouseCommand();

    QString commandViewName() const override { return QStringLiteral("offsetCopyView"); }
    // A depth typed while the base line is fixed reshapes the rectangle at once; typed
    // before, it is only kept for the next move.
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    double distance() const;
    void setDistance(double distance);
    // Lays the rectangle on the base line with the depth, on the mouse's side: the
    // clockwise (right-hand) side when the flag is set.
    void setObjectValue(KRVRectangle& rectangle, double distance, bool flag) const;
    // The rectangle being created; none outside the loop.
    const std::shared_ptr<KRVRectangle>& newObject() const { return m_newObject; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    std::shared_ptr<KRVRectangle> m_newObject;
    KRVPoint m_point0;
    KRVPoint m_point1;
    // Direction of the base line from the first to the second corner, 0 up to 360.
    double m_angle = 0;
    bool m_flag = true;
    bool m_hasBaseLine = false;
};
