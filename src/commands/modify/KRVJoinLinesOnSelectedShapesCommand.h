#pragma once

#include "commands/core/KRVCommand.h"

// Makes the two selected lines meet: in each, the end nearer to the crossing of their
// infinite lines moves onto it, which closes them into a corner. A selection of anything but
// two lines is refused with a beep; parallel lines stay as they are, silently.
class KRVJoinLinesOnSelectedShapesCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVJoinLinesOnSelectedShapesCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
