#pragma once

#include "commands/core/KRVCommand.h"

// Removes the section of the window's current tab, with its shapes, after the user confirmed
// it by name; the layout sheet stays (the user is told so) and no tab beeps. The removal is
// one undo step that marks the document changed; undo brings the section and its tab back to
// their places.
class KRVRemoveSectionItemCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
