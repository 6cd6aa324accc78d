/*
 * Keeps a section's shapes in one list per layer, filed by layer name in m_dictionary, with a
 * KRVShapeIndex of the same name in m_indexes that mirrors the list slot for slot. Edits change
 * list and index together, tell the section, and register their inverse with the section's undo
 * manager. Queries go through the document's layer list from its last item to its first, which
 * gives drawing order from the bottom up. Layer notifications add, drop and rename lists as the
 * document's layers change. Two archive forms are written and read, and the indexes are built anew
 * on reading.
 */
#include "resources/KRVShapeManager.h"

#include "geometry/KRVTolerances.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeIndex.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVShapeRecord.h"

#include <QDebug>

#include <algorithm>

namespace {

// Null when the section is null or belongs to no document yet, so callers test the result before
// they go through layers.
std::shared_ptr<KRVLayerManager> layerManagerOf(const std::shared_ptr<KRVSectionItem>& section)
{
    const auto general = section ? section->generalManager() : nullptr;
    return general ? general->layerManager() : nullptr;
}

// A missing key or a value of another type gives an empty string, which the handlers take as "no
// name" and ignore.
QString layerNameIn(const pf::Notification& notification, const QString& key)
{
    const QVariant name = notification.userInfo.value(key);
    return name.typeId() == QMetaType::QString ? name.toString() : QString();
}

// The group holds the members from now on; undoable, the bounds made again.
void setMembersUndoably(const std::shared_ptr<KRVGroup>& group, KRVGroup::Children members)
{
    // The old members are recorded before they are replaced. The step holds the group weakly, so
    // it does not keep the group alive, but it shares the old members, so they last as long as the
    // step. Undoing calls this function again, which registers the way back for redo.
    if (pf::UndoManager* undo = group->undoManager())
        undo->registerUndo(group,
                           [held = std::weak_ptr(group), old = group->children()](KRVGroup&) {
                               if (const std::shared_ptr<KRVGroup> target = held.lock())
                                   setMembersUndoably(target, old);
                           });
    group->setChildren(std::move(members));
    // The bounds depend on the members, so they are made after setChildren, and the change is
    // announced last, when the new bounds are in place.
    group->clearCacheValue();
    group->makeRealBounds();
    group->didChangeBounds();
}

// Takes out of the group, at any depth, the members whose own layer is the named one, as the
// layer's shapes go with it: a group among them goes whole. Whether the group keeps a member.
bool dropMembersOfLayer(const std::shared_ptr<KRVGroup>& group, const QString& name)
{
    KRVGroup::Children kept;
    bool dropped = false;
    for (const std::shared_ptr<KRVShape>& member : group->children()) {
        // The tests run in this order so that a group which is itself on the layer goes with its
        // members untouched; only a group on another layer is searched. For a group of A on
        // "Walls" and an inner group holding just B on "Walls", the inner one is emptied and
        // answers false, both members are dropped, and the outer one answers false too.
        const auto inner = std::dynamic_pointer_cast<KRVGroup>(member);
        if (!member || member->ownLayerName() == name ||
            (inner && !dropMembersOfLayer(inner, name))) {
            dropped = true;
            continue;
        }
        kept.push_back(member);
    }
    // A group that loses none of its direct members is left alone, so no empty undo step is
    // registered for it.
    if (dropped)
        setMembersUndoably(group, kept);
    return !kept.empty();
}

} // namespace

KRVShapeManager::KRVShapeManager() = default;

// Defaulted here, where KRVShapeIndex is a complete type, as the unique_ptrs in m_indexes need
// that to destroy their indexes.
KRVShapeManager::~KRVShapeManager() = default;

// Null without a section. The edits below then still take place, but cannot be undone.
pf::UndoManager* KRVShapeManager::undoManager() const
{
    const auto section = sectionItem();
    return section ? section->undoManager() : nullptr;
}

