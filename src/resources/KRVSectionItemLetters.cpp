#include "resources/KRVSectionItem.h"

#include "annotations/KRVLetter.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVShape.h"

#include <unordered_set>

namespace {

// One walk of a sheet's shapes for the letters that show document values: each found drops
// its measured text and makes its bounds anew, and the groups and parts holding it follow. A
// part item is walked once, however many parts place it.
class PlaceholderLetterRefresh {
public:
    void refreshWithin(KRVShape& shape)
    {
        if (auto* letter = dynamic_cast<KRVLetter*>(&shape)) {
            if (!letter->line().startsWith(QStringLiteral("$$")))
                return;
            letter->clearCacheStringSize();
            letter->clearCacheStringRect();
            letter->makeRealBounds();
            letter->didChangeBounds();
        } else if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
            for (const std::shared_ptr<KRVShape>& child : group->children())
                if (child)
                    refreshWithin(*child);
        } else if (const auto* part = dynamic_cast<const KRVPart*>(&shape)) {
            // An item that places itself ends the walk there.
            if (const KRVPartItem* item = part->partItem().get();
                item && m_items.insert(item).second)
                for (const std::shared_ptr<KRVShape>& inner : item->shapes())
                    if (inner)
                        refreshWithin(*inner);
        }
    }

private:
    std::unordered_set<const KRVPartItem*> m_items;
};

} // namespace

void KRVSectionItem::refreshRefernceLetter()
{
    PlaceholderLetterRefresh refresh;
    for (const std::shared_ptr<KRVShape>& shape : shapes())
        if (shape)
            refresh.refreshWithin(*shape);
}
