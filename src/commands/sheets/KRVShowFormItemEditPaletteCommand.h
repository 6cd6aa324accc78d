#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

class KRVDocument;

// Opens the form editor on the document's paper form. After OK the document takes its print
// settings anew (and posts "printInfoDidChange"), then the tool posts "printInfoDidChange"
// and "requestRefreshView" itself.
class KRVShowFormItemEditPaletteCommand : public KRVEditSheetCommand {
public:
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    std::weak_ptr<KRVDocument> m_document;
};