// Null means that the layer has no list, which is not the same as an empty list. The lookup goes
// by the layer's current name, so lists have to follow a rename. The pointer is good only until
// m_dictionary changes.
const KRVShapeManager::ShapeList*
KRVShapeManager::shapesAtLayerItem(const KRVLayerItem* layer) const
{
    if (!layer)
        return nullptr;
    const auto it = m_dictionary.constFind(layer->layerName());
    return it == m_dictionary.constEnd() ? nullptr : &*it;
}

// Whoever changes the list through this pointer must make the same change in the layer's index, or
// positions in the two no longer agree.
KRVShapeManager::ShapeList* KRVShapeManager::mutableShapesAtLayerItem(const KRVLayerItem* layer)
{
    if (!layer)
        return nullptr;
    const auto it = m_dictionary.find(layer->layerName());
    return it == m_dictionary.end() ? nullptr : &*it;
}

// For a layer that has a list this is not null: storeList and dropList change both maps together,
// and the edits below call the index without a test on the strength of that.
KRVShapeIndex* KRVShapeManager::indexOfLayerItem(const KRVLayerItem* layer) const
{
    if (!layer)
        return nullptr;
    const auto it = m_indexes.find(layer->layerName());
    return it == m_indexes.end() ? nullptr : it->second.get();
}

// Builds a fresh index for the list. Its cell size follows the section's scale, or a scale of 1
// when there is no section. A list already stored under the name is replaced.
void KRVShapeManager::storeList(const QString& name, ShapeList shapes)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // The index is built from the shapes before they are moved into the dictionary; after the move
    // there would be nothing left to file.
    auto index = std::make_unique<KRVShapeIndex>(
        shapes, KRVShapeIndex::finestLevelForScale(section ? section->scaleFactor() : 1.0));
    storeList(name, std::move(shapes), std::move(index));
}

// Takes an index that already matches the list slot for slot, so that a rename need not file the
// shapes again.
void KRVShapeManager::storeList(const QString& name, ShapeList shapes,
                                std::unique_ptr<KRVShapeIndex> index)
{
    m_dictionary.insert(name, std::move(shapes));
    m_indexes[name] = std::move(index);
    shapesCountDidChange();
}

void KRVShapeManager::dropList(const QString& name)
{
    m_dictionary.remove(name);
    m_indexes.erase(name);
    shapesCountDidChange();
}

// Resets the section's bounds, as those measured with the old set of shapes may no longer fit,
// then queues the notification under the section's identity.
void KRVShapeManager::shapesCountDidChange() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (section)
        section->setRealBounds({});
    pf::NotificationCenter::defaultCenter().enqueue(KRVSectionShapesDidChangeNotification,
                                                    pf::ObjectId(section.get()));
}

// KRVNotFound stands for a layer without a list, while an empty list gives 0. addShapeAtLayerItem
// uses the count as the position behind the last shape.
long KRVShapeManager::shapesCountAtLayer(const KRVLayerItem* layer) const
{
    const ShapeList* shapes = shapesAtLayerItem(layer);
    return shapes ? long(shapes->size()) : KRVNotFound;
}

// Compares pointers, not contents, and walks the list from the start, so a shape held twice is
// found at its first place.
long KRVShapeManager::indexOfShape(const KRVShape* shape, const KRVLayerItem* layer) const
{
    const ShapeList* shapes = shapesAtLayerItem(layer);
    if (!shapes)
        return KRVNotFound;
    const auto it = std::find_if(shapes->begin(), shapes->end(),
                                 [shape](const auto& held) { return held.get() == shape; });
    return it == shapes->end() ? KRVNotFound : long(it - shapes->begin());
}

// Mask 0 asks for no flag, so hidden and locked layers count too. Groups appear as single shapes,
// without their members, and a list whose layer is not among the document's layers is left out.
KRVShapeManager::ShapeList KRVShapeManager::allShapes() const
{
    ShapeList shapes;
    findShapeInDrawingOrder(0, [&shapes](const std::shared_ptr<KRVShape>& shape) {
        shapes.push_back(shape);
        return false;
    });
    return shapes;
}

