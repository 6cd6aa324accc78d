#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

// Opens the line width editor on the document's line widths, with the first selected shape's
// line width chosen (nothing chosen without one). After OK: "lineWidthItemsDidChange", then
// "requestRefreshView", both from the manager.
class KRVShowLineWidthItemEditPaletteCommand : public KRVEditSheetCommand {
public:
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
