#include "resources/KRVDrawingOrder.h"

#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVShape.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// Where a shape stands: its section's place in the list, its top-level shape's layer from the
// bottom and order key within the layer (or the unstored mark), then the member indexes down
// to the shape, the outermost first. Compared as a whole, so that a group's members come right
// after the group and before whatever is drawn above it.
struct StackPosition {
    std::size_t section = 0;
    qint64 layer = 0;
    qint64 order = 0;
    std::vector<unsigned long> members;

    bool operator<(const StackPosition& other) const
    {
        return std::tie(section, layer, order, members) <
               std::tie(other.section, other.layer, other.order, other.members);
    }
};

constexpr qint64 unstored = std::numeric_limits<qint64>::max();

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
    ShapeList present;
    present.reserve(shapes.size());
    std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(present),
                 [](const auto& shape) { return shape != nullptr; });

    // The members' indexes and each top-level shape first, then the places of the tops asked
    // of each section's store at once: the cost follows the selection, not the drawing.
    std::vector<StackPosition> positions(present.size());
    std::vector<const KRVSectionItem*> sections;
    std::vector<std::vector<std::size_t>> asked;
    std::vector<std::vector<const KRVShape*>> tops;
    for (std::size_t i = 0; i < present.size(); ++i) {
        const std::shared_ptr<KRVShape>& shape = present[i];
        StackPosition& position = positions[i];
        const KRVShape* top = shape.get();
        for (std::shared_ptr<KRVShape> owner = shape->isChild() ? shape->parents() : nullptr; owner;
             owner = owner->isChild() ? owner->parents() : nullptr) {
            const std::optional<unsigned long> index = memberIndex(*top, *owner);
            if (!index)
                break;
            position.members.insert(position.members.begin(), *index);
            top = owner.get();
        }
        const KRVSectionItem* section = shape->sectionItem().get();
        const auto known = std::find(sections.begin(), sections.end(), section);
        position.section = std::size_t(known - sections.begin());
        if (known == sections.end()) {
            sections.push_back(section);
            asked.emplace_back();
            tops.emplace_back();
        }
        asked[position.section].push_back(i);
        tops[position.section].push_back(top);
    }
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const KRVShapeManager* store = sections[s] ? sections[s]->shapeManager().get() : nullptr;
        const std::vector<KRVShapeManager::DrawingPlace> places =
            store ? store->drawingPlacesOf(tops[s])
                  : std::vector<KRVShapeManager::DrawingPlace>(tops[s].size());
        for (std::size_t k = 0; k < places.size(); ++k) {
            StackPosition& position = positions[asked[s][k]];
            position.layer = places[k] ? qint64(places[k]->first) : unstored;
            position.order = places[k] ? places[k]->second : 0;
        }
    }

    std::vector<std::size_t> sorted(present.size());
    std::iota(sorted.begin(), sorted.end(), std::size_t(0));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::size_t a, std::size_t b) { return positions[a] < positions[b]; });
    ShapeList ordered;
    ordered.reserve(present.size());
    for (const std::size_t i : sorted)
        ordered.push_back(std::move(present[i]));
    return ordered;
}