KRVShapeManager::ShapeList KRVShapeManager::selectableShapes() const
{
    ShapeList shapes;
    findShapeInDrawingOrder(KRVLayerItem::visibleFlag | KRVLayerItem::editableFlag,
                            [&shapes](const std::shared_ptr<KRVShape>& shape) {
                                // Answering false keeps the walk going to the end; true would stop
                                // it at the first shape.
                                shapes.push_back(shape);
                                return false;
                            });
    return shapes;
}

// Runs the query on the index of each layer that has all the flags of the mask. As an index
// appends its hits in list order and the layers come bottom first, the joined result is in drawing
// order without a sort.
template <class List, class Query>
List KRVShapeManager::selectShapes(quint32 layerMask, Query query) const
{
    List shapes;
    const auto layers = layerManagerOf(sectionItem());
    if (!layers)
        return shapes;
    for (auto layer = layers->items().rbegin(); layer != layers->items().rend(); ++layer) {
        if (!*layer || ((*layer)->gvFlags() & layerMask) != layerMask)
            continue;
        if (const KRVShapeIndex* index = indexOfLayerItem(layer->get()))
            query(*index, shapes);
    }
    return shapes;
}

// The edges count as inside. With a rect from x 0 to 10, bounds at x 2 with width 8 end at 10 and
// pass, while width 9 ends at 11 and fails; y is tested the same way.
KRVShapeManager::ShapeList KRVShapeManager::selectShapesContainInRect(KRVRect rect,
                                                                      quint32 layerMask) const
{
    return selectShapes<ShapeList>(layerMask,
                                   [rect](const KRVShapeIndex& index, ShapeList& shapes) {
                                       index.appendShapesInRect(rect, shapes);
                                   });
}

// Touching is enough: for a rect from x 0 to 10, bounds from 10 to 15 are found if they also meet
// it in y.
KRVShapeManager::ShapeList KRVShapeManager::selectShapesCrossOverRect(KRVRect rect,
                                                                      quint32 layerMask) const
{
    return selectShapes<ShapeList>(layerMask,
                                   [rect](const KRVShapeIndex& index, ShapeList& shapes) {
                                       index.appendShapesCrossingRect(rect, shapes);
                                   });
}

// The plain pointers hold no share in the shapes, so the result must be used up before any list
// changes.
std::vector<KRVShape*> KRVShapeManager::shapesToDrawCrossingRect(KRVRect rect,
                                                                 quint32 layerMask) const
{
    return selectShapes<std::vector<KRVShape*>>(
        layerMask, [rect](const KRVShapeIndex& index, std::vector<KRVShape*>& shapes) {
            index.appendShapesCrossingRect(rect, shapes);
        });
}

void KRVShapeManager::shapeBoundsDidChange(const KRVShape* shape)
{
    bool stored = false;
    // The index is asked before the "or" looks at stored. The other way round, the first hit would
    // short-circuit the rest, and a further list holding the shape would keep it filed by its old
    // bounds.
    for (const auto& [name, index] : m_indexes)
        stored = index->shapeBoundsDidChange(shape) || stored;
    // A shape that no list holds itself, such as a member of a group, sends no notification from
    // here.
    if (stored)
        pf::NotificationCenter::defaultCenter().enqueue(KRVResizeBoundsDidChangeNotification,
                                                        pf::ObjectId(sectionItem().get()));
}

