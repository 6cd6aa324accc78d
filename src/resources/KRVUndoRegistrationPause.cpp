/*
 * Walks from a manager to its general manager to reach the undo manager, giving nullptr when
 * either is missing.
 */
#include "resources/KRVUndoRegistrationPause.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVManager.h"

pf::UndoManager* KRVUndoRegistrationPause::undoManagerOf(const KRVManager* manager)
{
    if (!manager)
        return nullptr;
    const std::shared_ptr<KRVGeneralManager> general = manager->general();
    return general ? general->undoManager() : nullptr;
}
