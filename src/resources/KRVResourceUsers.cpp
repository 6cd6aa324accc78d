/*
 * Finds out which shapes of a document use a hatch, whether a line width or dash is in use, and
 * renames a layer across the shapes. Searches start from KRVTopLevelShapesOfDocument, which
 * gathers the shapes of sections and part items, and descend into groups from there. Line widths
 * and dashes share isLineItemUsed, which also asks styles, layers and hatches.
 */
#include "resources/KRVResourceUsers.h"

#include "annotations/KRVDimension.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVGroup.h"

std::vector<std::shared_ptr<KRVShape>> KRVTopLevelShapesOfDocument(const KRVGeneralManager& general)
{
    // Null shapes are passed on as they are, so users of the result test for them.
    std::vector<std::shared_ptr<KRVShape>> shapes;
    if (const auto sections = general.sectionManager())
        for (const auto& section : sections->items())
            for (const std::shared_ptr<KRVShape>& shape : section->shapes())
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
    // A group is replaced by its children, at any depth, and is not visited itself; a group
    // without children leads to no visit.
    if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get())) {
        for (const std::shared_ptr<KRVShape>& child : group->children())
            KRVForEachShapeWithin(child, visit);
        return;
    }
    visit(*shape);
}

void KRVRenameLayerOfShapes(const KRVGeneralManager& general, const QString& from,
                            const QString& to)
{
    // KRVForEachShapeWithin would leave groups out, and a group can carry the old layer name
    // itself, so this walks on its own. The std::function type lets the lambda call itself by
    // name.
    const std::function<void(KRVShape&)> rename = [&](KRVShape& shape) {
        if (shape.ownLayerName() == from)
            shape.setLayerName(to);
        if (const auto* group = dynamic_cast<const KRVGroup*>(&shape))
            for (const std::shared_ptr<KRVShape>& member : group->children())
                if (member)
                    rename(*member);
    };
    for (const std::shared_ptr<KRVShape>& shape : KRVTopLevelShapesOfDocument(general))
        if (shape)
            rename(*shape);
}

bool KRVShapeUsesHatchItem(const std::shared_ptr<KRVShape>& shape, const KRVHatchItem* hatch)
{
    bool used = false;
    // The walk cannot be stopped early; after a match, `used` short-circuits the remaining
    // comparisons.
    KRVForEachShapeWithin(shape, [&](KRVShape& s) { used = used || s.hatchItem().get() == hatch; });
    return used;
}

std::vector<std::shared_ptr<KRVShape>> KRVShapesUsingHatchItem(const KRVGeneralManager& general,
                                                               const KRVHatchItem* hatch)
{
    std::vector<std::shared_ptr<KRVShape>> users;
    // The top-level shape is listed, once, even when the match lies deep inside its group.
    for (const std::shared_ptr<KRVShape>& shape : KRVTopLevelShapesOfDocument(general))
        if (KRVShapeUsesHatchItem(shape, hatch))
            users.push_back(shape);
    return users;
}

namespace {

// The shapes tell what they stroke with as the used-items pass of an SXF write records it;
// layers and hatches are asked directly. ItemOf gives an owner's item of the kind.
template <class Item, class Record, class Recorded, class ItemOf>
bool isLineItemUsed(KRVGeneralManager& general, const Item* item, Record record, Recorded recorded,
                    ItemOf itemOf)
{
    if (!item)
        return false;
    QVariantMap dictionary;
    // Each call works on the same dictionary, which is queried only after the shapes and the
    // styles have been gone through.
    const auto recordShape = [&](KRVShape& shape) { (shape.*record)(general, dictionary); };
    for (const std::shared_ptr<KRVShape>& shape : KRVTopLevelShapesOfDocument(general))
        KRVForEachShapeWithin(shape, recordShape);
    if (const auto styles = general.styleManager())
        for (const auto& entry : styles->styles())
            if (entry)
                recordShape(*entry);
    if ((general.*recorded)(item, dictionary))
        return true;
    if (const auto layers = general.layerManager())
        for (const auto& layer : layers->items())
            if (layer && itemOf(*layer).get() == item)
                return true;
    if (const auto hatches = general.hatchManager()) {
        for (const auto& hatch : hatches->items()) {
            if (!hatch)
                continue;
            // Kind 0 is decided by the items of its parts, the other kinds by the hatch's own
            // item.
            if (hatch->hatchKind() != 0 && itemOf(*hatch).get() == item)
                return true;
            if (hatch->hatchKind() == 0)
                for (const auto& part : hatch->hatchParts())
                    if (part && itemOf(*part).get() == item)
                        return true;
        }
    }
    return false;
}

} // namespace

bool KRVIsLineWidthItemUsed(KRVGeneralManager& general, const KRVLineWidthItem* item)
{
    // The last lambda takes auto because isLineItemUsed calls it with a layer, a hatch and a hatch
    // part.
    return isLineItemUsed(general, item, &KRVShape::checkUsedLineWidthAtGeneral,
                          &KRVGeneralManager::isLineWidthRecorded,
                          [](const auto& owner) { return owner.lineWidthItem(); });
}

bool KRVIsDashItemUsed(KRVGeneralManager& general, const KRVDashItem* item)
{
    // Differs from the line width query only in the recording method, the lookup and the getter.
    return isLineItemUsed(general, item, &KRVShape::checkUsedDashAtGeneral,
                          &KRVGeneralManager::isDashRecorded,
                          [](const auto& owner) { return owner.dashItem(); });
}