// Visits shapes from the bottom layer up and in list order within a layer, and stops when the
// visitor answers true, which is also the result. The visitor must not add or remove shapes, as
// the lists are being iterated.
bool KRVShapeManager::findShapeInDrawingOrder(
    quint32 layerMask, const std::function<bool(const std::shared_ptr<KRVShape>&)>& visitor) const
{
    const auto layers = layerManagerOf(sectionItem());
    if (!layers)
        return false;
    for (auto layer = layers->items().rbegin(); layer != layers->items().rend(); ++layer) {
        // All bits of the mask must be set: with visible and editable asked for, a layer that is
        // only visible is skipped. With mask 0 the test passes for any layer.
        if (!*layer || ((*layer)->gvFlags() & layerMask) != layerMask)
            continue;
        if (const ShapeList* list = shapesAtLayerItem(layer->get())) {
            for (const std::shared_ptr<KRVShape>& shape : *list) {
                if (visitor(shape))
                    return true;
            }
        }
    }
    return false;
}

// Gives one place per entry of the input, in the same order: the layer's rank counted from the
// bottom, then the shape's order key in that layer's index. Pairs compare by rank first, so of
// three layers a shape on the top one, rank 2, comes after all those of rank 0 whatever their
// keys. Null shapes and shapes not found get no place.
std::vector<KRVShapeManager::DrawingPlace>
KRVShapeManager::drawingPlacesOf(const std::vector<const KRVShape*>& shapes) const
{
    std::vector<DrawingPlace> places(shapes.size());
    const auto layers = layerManagerOf(sectionItem());
    if (!layers)
        return places;
    // Each listed layer's index, from the bottom up, looked up once for all the shapes.
    std::vector<std::pair<const KRVLayerItem*, const KRVShapeIndex*>> lists;
    // Null layers and layers without a list stay in as entries without an index, so that the rank
    // remains the position in the reversed layer list.
    for (auto layer = layers->items().rbegin(); layer != layers->items().rend(); ++layer)
        lists.emplace_back(layer->get(), *layer ? indexOfLayerItem(layer->get()) : nullptr);
    const auto placeIn = [&lists](std::size_t rank, const KRVShape* shape) -> DrawingPlace {
        const KRVShapeIndex* index = lists[rank].second;
        if (const std::optional<qint64> order = index ? index->orderOf(shape) : std::nullopt)
            return std::pair{static_cast<unsigned long>(rank), *order};
        return std::nullopt;
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const KRVShape* shape = shapes[i];
        if (!shape)
            continue;
        // The shape's own layer's list holds it, unless the lists were not kept with it.
        const KRVLayerItem* own = shape->layerItem().get();
        const auto ownList = std::find_if(lists.begin(), lists.end(),
                                          [own](const auto& list) { return list.first == own; });
        // A shape without a layer has a null own, which could match the entry of a null layer, so
        // own is tested as well.
        if (own && ownList != lists.end())
            places[i] = placeIn(std::size_t(ownList - lists.begin()), shape);
        // The fallback tries the lists from the bottom up and ends at the first that holds the
        // shape. It does not run when the own layer's list has given a place.
        for (std::size_t rank = 0; !places[i] && rank < lists.size(); ++rank)
            places[i] = placeIn(rank, shape);
    }
    return places;
}

// The shape goes to the end of its own layer's list, so it is drawn last within that layer. A
// shape without a layer is not added.
void KRVShapeManager::addShape(const std::shared_ptr<KRVShape>& shape)
{
    if (!shape || !shape->layerItem())
        return;
    addShapeAtLayerItem(shape, shape->layerItem());
}

void KRVShapeManager::addShapeAtLayerItem(const std::shared_ptr<KRVShape>& shape,
                                          const std::shared_ptr<KRVLayerItem>& layer)
{
    if (!layer)
        return;
    // A layer this section has no shape of yet gets its list now: a shape moved onto it
    // (by the inspector or a script) would otherwise leave the section's lists altogether.
    if (!shapesAtLayerItem(layer.get()))
        storeList(layer->layerName(), {});
    // The count is the position behind the last shape: 0 in a list just made, 3 in a list of
    // three. Undoing takes the shape out again but leaves the new list, as storeList registers no
    // undo step.
    const long count = shapesCountAtLayer(layer.get());
    if (count != KRVNotFound)
        insertShape(shape, count, layer);
}

