#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

// Opens the dash editor on the document's dashes, with the first selected shape's dash chosen
// (nothing chosen without one). After OK: "dashItemsDidChange", then "requestRefreshView",
// both from the manager.
class KRVShowDashItemEditPaletteCommand : public KRVEditSheetCommand {
public:
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
