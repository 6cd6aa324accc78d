/*
 * Sorts shapes by one edge of their real bounds. Each public function picks an edge reader and a
 * comparison and leaves the work to one template, which pairs shapes with their edge values, sorts
 * the pairs and writes the shapes back.
 */
#include "commands/modify/KRVSortShapes.h"

#include "shapes/KRVShape.h"

#include <algorithm>

namespace {

// The edge is read once per shape, so that a sort of many shapes compares plain numbers.
template <class Edge, class Before>
void sortByEdge(KRVShapeSortList& shapes, Edge edge, Before before)
{
    std::vector<std::pair<double, std::shared_ptr<KRVShape>>> keyed;
    keyed.reserve(shapes.size());
    // The shapes are moved out of the list and back, so their reference counts stay as they were.
    // The edge is computed before the pair takes over the pointer. The list must hold no null
    // shape.
    for (std::shared_ptr<KRVShape>& shape : shapes)
        keyed.emplace_back(edge(shape->realBounds()), std::move(shape));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [before](const auto& a, const auto& b) { return before(a.first, b.first); });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        shapes[i] = std::move(keyed[i].second);
}

double leftOf(const KRVRect& r)
{
    return r.origin.x;
}
double rightOf(const KRVRect& r)
{
    return r.origin.x + r.size.width;
}
// The y axis points upwards here: a rectangle at y 10 with height 5 has its bottom at 10 and its
// top at 15.
double topOf(const KRVRect& r)
{
    return r.origin.y + r.size.height;
}
double bottomOf(const KRVRect& r)
{
    return r.origin.y;
}

} // namespace

void KRVSortShapesByRealBoundsLeft(KRVShapeSortList& shapes)
{
    sortByEdge(shapes, leftOf, std::less<double>());
}

void KRVSortShapesByRealBoundsRight(KRVShapeSortList& shapes)
{
    sortByEdge(shapes, rightOf, std::greater<double>());
}

void KRVSortShapesByRealBoundsTop(KRVShapeSortList& shapes)
{
    sortByEdge(shapes, topOf, std::greater<double>());
}

void KRVSortShapesByRealBoundsBottom(KRVShapeSortList& shapes)
{
    sortByEdge(shapes, bottomOf, std::less<double>());
}