// Positions run from 0 to the size, the size meaning the end; anything else, a null shape or a
// layer without a list changes nothing.
void KRVShapeManager::insertShape(const std::shared_ptr<KRVShape>& shape, long index,
                                  const std::shared_ptr<KRVLayerItem>& layer)
{
    ShapeList* shapes = mutableShapesAtLayerItem(layer.get());
    if (!shape || !shapes || index < 0 || index > long(shapes->size()))
        return;
    shape->validShape();
    shapes->insert(shapes->begin() + index, shape);
    indexOfLayerItem(layer.get())->insert(std::size_t(index), shape);
    shapesCountDidChange();
    // The inverse is removal at the same position. It relies on undo steps running in reverse
    // order, so that the list is back in the state this insertion left when the step runs.
    if (pf::UndoManager* undo = undoManager()) {
        undo->registerUndo(*this, [index, layer](KRVShapeManager& store) {
            store.removeShapeAtIndex(index, layer);
        });
        clearViewSelectionDuringUndo(*undo);
    }
}

void KRVShapeManager::removeShapeAtIndex(long index, const std::shared_ptr<KRVLayerItem>& layer)
{
    ShapeList* shapes = mutableShapesAtLayerItem(layer.get());
    if (!shapes || index < 0 || index >= long(shapes->size()))
        return;
    // This share keeps the shape alive after the erase, for the calls below and for the undo step.
    // Removing position 1 of A, B, C leaves A, C, and the step puts B back at 1.
    const std::shared_ptr<KRVShape> shape = (*shapes)[std::size_t(index)];
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [shape, index, layer](KRVShapeManager& store) {
            store.insertShape(shape, index, layer);
        });
    shape->invalidShape();
    shapes->erase(shapes->begin() + index);
    indexOfLayerItem(layer.get())->remove(std::size_t(index));
    shapesCountDidChange();
    if (pf::UndoManager* undo = undoManager())
        clearViewSelectionDuringUndo(*undo);
    // The view is told last, when list and index no longer hold the shape.
    endEditingOfRemovedShape(*shape);
}

void KRVShapeManager::endEditingOfRemovedShape(const KRVShape& shape) const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (KRVDrawingView* view = section ? section->graphicView() : nullptr)
        view->endEditingOfShape(shape);
}

// An undo or redo that adds or takes out a shape empties the selection of the section's
// view, so that no selected shape is one the step has just taken out.
void KRVShapeManager::clearViewSelectionDuringUndo(const pf::UndoManager& undo) const
{
    if (!undo.isUndoing() && !undo.isRedoing())
        return;
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (KRVDrawingView* view = section ? section->graphicView() : nullptr)
        view->clearSelectedShapes();
}

// Here to is the position the shape has after the move. In A, B, C, D a move from 0 to 2 erases A
// and inserts it at 2 of B, C, D, giving B, C, A, D. The undo step swaps the two numbers, and
// moving from 2 to 0 restores the first order.
void KRVShapeManager::moveShapeAtIndex(long from, long to,
                                       const std::shared_ptr<KRVLayerItem>& layer)
{
    ShapeList* shapes = mutableShapesAtLayerItem(layer.get());
    const long count = shapes ? long(shapes->size()) : 0;
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [from, to, layer](KRVShapeManager& store) {
            store.moveShapeAtIndex(to, from, layer);
        });
    const std::shared_ptr<KRVShape> shape = (*shapes)[std::size_t(from)];
    shapes->erase(shapes->begin() + from);
    // The erase has shortened the list by one, so the highest allowed position, count - 1, is now
    // its end and the insertion stays in range.
    shapes->insert(shapes->begin() + to, shape);
    indexOfLayerItem(layer.get())->move(std::size_t(from), std::size_t(to));
    shape->didChangeBounds();
}

