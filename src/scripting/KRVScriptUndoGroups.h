#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace pf {
class UndoManager;
}

// The undo groups scripts have opened on documents, counted per client (the bus name of the
// caller): a client ends only the groups it began, and those still open when it leaves the
// bus are ended for it, so that the user's own edits never undo with a script's. A group
// ends only while its undo manager lives.
class KRVScriptUndoGroups {
public:
    static KRVScriptUndoGroups& shared();

    // The undo manager is watched through `owner`, which keeps it alive.
    void begin(const QString& client, const std::shared_ptr<void>& owner,
               pf::UndoManager& undoManager);
    // False, and nothing ended, when the client has no group open on the undo manager.
    bool end(const QString& client, const pf::UndoManager& undoManager);
    // Ends every group the client still has open.
    void clientDidLeave(const QString& client);
    // The groups the client has open on the undo manager (on all, for none).
    long openGroups(const QString& client, const pf::UndoManager* undoManager = nullptr) const;

private:
    struct Entry {
        QString client;
        std::weak_ptr<void> owner;
        pf::UndoManager* undoManager = nullptr;
        long count = 0;
    };
    void forgetGone();

    std::vector<Entry> m_entries;
};
