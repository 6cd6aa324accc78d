#pragma once

#include "commands/core/KRVCommand.h"

// Places a part of a part item chosen in the part list: the part hangs on the mouse by one of
// nine reference positions of its bounds (KRVCommand::changeRectByIndex, the centre first),
// Tab steps to the next, and the release of a click after the first move drops it there.
// Cancel, or no item chosen, creates nothing and leaves undo registration and the view as they
// were.
class KRVCreatePartCommand : public KRVCommand {
public:
    KRVCreatePartCommand();
    static QString className() { return QStringLiteral("KRVCreatePartCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
