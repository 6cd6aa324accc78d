#pragma once

#include "commands/core/KRVCommand.h"

// Scrolls the view with the hand: the sheet follows the mouse from the press until the
// button goes up, shown as a picture taken at the press. The tool takes the left button;
// the middle-button pan of every tool runs the same loop.
class KRVGrabHandMoveViewCommand : public KRVCommand {
public:
    KRVGrabHandMoveViewCommand();
    static QString className() { return QStringLiteral("KRVGrabHandMoveViewCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

class KRVGrabHandMoveViewOnOtherMouseCommand : public KRVGrabHandMoveViewCommand {
public:
    static QString className() { return QStringLiteral("KRVGrabHandMoveViewOnOtherMouseCommand"); }
};
