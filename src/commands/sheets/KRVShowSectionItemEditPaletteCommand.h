#pragma once

#include "commands/sheets/KRVEditSheetCommand.h"

#include <memory>

class KRVSectionItem;

// Opens the section editor on the view's section. After OK the section posts
// "coordinateValueDidChange", rebuilds its transforms, its view redraws and the window's tab
// bar is laid out again (the name may have changed).
class KRVShowSectionItemEditPaletteCommand : public KRVEditSheetCommand {
public:
    // Posts "coordinateValueDidChange" from the section being edited.
    void postCoordinateValueDidChange();
    // The end of the sheet: 1 for OK, -1 for Cancel.
    void sheetDidEnd(int returnCode) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    std::shared_ptr<KRVSectionItem> m_sectionItem;
};