// Looks only in the list of the shape's current layer. To move a shape to another layer, take it
// out before its layer is changed, or it is not found here.
void KRVShapeManager::removeShape(const std::shared_ptr<KRVShape>& shape)
{
    if (!shape || !shape->layerItem())
        return;
    const long index = indexOfShape(shape.get(), shape->layerItem().get());
    if (index != KRVNotFound)
        removeShapeAtIndex(index, shape->layerItem());
}

// Gives the layers that have no list an empty one and leaves existing lists as they are, so it can
// be called again when layers have been added.
void KRVShapeManager::setUpWithSectionManager(const std::shared_ptr<KRVSectionManager>& manager)
{
    const auto general = manager ? manager->general() : nullptr;
    const auto layers = general ? general->layerManager() : nullptr;
    if (!layers)
        return;
    for (const auto& layer : layers->items()) {
        if (layer && !m_dictionary.contains(layer->layerName()))
            storeList(layer->layerName(), {});
    }
    // The document may have got its layer list after the section was made.
    setNotificationObseverWithSectionManager(manager);
}

void KRVShapeManager::setNotificationObseverWithSectionManager(
    const std::shared_ptr<KRVSectionManager>& manager)
{
    // The old tokens go first, so that a second call does not run the handlers twice. They go even
    // when the new manager has no layers to observe.
    m_observations.clear();
    const auto general = manager ? manager->general() : nullptr;
    const auto layers = general ? general->layerManager() : nullptr;
    if (!layers)
        return;
    // The handlers run on this store only while it lives: the tokens end with it.
    auto& center = pf::NotificationCenter::defaultCenter();
    m_observations.push_back(
        center.observe(KRVAddLayerItemDidChangeNotification, pf::ObjectId(layers.get()),
                       [this](const pf::Notification& n) { receiveAddLayerItemDidChange(n); }));
    m_observations.push_back(
        center.observe(KRVRemoveLayerItemDidChangeNotification, pf::ObjectId(layers.get()),
                       [this](const pf::Notification& n) { receiveRemoveLayerItemDidChange(n); }));
    // Renames are observed from any sender, as the layer items post them and not the layer
    // manager; the handler sorts out those of other documents.
    m_observations.push_back(
        center.observe(KRVLayerItemNameDidChangeNotification, nullptr,
                       [this](const pf::Notification& n) { receiveLayerItemNameDidChange(n); }));
}

void KRVShapeManager::receiveAddLayerItemDidChange(const pf::Notification& notification)
{
    const QString name = layerNameIn(notification, KRVNewLayerNameKey);
    // A list already under the name is kept, since storing an empty one would replace its shapes.
    if (!name.isEmpty() && !m_dictionary.contains(name))
        storeList(name, {});
}

void KRVShapeManager::receiveRemoveLayerItemDidChange(const pf::Notification& notification)
{
    const QString name = layerNameIn(notification, KRVRemoveLayerNameKey);
    if (name.isEmpty())
        return;
    // The layer's own list goes first and whole, so its groups keep their members for an undo. The
    // search after it then meets only groups on other layers.
    if (m_dictionary.contains(name))
        removeLayerList(name);
    removeMembersOfLayer(name);
}

void KRVShapeManager::removeMembersOfLayer(const QString& name)
{
    // Emptied groups are gathered first and removed afterwards, because removeShape changes the
    // very lists this loop iterates.
    std::vector<std::shared_ptr<KRVShape>> emptied;
    for (const ShapeList& list : std::as_const(m_dictionary))
        for (const std::shared_ptr<KRVShape>& shape : list)
            if (const auto group = std::dynamic_pointer_cast<KRVGroup>(shape);
                group && !dropMembersOfLayer(group, name))
                emptied.push_back(group);
    for (const std::shared_ptr<KRVShape>& group : emptied)
        removeShape(group);
}

