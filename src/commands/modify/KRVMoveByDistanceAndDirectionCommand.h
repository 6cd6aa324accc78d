#pragma once

#include "commands/core/KRVCommand.h"

// Moves the selection along the straight edge last snapped to (an edge of a polygon, a
// rectangle or a dimension) by the distance of the direction palette, toward the edge's end
// or its start point. Option at the click leaves moved copies. With the element-selection
// rectangle still on screen only what lies inside it moves. The tool cannot become current
// without a selection.
class KRVMoveByDistanceAndDirectionCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVMoveByDistanceAndDirectionCommand"); }

    KRVMoveByDistanceAndDirectionCommand();

    bool acceptCurrentCommandAtView(KRVDrawingView* view) override;
    long checkTheDistance() const { return 1; }
    void moveElementByDistanceAndDirectionWithEvent(const pf::Event* event, KRVDrawingView* view);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // The move the palette gives along the snapped edge; none (after a beep) without such an
    // edge or when the palette went away without a button.
    std::optional<KRVSize> askMoveAlongSnappedEdge(KRVDrawingView& view);
};
