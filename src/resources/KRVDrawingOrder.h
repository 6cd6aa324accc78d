#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class KRVShape;

// The shapes sorted by the key each one's keyOf answers (compared with <); shapes of equal
// keys keep their order.
template <class KeyOf>
std::vector<std::shared_ptr<KRVShape>>
KRVShapesSortedByKey(const std::vector<std::shared_ptr<KRVShape>>& shapes, KeyOf keyOf)
{
    using Key = decltype(keyOf(shapes.front()));
    std::vector<std::pair<Key, std::shared_ptr<KRVShape>>> keyed;
    keyed.reserve(shapes.size());
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        keyed.emplace_back(keyOf(shape), shape);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<KRVShape>> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, shape] : keyed)
        sorted.push_back(std::move(shape));
    return sorted;
}

// The shapes in the order they are drawn, the bottom first, whatever order they came in: a
// section's shapes by their layer's place (the last layer of the document's list lowest, as the
// section draws them), then by their place in the layer; a member of a group just above its
// group's place, the members in their group's order. The sections keep the order in which the
// list first names one of their shapes; shapes in no section's store (new copies, members of
// part definitions) keep theirs, after the stored ones of their section.
//
// Whatever adds copies of several shapes adds them in this order, so that the copies stack as
// the shapes they copy do.
std::vector<std::shared_ptr<KRVShape>>
KRVShapesInDrawingOrder(const std::vector<std::shared_ptr<KRVShape>>& shapes);
