#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

// Opens the document value editor on the document. After OK the document's window redraws
// its current view and the document makes its date text again when next asked.
class KRVShowDocumentValueEditPaletteCommand : public KRVEditSheetCommand {
public:
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
