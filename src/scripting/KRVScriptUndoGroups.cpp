/*
 * Keeps one counted entry per pair of client and undo manager, so that begin and end calls can be
 * matched and leftovers closed when a client departs. The raw undo manager pointer may be used
 * only while the entry's weak owner is alive, which is why the changing methods first purge
 * expired entries.
 */
#include "scripting/KRVScriptUndoGroups.h"

#include "platform/UndoManager.h"

#include <algorithm>

KRVScriptUndoGroups& KRVScriptUndoGroups::shared()
{
    static KRVScriptUndoGroups groups;
    return groups;
}

void KRVScriptUndoGroups::forgetGone()
{
    std::erase_if(m_entries,
                  [](const Entry& entry) { return entry.owner.expired() || entry.count <= 0; });
}

void KRVScriptUndoGroups::begin(const QString& client, const std::shared_ptr<void>& owner,
                                pf::UndoManager& undoManager)
{
    forgetGone();
    undoManager.beginUndoGrouping();
    for (Entry& entry : m_entries)
        if (entry.client == client && entry.undoManager == &undoManager) {
            ++entry.count;
            return;
        }
    m_entries.push_back({client, owner, &undoManager, 1});
}

bool KRVScriptUndoGroups::end(const QString& client, const pf::UndoManager& undoManager)
{
    forgetGone();
    for (Entry& entry : m_entries)
        if (entry.client == client && entry.undoManager == &undoManager) {
            // Counted down before the group is ended; the purge below then drops the entry once
            // its count is 0.
            --entry.count;
            entry.undoManager->endUndoGrouping();
            forgetGone();
            return true;
        }
    return false;
}

void KRVScriptUndoGroups::clientDidLeave(const QString& client)
{
    forgetGone();
    // Entries are moved out of the shared list first, so the loop that ends groups does not walk a
    // list that such a call could change.
    std::vector<Entry> leaving;
    std::erase_if(m_entries, [&](const Entry& entry) {
        if (entry.client != client)
            return false;
        leaving.push_back(entry);
        return true;
    });
    for (const Entry& entry : leaving) {
        // The lock holds the owner, and with it the undo manager, until all of this entry's groups
        // are ended.
        const std::shared_ptr<void> alive = entry.owner.lock();
        if (!alive)
            continue;
        for (long i = 0; i < entry.count; ++i)
            entry.undoManager->endUndoGrouping();
    }
}

long KRVScriptUndoGroups::openGroups(const QString& client,
                                     const pf::UndoManager* undoManager) const
{
    long count = 0;
    for (const Entry& entry : m_entries)
        if (entry.client == client && !entry.owner.expired() &&
            (!undoManager || entry.undoManager == undoManager))
            count += entry.count;
    return count;
}
