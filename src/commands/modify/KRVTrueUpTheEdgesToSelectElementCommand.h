#pragma once

#include "commands/core/KRVCommand.h"

// Trims or extends the selected lines to the straight segment clicked, of any shape: in each
// selected line the end nearer to the crossing moves onto it. Selected shapes that are not
// lines, and lines parallel to the segment, stay as they are. No selection, or a click on
// anything but a straight segment, is refused with a beep.
class KRVTrueUpTheEdgesToSelectElementCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVTrueUpTheEdgesToSelectElementCommand"); }

    KRVTrueUpTheEdgesToSelectElementCommand();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
