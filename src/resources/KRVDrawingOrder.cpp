#include "resources/KRVDrawingOrder.h"

#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVShape.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// Where a shape stands: its section's place in the list, its top-level shape's place in the
// section's drawing order, then the member indexes down to the shape. Compared as a whole, so
// that a group's members come right after the group and before whatever is drawn above it.
using StackPosition = std::vector<unsigned long>;

constexpr unsigned long unstored = ULONG_MAX;

// The shape's index among its group's members; none when it is no group's member.
std::optional<unsigned long> memberIndex(const KRVShape& shape, const KRVShape& owner)
{
    const auto* group = dynamic_cast<const KRVGroup*>(&owner);
    if (!group)
        return std::nullopt;
    const auto& members = group->children();
    const auto it = std::find_if(members.begin(), members.end(),
                                 [&shape](const auto& member) { return member.get() == &shape; });
    if (it == members.end())
        return std::nullopt;
    return static_cast<unsigned long>(it - members.begin());
}

} // namespace

ShapeList KRVShapesInDrawingOrder(const ShapeList& shapes)
{
    std::vector<const KRVSectionItem*> sections;
    std::unordered_map<const KRVSectionItem*, std::unordered_map<const KRVShape*, unsigned long>>
        places;
    const auto sectionRank = [&](const std::shared_ptr<KRVSectionItem>& section) {
        const auto it = std::find(sections.begin(), sections.end(), section.get());
        if (it != sections.end())
            return static_cast<unsigned long>(it - sections.begin());
        sections.push_back(section.get());
        // One walk of the section's drawing order answers every shape of it.
        auto& place = places[section.get()];
        if (section && section->shapeManager()) {
            unsigned long rank = 0;
            section->shapeManager()->findShapeInDrawingOrder(
                0, [&place, &rank](const std::shared_ptr<KRVShape>& stored) {
                    place.emplace(stored.get(), rank++);
                    return false;
                });
        }
        return static_cast<unsigned long>(sections.size() - 1);
    };
    const auto positionOf = [&](const std::shared_ptr<KRVShape>& shape) {
        StackPosition position;
        const KRVShape* top = shape.get();
        for (std::shared_ptr<KRVShape> owner = shape->isChild() ? shape->parents() : nullptr; owner;
             owner = owner->isChild() ? owner->parents() : nullptr) {
            const std::optional<unsigned long> index = memberIndex(*top, *owner);
            if (!index)
                break;
            position.push_back(*index);
            top = owner.get();
        }
        const std::shared_ptr<KRVSectionItem> section = shape->sectionItem();
        const unsigned long sectionPlace = sectionRank(section);
        const auto& place = places[section.get()];
        const auto found = place.find(top);
        position.push_back(found == place.end() ? unstored : found->second);
        position.push_back(sectionPlace);
        std::reverse(position.begin(), position.end());
        return position;
    };

    ShapeList present;
    present.reserve(shapes.size());
    std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(present),
                 [](const auto& shape) { return shape != nullptr; });
    return KRVShapesSortedByKey(present, positionOf);
}
