#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

// Opens the shape search palette on the view's section; the palette does its own work.
class KRVShowPredicatePaletteCommand : public KRVEditSheetCommand {
public:
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
