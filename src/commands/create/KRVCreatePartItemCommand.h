#pragma once

#include "commands/core/KRVCommand.h"

// Makes a new part item of copies of the selected shapes, named in the part item panel. By the
// panel's mode the shapes are then removed (0), kept (1), or replaced by a part of the new item
// at the lower-left corner of their bounds, which becomes the selection (any other mode); the
// shapes' changes are one undo step. Beeps without a selection; Cancel or an empty name makes
// nothing.
class KRVCreatePartItemCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreatePartItemCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
