#pragma once

#include "commands/modify/KRVCopyInPickCommand.h"

// Turns the selected shapes about a centre by three clicks in the view: the centre, a start
// and an end point; the angle is the one between the two directions seen from the centre.
// Option at the last click, or "copy" from the context menu while the points are picked
// (which ends the pick at the right click), leaves turned copies and keeps the originals.
// Beeps while nothing is selected.
class KRVRotateByMouseCommand : public KRVCopyInPickCommand {
public:
    KRVRotateByMouseCommand();

    // Appends to the transform the turn about the centre by the angle (degrees, counter-
    // clockwise, brought into [0, 360) first); the other rotation tools and scripts build their
    // turns with it. A non-finite angle leaves the transform as it was.
    static void rotateAtCenter(KRVPoint center, double angle, pf::AffineTransform& transform);

    // Turns the selection, or copies of it, by the angle from centre → start to centre → end.
    void rotateatCenter(KRVPoint center, KRVPoint start, KRVPoint end, KRVDrawingView& view,
                        bool copy);

    // The context menu's "copy" (titled "rotateByMouseMenu").
    void copyInRotate() { copyInPick(); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
