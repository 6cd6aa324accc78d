#pragma once

#include "commands/core/KRVCommand.h"

// Runs the short-cut key editor on the application's short-cut keys; after OK the main menu
// takes the keys as they now are.
class KRVShowShortCutKeyEditPaletteCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
