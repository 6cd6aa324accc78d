#pragma once

#include <functional>
#include <memory>
#include <vector>

class KRVDashItem;
class KRVGeneralManager;
class KRVHatchItem;
class KRVLineWidthItem;
class KRVShape;
class QString;

// Who uses a document's resources. The shapes that may hold a resource are the top-level
// shapes of every sheet, then those of every part item, each with its members at any depth.

// The top-level shapes of every section in list order, then those of every part item.
std::vector<std::shared_ptr<KRVShape>>
KRVTopLevelShapesOfDocument(const KRVGeneralManager& general);

// Calls visit with every shape within the shape: the members of a group at any depth, the
// shape itself otherwise (a group draws nothing of its own).
void KRVForEachShapeWithin(const std::shared_ptr<KRVShape>& shape,
                           const std::function<void(KRVShape&)>& visit);

// Every shape of the document, a group and its members at any depth included, that keeps
// `from` as the name of its own layer keeps `to` instead: a group's member goes back to the
// layer of that name when ungrouped, and a shape read or copied keeps the name it came with.
void KRVRenameLayerOfShapes(const KRVGeneralManager& general, const QString& from,
                            const QString& to);

// Whether the shape, or a member of it at any depth, draws the hatch.
bool KRVShapeUsesHatchItem(const std::shared_ptr<KRVShape>& shape, const KRVHatchItem* hatch);

// The top-level shapes of the document that use the hatch, in the order above.
std::vector<std::shared_ptr<KRVShape>> KRVShapesUsingHatchItem(const KRVGeneralManager& general,
                                                               const KRVHatchItem* hatch);

// Whether anything of the document draws with the line width or dash, so that taking it out
// of its list would leave a reference to nothing: a shape (its own item, or an outline's and
// inner line's of a polygon or spline) at any depth as above, a style template, a layer, a
// hatch part of a line hatch or a pattern hatch's own item.
bool KRVIsLineWidthItemUsed(KRVGeneralManager& general, const KRVLineWidthItem* item);
bool KRVIsDashItemUsed(KRVGeneralManager& general, const KRVDashItem* item);
