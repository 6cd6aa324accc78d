/*
 * Ties a manager to its general manager in both directions: the back reference is set first, and
 * shared_from_this() then requires that a shared_ptr already owns the manager.
 */
#include "resources/KRVManager.h"

#include "resources/KRVGeneralManager.h"

KRVManager::KRVManager() = default;

KRVManager::~KRVManager() = default;

void KRVManager::registerWithGeneral(const std::shared_ptr<KRVGeneralManager>& general)
{
    setGeneral(general);
    if (general)
        general->setManager(shared_from_this());
}

pf::UndoManager* KRVManager::undoManager() const
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    return owner ? owner->undoManager() : nullptr;
}
