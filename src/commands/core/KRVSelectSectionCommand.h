#pragma once

#include "commands/core/KRVCommand.h"

// In the layout view, picks the placed section under the press: it joins the selected
// sections when none is selected or Shift is held, else it becomes the only one; a press on
// no section without Shift clears them. The shape selection is not touched.
class KRVSelectSectionCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
