#pragma once

#include "platform/UndoManager.h"

class KRVManager;

// Switches undo registration off on an undo manager for its own lifetime, nesting with other
// switching of the same manager. No undo manager (an object outside any document) is fine.
class KRVUndoRegistrationPause {
public:
    explicit KRVUndoRegistrationPause(pf::UndoManager* undoManager) : m_undoManager(undoManager)
    {
        if (m_undoManager)
            m_undoManager->disableUndoRegistration();
    }
    ~KRVUndoRegistrationPause()
    {
        if (m_undoManager)
            m_undoManager->enableUndoRegistration();
    }
    // The undo manager of the manager's document (manager → general manager → document).
    static pf::UndoManager* undoManagerOf(const KRVManager* manager);

    KRVUndoRegistrationPause(const KRVUndoRegistrationPause&) = delete;
    KRVUndoRegistrationPause& operator=(const KRVUndoRegistrationPause&) = delete;

private:
    pf::UndoManager* m_undoManager;
};
