#pragma once

#include "commands/core/KRVCommand.h"

#include <optional>

class KRVEllipseArc;

// Draws a counter-clockwise arc of a turned ellipse in four steps: two clicks give the ends
// of one axis (the view's line rubber band), which fix the turn and the centre; the mouse's
// distance from the centre is the other half-axis, fixed by a click; a rubber line from the
// centre then shows the start direction, fixed by a click; the end follows the mouse until
// the next click's release. The angles given to the shape are parametric: the directions of
// the points after the ellipse has been stretched to a circle.
//
// An ellipse with a zero axis (the axis ending on its start, or the width fixed with the
// mouse on the centre) has no parametric angles: the tool beeps and adds nothing.
class KRVCreateEllipseArcByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateEllipseArcByMouseCommand"); }

    KRVCreateEllipseArcByMouseCommand();

    // The parametric angle of p about the centre c on the shape's ellipse, degrees in
    // [0, 360); none while the shape's rectangle has no width or no height.
    static std::optional<double> transformPoint(KRVPoint p, KRVPoint c, const KRVEllipseArc& shape);
    // Moves the view's rubber line end to p (section coordinates) and redraws the area it
    // covers now and covered before.
    void lineRubberBandToPoint(KRVPoint p, KRVDrawingView& view);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    NSRect m_oldRect;
};
