#pragma once

#include <memory>

class KRVPartItemManager;

// The shared part item import palette, so far only the slot where it keeps the part items of
// the document opened for import in it. While that slot holds a list, parts pasted or read
// whose item the reading document lacks are looked for there and nowhere else.
class KRVPartItemImportPaletteController {
public:
    static KRVPartItemImportPaletteController& sharedPartItemImportPaletteController();

    // The part item list of the document opened for import; none when nothing is open.
    std::shared_ptr<KRVPartItemManager> importManager() const { return m_importManager; }
    void setImportManager(const std::shared_ptr<KRVPartItemManager>& manager)
    {
        m_importManager = manager;
    }

private:
    KRVPartItemImportPaletteController() = default;

    std::shared_ptr<KRVPartItemManager> m_importManager;
};
