#pragma once

#include "ui/panels/KRVResourceImportPaletteController.h"

#include <memory>

class KRVPartItemManager;

// The import list of the part list: the part items of another drawing, from which the chosen
// ones are copied into the document. While it holds that drawing's part items, parts being
// read whose item the reading document lacks are looked for there and nowhere else, so that
// the items an imported item places come along with it.
class KRVPartItemImportPaletteController : public KRVResourceImportPaletteController {
public:
    static KRVPartItemImportPaletteController& sharedPartItemImportPaletteController();

    // The part item list of the drawing opened for import; none when nothing is open.
    std::shared_ptr<KRVPartItemManager> importManager() const;
    void setImportManager(const std::shared_ptr<KRVPartItemManager>& manager);

private:
    KRVPartItemImportPaletteController();
};
