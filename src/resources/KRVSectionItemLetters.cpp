#include "resources/KRVSectionItem.h"

#include "annotations/KRVLetter.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVShape.h"

#include <unordered_map>

namespace {

// One walk of a sheet's shapes for the letters that show document values: each found drops
// its measured text and makes its bounds anew. A part item is walked once, however many
// parts place it.
class PlaceholderLetterRefresh {
public:
    // Whether the shape is such a letter, or a group or part holding one at any depth.
    bool refreshWithin(KRVShape& shape)
    {
        if (auto* letter = dynamic_cast<KRVLetter*>(&shape)) {
            if (!letter->line().startsWith(QStringLiteral("$$")))
                return false;
            letter->clearCacheStringSize();
            letter->clearCacheStringRect();
            letter->makeRealBounds();
            return true;
        }
        bool found = false;
        if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
            for (const std::shared_ptr<KRVShape>& child : group->children())
                if (child && refreshWithin(*child))
                    found = true;
        } else if (const auto* part = dynamic_cast<const KRVPart*>(&shape)) {
            if (part->partItem())
                found = refreshWithin(*part->partItem());
        }
        return found;
    }

private:
    bool refreshWithin(const KRVPartItem& item)
    {
        // Entered as holding none: an item that places itself ends the walk there.
        const auto [entry, first] = m_items.try_emplace(&item, false);
        if (!first)
            return entry->second;
        bool found = false;
        for (const std::shared_ptr<KRVShape>& shape : item.shapes())
            if (shape && refreshWithin(*shape))
                found = true;
        m_items[&item] = found;
        return found;
    }

    std::unordered_map<const KRVPartItem*, bool> m_items;
};

} // namespace

void KRVSectionItem::refreshRefernceLetter()
{
    PlaceholderLetterRefresh refresh;
    for (const std::shared_ptr<KRVShape>& shape : shapes()) {
        if (!shape || !refresh.refreshWithin(*shape))
            continue;
        // The group or part holding such a letter takes its bounds from the letter's new
        // ones; the sheet shows the shape where it was and where it is now.
        if (!dynamic_cast<const KRVLetter*>(shape.get()))
            shape->makeRealBounds();
        shape->didChangeBounds();
    }
}
