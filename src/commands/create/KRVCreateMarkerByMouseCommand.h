#pragma once

#include "commands/core/KRVCommand.h"

// Creates a point marker: the marker palette asks its figure, scale and angle, then the marker
// follows the mouse and lands where the button next goes down. The values confirmed in the
// palette are where the next marker starts. Cancel or Escape while placing creates nothing.
class KRVCreateMarkerByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateMarkerByMouseCommand"); }

    KRVCreateMarkerByMouseCommand();

    unsigned long markerCode() const { return m_markerCode; }
    float markerScale() const { return m_markerScale; }
    float rotatedAngle() const { return m_rotatedAngle; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    unsigned long m_markerCode = 1;
    float m_markerScale = 1;
    float m_rotatedAngle = 0;
};
