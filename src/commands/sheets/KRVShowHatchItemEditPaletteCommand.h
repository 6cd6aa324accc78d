#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

// Opens the hatch editor on the document's hatches, with the first selected shape's hatch
// chosen, or else the first hatch; the chosen hatch draws its preview anew. After OK (the
// editor has given the chosen hatch to the selected shapes): "hatchItemsDidChange", then
// "hatchItemPropetiesDidChange", both from the manager.
class KRVShowHatchItemEditPaletteCommand : public KRVEditSheetCommand {
public:
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
