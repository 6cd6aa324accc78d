#pragma once

#include <memory>
#include <vector>

class KRVShape;

// Sorts of shapes by an edge of their real bounds, in place. Each is stable: shapes whose
// edges are equal keep their order.
using KRVShapeSortList = std::vector<std::shared_ptr<KRVShape>>;
// Left edge ascending.
void KRVSortShapesByRealBoundsLeft(KRVShapeSortList& shapes);
// Right edge descending.
void KRVSortShapesByRealBoundsRight(KRVShapeSortList& shapes);
// Top edge descending.
void KRVSortShapesByRealBoundsTop(KRVShapeSortList& shapes);
// Bottom edge ascending.
void KRVSortShapesByRealBoundsBottom(KRVShapeSortList& shapes);
