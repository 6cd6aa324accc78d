/*
 * Finds the document behind the manager being edited, by way of its general manager, and counts a
 * change on it; any missing link on the way ends the search quietly.
 */
#include "ui/controls/KRVPaletteController.h"

#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVManager.h"

std::shared_ptr<KRVGeneralManager> KRVPaletteController::general() const
{
    // Held in a local because get_if returns a pointer into the variant, which must outlive its
    // use.
    const KRVEditManager manager = paletteEditManager();
    if (const auto* resources = std::get_if<std::shared_ptr<KRVManager>>(&manager))
        return *resources ? (*resources)->general() : nullptr;
    if (const auto* gradients = std::get_if<std::shared_ptr<KRVGradientManager>>(&manager))
        return *gradients ? (*gradients)->general() : nullptr;
    return nullptr;
}

void KRVPaletteController::markDocumentChanged() const
{
    if (const std::shared_ptr<KRVGeneralManager> owner = general())
        if (const std::shared_ptr<KRVDocument> document = owner->document())
            document->updateChangeCount(pf::UndoManager::Change::Done);
}
