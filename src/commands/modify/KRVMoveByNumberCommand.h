#pragma once

#include "commands/core/KRVCommand.h"

// Moves the selection by the x and y distances of the move palette, or, with a copy count,
// leaves that many generations of moved copies, the k-th k steps away, the selection staying.
// With the element-selection rectangle still on screen, the element move palette's distances
// move only what lies inside it.
class KRVMoveByNumberCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVMoveByNumberCommand"); }

    long checkTheDistance() const { return 1; }
    void moveElementByNumberWithEvent(const pf::Event* event, KRVDrawingView* view);
    // The palette's answer applied to the view's selection: moved for a count of 0, copies
    // for a count of 1 or more, nothing for a count below 0.
    void moveSelectedShapes(KRVDrawingView& view, KRVSize distance, long copies);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
