#pragma once

#include "commands/core/KRVCommand.h"
#include "geometry/KRVPoint.h"

#include <QtGlobal>

// The four arrow-key moves: each run moves one step in its direction what the view has in
// hand: the selected sections on the layout sheet, the selected points or anchors of the
// polygon or spline being edited, else the selected shapes. A step is the user default
// "strokeByArrowKey" at the section's scale, times "multipleAtArrowWithShiftKey" with Shift
// and "multipleAtArrowWithOptionKey" with Option held. While the snap mark highlights a
// segment, up and down go along it and left and right across it.
class KRVArrowKeyMoveCommand : public KRVCommand {
public:
    // The base direction: (0, 1) up, (0, −1) down, (1, 0) right, (−1, 0) left.
    explicit KRVArrowKeyMoveCommand(KRVSize direction) : m_direction(direction) {}

    // The move one run makes in the view with those modifier flags held.
    KRVSize moveSizeAtView(const KRVDrawingView& view, quint64 modifierFlags) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // Moves the selected points or anchors of an edited polygon or spline; false when the
    // view edits no such shape.
    static bool moveEditedElements(KRVDrawingView& view, KRVSize move);

    KRVSize m_direction;
};

class KRVMoveToAboveByArrowKeyCommand : public KRVArrowKeyMoveCommand {
public:
    KRVMoveToAboveByArrowKeyCommand() : KRVArrowKeyMoveCommand({0, 1}) {}
};

class KRVMoveToBelowByArrowKeyCommand : public KRVArrowKeyMoveCommand {
public:
    KRVMoveToBelowByArrowKeyCommand() : KRVArrowKeyMoveCommand({0, -1}) {}
};

class KRVMoveToRightByArrowKeyCommand : public KRVArrowKeyMoveCommand {
public:
    KRVMoveToRightByArrowKeyCommand() : KRVArrowKeyMoveCommand({1, 0}) {}
};

class KRVMoveToLeftByArrowKeyCommand : public KRVArrowKeyMoveCommand {
public:
    KRVMoveToLeftByArrowKeyCommand() : KRVArrowKeyMoveCommand({-1, 0}) {}
};
