#pragma once

#include "commands/modify/KRVCopyInPickCommand.h"

// Reflects the selected shapes across a line the user draws with two clicks in the view.
// Option at the second click, or "copy" from the context menu while the line is drawn (which
// ends it at the right click), leaves mirrored copies and keeps the originals. Beeps while
// nothing is selected, and for a line too short to have a direction.
class KRVMirrorByMouseCommand : public KRVCopyInPickCommand {
public:
    KRVMirrorByMouseCommand();

    // Appends to the transform the reflection across the line through the two points. A line
    // shorter than the axis tolerance has no direction: the transform is left as it was and
    // the answer is false.
    static bool mirrorFirstPoint(KRVPoint first, KRVPoint second, pf::AffineTransform& transform);

    // The context menu's "copy" (titled "mirrorByMouseMenu").
    void copyInMirror() { copyInPick(); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