void KRVShapeManager::removeLayerList(const QString& name)
{
    // A copy is needed: the undo step keeps it, and the loop below uses it to reach the shapes.
    // Undoing hands it to restoreLayerList, which registers the removal again for redo.
    const ShapeList shapes = m_dictionary.value(name);
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [name, shapes](KRVShapeManager& store) {
            store.restoreLayerList(name, shapes);
        });
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        shape->invalidShape();
        endEditingOfRemovedShape(*shape);
    }
    dropList(name);
}

// The counterpart of removeLayerList: it marks the shapes valid again and stores them with a new
// index, as the old one was destroyed with the list.
void KRVShapeManager::restoreLayerList(const QString& name, ShapeList shapes)
{
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [name](KRVShapeManager& store) { store.removeLayerList(name); });
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        shape->validShape();
    storeList(name, std::move(shapes));
}

// Any layer item may post the rename, so only one of this document's own layer manager is
// followed: two open documents may well both have a layer of that name.
void KRVShapeManager::receiveLayerItemNameDidChange(const pf::Notification& notification)
{
    const auto* item = notification.object.as<KRVLayerItem>();
    const auto layers = layerManagerOf(sectionItem());
    if (!item || !layers || item->manager() != layers)
        return;
    const QString oldName = layerNameIn(notification, KRVOldLayerNameKey);
    const QString newName = layerNameIn(notification, KRVNewLayerNameKey);
    const auto list = m_dictionary.find(oldName);
    if (oldName.isEmpty() || newName.isEmpty() || oldName == newName || list == m_dictionary.end())
        return;
    // List and index are moved out before dropList erases their entries, then stored together
    // under the new name. The shapes and their order stay the same, so the index still matches.
    ShapeList shapes = std::move(*list);
    std::unique_ptr<KRVShapeIndex> index = std::move(m_indexes[oldName]);
    dropList(oldName);
    storeList(newName, std::move(shapes), std::move(index));
}

// Writes one array per layer, its name first and the shape records after it: a layer with two
// shapes gives a name and two records.
QVariantList KRVShapeManager::arrayOfArchiveShapeManager() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    QVariantList entries;
    for (auto it = m_dictionary.constBegin(); it != m_dictionary.constEnd(); ++it) {
        QVariantList entry{it.key()};
        // Records name their colours, line widths and items by the document's lists: a store
        // of no document keeps only its layer names.
        if (general)
            entry.append(KRVArrayOfArchiveShapes(*it, *general));
        // The QVariant wrapper keeps the layer's array as a single element; appending the bare
        // list would splice its elements into the outer one.
        entries.append(QVariant(entry));
    }
    return entries;
}

