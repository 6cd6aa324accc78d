#include "resources/KRVResourceUsers.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"

std::vector<std::shared_ptr<KRVShape>> KRVTopLevelShapesOfGeneral(const KRVGeneralManager& general)
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    if (const auto sections = general.sectionManager())
        for (const auto& section : sections->items())
            for (const auto& shape : section->shapes())
                shapes.push_back(shape);
    if (const auto parts = general.partItemManager())
        for (const auto& item : parts->items())
            shapes.insert(shapes.end(), item->shapes().begin(), item->shapes().end());
    return shapes;
}

void KRVForEachShapeWithin(const std::shared_ptr<KRVShape>& shape,
                           const std::function<void(KRVShape&)>& visit)
{
    if (!shape)
        return;
    if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get())) {
        for (const auto& child : group->children())
            KRVForEachShapeWithin(child, visit);
        return;
    }
    visit(*shape);
}

bool KRVShapeUsesHatchItem(const std::shared_ptr<KRVShape>& shape, const KRVHatchItem* hatch)
{
    bool used = false;
    KRVForEachShapeWithin(shape, [&](KRVShape& s) { used = used || s.hatchItem().get() == hatch; });
    return used;
}

bool KRVIsHatchItemInUse(const KRVGeneralManager& general, const KRVHatchItem* hatch)
{
    if (!hatch)
        return false;
    for (const auto& shape : KRVTopLevelShapesOfGeneral(general))
        if (KRVShapeUsesHatchItem(shape, hatch))
            return true;
    return false;
}
