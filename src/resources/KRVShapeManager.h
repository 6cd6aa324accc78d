#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Coding.h"
#include "platform/NotificationCenter.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class KRVLayerItem;
class KRVSectionItem;
class KRVSectionManager;
class KRVShape;
class KRVShapeIndex;
namespace pf {
class UndoManager;
}

// Enqueued (pf::NotificationCenter::enqueue) with the section item as object when shapes
// enter or leave a section's store, whatever the layer: once per event however many did, so
// that what shows counts of shapes follows a drawing of many shapes without a cost per shape.
inline const QString KRVSectionShapesDidChangeNotification =
    QStringLiteral("sectionShapesDidChange");

// The shapes of one section, filed by layer name: for each layer an ordered list whose order
// is the drawing order within the layer. The document's layer list gives the order of the
// layers; a layer may have no list (never set up), and then counts and indexes answer
// KRVNotFound.
//
// The section item owns its store; the store refers back to it weakly. Insertion, removal and
// moves register their inverses with the document's undo manager (and name no undo step).
//
// Each list has a spatial index (KRVShapeIndex) beside it, which the rectangle queries use.
// It is kept current on every change of a list and on every change of a stored shape's real
// bounds, which the shape reports through its section item: a shape filed here must have this
// store's section as its section item.
class KRVShapeManager : public pf::Coding, public std::enable_shared_from_this<KRVShapeManager> {
    PF_KEY_VALUE_CODING
public:
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

    KRVShapeManager();
    ~KRVShapeManager() override;
    KRVShapeManager(const KRVShapeManager&) = delete;
    KRVShapeManager& operator=(const KRVShapeManager&) = delete;

    static QString className() { return QStringLiteral("KRVShapeManager"); }

    std::shared_ptr<KRVSectionItem> sectionItem() const { return m_sectionItem.lock(); }
    void setSectionItem(const std::shared_ptr<KRVSectionItem>& section) { m_sectionItem = section; }
    // The document's, through the section; nullptr outside a document.
    pf::UndoManager* undoManager() const;

    // Layer name → the layer's shapes in drawing order.
    const QHash<QString, ShapeList>& dictionary() const { return m_dictionary; }

    // nullptr when the layer (or its name) is missing or has no list.
    const ShapeList* shapesAtLayerItem(const KRVLayerItem* layer) const;
    // KRVNotFound when the layer has no list.
    long shapesCountAtLayer(const KRVLayerItem* layer) const;
    // The index of that very shape; KRVNotFound when absent or the layer has no list.
    long indexOfShape(const KRVShape* shape, const KRVLayerItem* layer) const;
    // Every shape in drawing order: the layers from the last of the document's layer list to
    // the first, each layer's list in order. Lists of names the layer list lacks are left out.
    ShapeList allShapes() const;
    // As allShapes, of the layers that are both visible and editable.
    ShapeList selectableShapes() const;
    // Offers the shapes to the visitor in the order of allShapes until it answers true, and
    // answers whether it did; only layers whose flag word (KRVLayerItem::gvFlags) has every
    // bit of the mask take part (0: all layers). The linear walk, which the queries below
    // answer exactly as it would.
    bool findShapeInDrawingOrder(
        quint32 layerMask,
        const std::function<bool(const std::shared_ptr<KRVShape>&)>& visitor) const;
    // Where findShapeInDrawingOrder with no mask offers each shape, as a key that compares as
    // its places do: the place of the layer's list from the bottom (the shape's own layer's
    // when that holds it, else the lowest holding it), then an order key within the list;
    // none for a shape no listed layer holds. Asked of the lists' indexes, at a cost that
    // follows the number of shapes asked about, not of the shapes stored.
    using DrawingPlace = std::optional<std::pair<unsigned long, qint64>>;
    std::vector<DrawingPlace> drawingPlacesOf(const std::vector<const KRVShape*>& shapes) const;
    // The shapes whose real bounds lie in the rect (KRVShapeLiesInRect: bounds holding NaN
    // never do), in the order of findShapeInDrawingOrder with the mask.
    ShapeList selectShapesContainInRect(KRVRect rect, quint32 layerMask) const;
    // The shapes whose real bounds meet or touch the rect (KRVRectsOverlapOrTouch: a NaN
    // coordinate rejects nothing), in the same order. Drawing, picking and snapping ask this.
    ShapeList selectShapesCrossOverRect(KRVRect rect, quint32 layerMask) const;
    // The same shapes without a share of each, for a drawing, which is over before the store
    // can change.
    std::vector<KRVShape*> shapesToDrawCrossingRect(KRVRect rect, quint32 layerMask) const;
    // Files the shape again where its real bounds now are; sent through the section item by
    // every change of a shape's real bounds. Nothing for a shape not stored here. A stored
    // shape's change enqueues "resizeBoundsDidChange" with the section item as object: the
    // panels that show the selection's sizes follow a palette, an undo or a drag once per
    // event, however many shapes it changed.
    void shapeBoundsDidChange(const KRVShape* shape);

