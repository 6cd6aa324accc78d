#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

// Opens the style editor on the document's dimension styles. After OK a current style that
// the editor deleted gives way to the last one, then "stylesDidChange" is posted from the
// manager.
class KRVShowStyleEditPaletteCommand : public KRVEditSheetCommand {
public:
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