// Reads the form written by arrayOfArchiveShapeManager. A failure gives null and a message, and
// the lists read so far are dropped with the store. The error must come in empty, as any text in
// it after a layer's records are read counts as a failure.
std::shared_ptr<KRVShapeManager> KRVShapeManager::unArchiveShapeManagerFromArray(
    const QVariant& entry, const std::shared_ptr<KRVSectionItem>& section, QString& error)
{
    if (!KRVArchiveIsArray(entry)) {
        error = QStringLiteral("the shapes of a section are not an array");
        return nullptr;
    }
    auto store = std::make_shared<KRVShapeManager>();
    store->setSectionItem(section);
    const QString sectionName = section
                                    ? QStringLiteral("section \"%1\"").arg(section->sectionName())
                                    : QStringLiteral("a section");
    for (const QVariant& layerEntry : entry.toList()) {
        const QVariantList layer = layerEntry.toList();
        if (!KRVArchiveIsArray(layerEntry) || layer.isEmpty() || !KRVArchiveIsString(layer[0])) {
            error = QStringLiteral("a layer of %1 does not start with its name").arg(sectionName);
            return nullptr;
        }
        const QString layerName = layer[0].toString();
        // One list would replace the other, and its shapes would be gone.
        if (store->m_dictionary.contains(layerName)) {
            error = QStringLiteral("%1 lists the shapes of layer \"%2\" twice")
                        .arg(sectionName, layerName);
            return nullptr;
        }
        // The sheet shows, selects and finds shapes through the drawing's layers: on a layer it
        // does not have they would be there and never seen.
        const auto layers = layerManagerOf(section);
        // An entry with a name alone is accepted even when the drawing has no such layer, as no
        // shape would be lost from sight.
        if (layer.size() > 1 && !(layers && layers->layerItemFromName(layerName))) {
            error = QStringLiteral("%1 has shapes on layer \"%2\", which the drawing has no "
                                   "layer of")
                        .arg(sectionName, layerName);
            return nullptr;
        }
        std::vector<std::shared_ptr<KRVShape>> shapes =
            KRVUnArchiveAllShapesFromArray(layer.mid(1), section, error);
        if (!error.isEmpty()) {
            error = QStringLiteral("%1, layer \"%2\": %3").arg(sectionName, layerName, error);
            return nullptr;
        }
        // A record that leaves its layer out is on the layer whose list holds it, not on none.
        if (const auto listed = layers ? layers->layerItemFromName(layerName) : nullptr) {
            for (const std::shared_ptr<KRVShape>& shape : shapes) {
                if (!shape->layerItem())
                    shape->setLayerItem(listed);
            }
        }
        store->storeList(layerName, std::move(shapes));
    }
    store->setNotificationObseverWithSectionManager(section ? section->manager() : nullptr);
    return store;
}

// Saves the lists by layer name without the indexes, which storeList rebuilds when initWithCoder
// reads them.
void KRVShapeManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(sectionItem(), QStringLiteral("shape_manager_sectionItem"));
    QVariantMap dictionary;
    for (auto it = m_dictionary.constBegin(); it != m_dictionary.constEnd(); ++it) {
        QVariantList shapes;
        for (const auto& shape : *it)
            shapes.append(pf::objectVariant(shape));
        dictionary.insert(it.key(), shapes);
    }
    coder.encodeObject(dictionary, QStringLiteral("shape_manager_dictionary"));
}

void KRVShapeManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // The section comes first because storeList takes the scale for each index from it and resets
    // its bounds.
    m_sectionItem =
        coder.decodeObjectOfClass<KRVSectionItem>(QStringLiteral("shape_manager_sectionItem"));
    m_dictionary.clear();
    m_indexes.clear();
    const QVariant stored = coder.decodeObject(QStringLiteral("shape_manager_dictionary"));
    // An archive without the dictionary leaves the store with no lists, and is not reported as an
    // error.
    if (!stored.isValid())
        return;
    if (stored.typeId() != QMetaType::QVariantMap) {
        coder.failWithError(QStringLiteral("the shapes of a section are not a dictionary"));
        return;
    }
    const QVariantMap dictionary = stored.toMap();
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (it->typeId() != QMetaType::QVariantList) {
            coder.failWithError(
                QStringLiteral("the shapes of layer %1 are not a list").arg(it.key()));
            return;
        }
        ShapeList shapes;
        for (const QVariant& element : it->toList()) {
            std::shared_ptr<KRVShape> shape = coder.objectOfClass<KRVShape>(
                element, QStringLiteral("shape_manager_dictionary/%1").arg(it.key()));
            // A list must not take in a null shape: loops such as the one in removeLayerList call
            // the shapes without a test.
            if (!shape)
                return;
            shapes.push_back(std::move(shape));
        }
        storeList(it.key(), std::move(shapes));
    }
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // Without a section manager there are no layers to observe yet; setUpWithSectionManager can
    // still set up the observers later.
    if (section && section->manager())
        setNotificationObseverWithSectionManager(section->manager());
}

// Built once, on the first call, on top of the table of pf::Coding, and shared by all stores after
// that.
const pf::PropertyTable& KRVShapeManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVShapeManager>(pf::Coding::staticPropertyTable());
    return table;
}
