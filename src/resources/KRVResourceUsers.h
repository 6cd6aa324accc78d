#pragma once

#include <functional>
#include <memory>
#include <vector>

class KRVGeneralManager;
class KRVHatchItem;
class KRVShape;

// The shapes of a document that may hold a resource: the top-level shapes of every sheet, then
// those of every part item, each with the members it holds at any depth.
std::vector<std::shared_ptr<KRVShape>> KRVTopLevelShapesOfGeneral(const KRVGeneralManager& general);

// Calls visit with the shape and every member of it at any depth.
void KRVForEachShapeWithin(const std::shared_ptr<KRVShape>& shape,
                           const std::function<void(KRVShape&)>& visit);

// A group draws no hatch of its own: the shape or a member of it at any depth draws with the
// hatch.
bool KRVShapeUsesHatchItem(const std::shared_ptr<KRVShape>& shape, const KRVHatchItem* hatch);

// Whether any shape of the document, within groups and part items at any depth, draws with the
// hatch: a hatch in use must not be removed, or its users would name one the list no longer has.
bool KRVIsHatchItemInUse(const KRVGeneralManager& general, const KRVHatchItem* hatch);
