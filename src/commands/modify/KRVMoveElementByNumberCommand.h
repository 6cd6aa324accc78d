#pragma once

#include "commands/core/KRVCommand.h"

// Moves the selected points of the outline of the polygon edited in the view by the move
// palette's distances (its copy count is not used); beeps unless a plain polygon is edited.
class KRVMoveElementByNumberCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVMoveElementByNumberCommand"); }

    // The selected outline points of the polygon moved by the distance.
    static void moveSelectedPoints(KRVPolygon& polygon, KRVSize distance);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
