/*
 * Ties the general resource import list to part items: the base class keeps the opened drawing's
 * manager, and this class passes it in and hands it back under its own type.
 */
#include "ui/panels/KRVPartItemImportPaletteController.h"

#include "resources/KRVPartItemManager.h"

KRVPartItemImportPaletteController::KRVPartItemImportPaletteController()
    : KRVResourceImportPaletteController(Kind::PartItems)
{
}

KRVPartItemImportPaletteController&
KRVPartItemImportPaletteController::sharedPartItemImportPaletteController()
{
    static KRVPartItemImportPaletteController controller;
    return controller;
}

std::shared_ptr<KRVPartItemManager> KRVPartItemImportPaletteController::importManager() const
{
    // Gives null when the base holds no manager or one of another type.
    return std::dynamic_pointer_cast<KRVPartItemManager>(
        KRVResourceImportPaletteController::importManager());
}

void KRVPartItemImportPaletteController::setImportManager(
    const std::shared_ptr<KRVPartItemManager>& manager)
{
    setContentObject(manager);
}