    // Appends the shape to the list of its own layer, making the list when there is none.
    // Nothing for a missing shape or a shape without a layer.
    void addShape(const std::shared_ptr<KRVShape>& shape);
    // Appends to the layer's list; nothing when the layer has no list.
    void addShapeAtLayerItem(const std::shared_ptr<KRVShape>& shape,
                             const std::shared_ptr<KRVLayerItem>& layer);
    // Undoable; the shape is made visible. Nothing for a missing shape, a layer without a
    // list or an index outside 0 to the layer's count (the count appends).
    void insertShape(const std::shared_ptr<KRVShape>& shape, long index,
                     const std::shared_ptr<KRVLayerItem>& layer);
    // Undoable; the shape is made invisible (an undo stack may keep it) and, when the
    // section's view edits it in place, its editing ends. Nothing for a layer without a list
    // or an index that holds no shape.
    void removeShapeAtIndex(long index, const std::shared_ptr<KRVLayerItem>& layer);
    // Undoable: the shape at `from` ends at `to` of the layer's list, and is redrawn. Nothing
    // for a layer without a list, positions that hold no shape or a move to the same place.
    void moveShapeAtIndex(long from, long to, const std::shared_ptr<KRVLayerItem>& layer);
    // Finds the shape in the list of its own layer and removes it.
    void removeShape(const std::shared_ptr<KRVShape>& shape);

    // Makes an empty list for every layer of the document that has none, and follows the
    // document's layer list from now on.
    void setUpWithSectionManager(const std::shared_ptr<KRVSectionManager>& manager);
    // Follows the document's layer list: a layer added gets an empty list; a layer removed
    // takes its list along (undoably: undo files the list back and shows its shapes again),
    // and the members of groups on it, and ends the editing of a shape of it; a layer of this
    // document renamed keeps its list under the new name.
    void
    setNotificationObseverWithSectionManager(const std::shared_ptr<KRVSectionManager>& manager);

    // Positional form: one entry per layer list, [layer name, shape records...], the records
    // written against the section's document (a store of no document writes names only).
    QVariantList arrayOfArchiveShapeManager() const;
    // A store bound to the section from that form, observing the layers of the section's
    // manager: every shape of it, or none. nullptr and an error naming the section, the layer,
    // the shape and why for a form that is not an array of entries that start with a name, a
    // layer listed twice, or a record that cannot be read.
    static std::shared_ptr<KRVShapeManager>
    unArchiveShapeManagerFromArray(const QVariant& entry,
                                   const std::shared_ptr<KRVSectionItem>& section, QString& error);

    // Keyed form: "shape_manager_sectionItem" (conditional) and "shape_manager_dictionary",
    // each shape in its own keyed form.
    QString classNameForCoder() const override { return className(); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    ShapeList* mutableShapesAtLayerItem(const KRVLayerItem* layer);
    KRVShapeIndex* indexOfLayerItem(const KRVLayerItem* layer) const;
    // The one way lists enter and leave the dictionary, so that each keeps its index.
    void storeList(const QString& name, ShapeList shapes);
    void storeList(const QString& name, ShapeList shapes, std::unique_ptr<KRVShapeIndex> index);
    void dropList(const QString& name);
    // Drops the section's cached bounds and enqueues KRVSectionShapesDidChangeNotification.
    void shapesCountDidChange() const;
    template <class List, class Query> List selectShapes(quint32 layerMask, Query query) const;
    void receiveAddLayerItemDidChange(const pf::Notification& notification);
    void receiveRemoveLayerItemDidChange(const pf::Notification& notification);
    void receiveLayerItemNameDidChange(const pf::Notification& notification);
    // Files the list back under the name, shows its shapes and registers its removal.
    void restoreLayerList(const QString& name, ShapeList shapes);
    // Takes the list away, hides its shapes and registers restoreLayerList.
    void removeLayerList(const QString& name);
    // Takes the members whose own layer has the name out of their groups, undoably, and a
    // group left with none out of its list: a layer deleted takes its shapes along, grouped
    // or not.
    void removeMembersOfLayer(const QString& name);
    void clearViewSelectionDuringUndo(const pf::UndoManager& undo) const;
    // A shape that leaves the section is edited in place no longer.
    void endEditingOfRemovedShape(const KRVShape& shape) const;

    std::weak_ptr<KRVSectionItem> m_sectionItem;
    QHash<QString, ShapeList> m_dictionary;
    std::unordered_map<QString, std::unique_ptr<KRVShapeIndex>> m_indexes;
    std::vector<pf::ObserverToken> m_observations;
};
