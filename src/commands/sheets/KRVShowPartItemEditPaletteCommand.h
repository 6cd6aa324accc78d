#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

// Opens the part editor on the document's parts; the editor does its own work on OK.
class KRVShowPartItemEditPaletteCommand : public KRVEditSheetCommand {
public:
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
