#pragma once

#include "geometry/KRVPoint.h"
#include "shapes/KRVScriptingObject.h"
#include "shapes/KRVSnapReceiver.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <unordered_set>
#include <vector>

struct KRVDrawingOptions;
struct KRVImageDrawing;
class KRVGeneralManager;
class KRVLayerItem;
class KRVPart;
class KRVPartItemManager;
class KRVSnappedStack;
class KRVSectionItem;
class KRVShape;

// A named, reusable definition of shapes that part shapes (KRVPart) place on sheets by
// reference, each placement with its own position, angle and ratios. The item owns its
// shapes; their coordinates are the item's own, in millimetres. The list runs front to back:
// drawing goes from the last shape to the first, so the first lies on top.
//
// The shapes are children whose owner is the item (KRVShape::partItemParent), so that they
// reach their section, layer and snap mark through it. Those belong to the placement that is
// drawing or snapping through the item at the moment, the current part: a part names itself
// for the length of one drawing or snapping pass and clears the slot afterwards. The slot is
// single, so a part finding it taken does not draw or snap through the item; that is also
// what ends a definition that places itself, directly or through nested parts.
class KRVPartItem : public KRVScriptingObject, public KRVSnapReceiver {
    PF_KEY_VALUE_CODING
public:
    // Assemble types: every item made in the program, and the items whose first shape stands
    // for an outline read from an exchange file.
    static constexpr qint32 assembleTypeDefault = 4;
    static constexpr qint32 assembleTypeOutline = 5;

    // "untitled", no shapes, no current part, assemble type 4.
    KRVPartItem();
    ~KRVPartItem() override;
    // A new item of the manager (not added to its list), named so, of copies of the shapes,
    // the last first, without their hatches, moved so that their bounds start at the origin.
    static std::shared_ptr<KRVPartItem>
    makeWithCopiesOfShapes(const QString& name, const std::shared_ptr<KRVPartItemManager>& manager,
                           const std::vector<std::shared_ptr<KRVShape>>& shapes);

    static QString className() { return QStringLiteral("KRVPartItem"); }
    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override;

    static QStringList keysForStoreProperties();

    // The owning manager, weak; none for an item in no list.
    std::shared_ptr<KRVPartItemManager> manager() const { return m_manager.lock(); }
    void setManager(const std::shared_ptr<KRVPartItemManager>& manager) { m_manager = manager; }

    const QString& partName() const { return m_partName; }
    void setPartName(const QString& name) { m_partName = name; }
    const std::vector<std::shared_ptr<KRVShape>>& shapes() const { return m_shapes; }
    // Replaces the list as it is; the shapes' owners are not touched.
    void setShapes(std::vector<std::shared_ptr<KRVShape>> shapes) { m_shapes = std::move(shapes); }
    // With assemble type 4 the item becomes the shape's owner; then the shape is appended. A
    // null shape is ignored.
    void addShape(const std::shared_ptr<KRVShape>& shape);
    qint32 assembleType() const { return m_assembleType; }
    void setAssembleType(qint32 type) { m_assembleType = type; }

    // The placement drawing or snapping through the item now; null between those passes.
    KRVPart* part() const { return m_part; }
    void setPart(KRVPart* part) { m_part = part; }
    // Where the item forwards what its shapes report while the current part snaps: the mark
    // that part was asked with (the view's snap mark, or the outer item for a part placed in
    // another definition). Null between snapping passes.
    KRVSnapReceiver* snapTarget() const { return m_snapTarget; }
    void setSnapTarget(KRVSnapReceiver* target) { m_snapTarget = target; }

    // Whether one of the item's part shapes places the item, directly or through nested
    // parts. Other shapes, groups included, are not searched.
    bool hasPartItem(const std::shared_ptr<KRVPartItem>& item) const;
    bool hasPartItem(const KRVPartItem* item) const;

    // One of the shapes changed, not through a placement: every part that places the item,
    // on a sheet or in another item, at any depth of groups, or kept by an Undo step, makes
    // its bounds again and is redrawn, the groups and items holding it following in turn. An
    // item in no manager's list is placed by nothing yet; one that comes back here through
    // its own placements is not told again.
    void shapeDidChange();
    // The parts placing the item register themselves for as long as they place it, so that a
    // change reaches them without a walk of the document.
    void addPlacement(KRVPart* part);
    void removePlacement(KRVPart* part);

    // Draws the shapes from the last to the first with the ratio, each after dropping its
    // cached outline (the caches follow the placement being drawn) but not its hatch lines,
    // which are the same for every placement.
    void drawInView(const KRVDrawingOptions& options, float ratio);
    // The off-screen picture of every shape, the last first, with the same settings.
    void drawInImageWithScale(const KRVImageDrawing& drawing);

    // With assemble type 5 the first shape's real bounds; otherwise the union of every
    // shape's real bounds. The zero rect for an item without shapes.
    KRVRect realBoundsOfPartItem() const;
    // Moves the shapes so that their common bounds start at the origin, registering no undo
    // with the document of the item's manager nor with the shapes' own.
    void shapesMoveToOrigin();

    // The 160 × 160 point preview, made on first request and kept until replaced (it is not
    // made again when the shapes change). The bounds, with the strokes on them, fill the
    // image along their longer side and are centred along the shorter: scale s = 159 / the
    // longer side (the strokes take the last point), then moved by half of what is left on
    // each axis (rounded to single precision), wherever the bounds lie.
    // Shapes are drawn the last first, strokes one image point wide in their own colours,
    // with hatch, dash, fill, stroke, text and arrows; an item of assemble type 5 strokes
    // only its first shape's outline. An item without extent gives a clear image.
    QImage partItemImage() const;
    // The preview made so far; a null image before the first request.
    const QImage& cachedPartItemImage() const { return m_partItemImage; }
    void setPartItemImage(QImage image) { m_partItemImage = std::move(image); }
    static constexpr double previewSize = 160;

    // The section of the current part; without one, the section shown in the window of the
    // drawing being imported from (the application's import drawing), or, when there is no
    // such window, in the current document's window.
    std::shared_ptr<KRVSectionItem> sectionItem() const;
    // The current part's layer; none without a current part.
    std::shared_ptr<KRVLayerItem> layerItem() const;

    // The item as the snap mark of its shapes. A point found is mapped through the current
    // part's placement and passed on to the snap target; without a current part or target
    // nothing happens. Elements for crossings are not taken: the shapes would describe them
    // in the item's coordinates, which the target's crossing search and nearest-point answer
    // cannot use, so the item answers KRVNoPoint and records nothing. No highlighting.
    void setSnappedPoint(KRVPoint point, quint64 snappedType) override;
    KRVPoint snappedObject(KRVShape* object, const KRVOutline* subObject, const KRVPoint* points,
                           unsigned long index, double para, KRVRect range,
                           unsigned long objType) override;
    quint64 highlightType() const override { return 0; }
    // Where reports go: the mark the current part snaps with, or for a part placed inside
    // another definition that outer item; none between passes.
    KRVSnapReceiver* snapForwardingTarget() const;
    // The snapped stack of the view's snap mark that the reports end at (through outer items
    // for nested parts); none without a current part.
    KRVSnappedStack* snappedStack() const;
    KRVSnappedStack* snappedStackOfReports() override { return snappedStack(); }

    // The colour collection of a written document: when the general manager has not visited an item
    // of this name yet (checkUsedPartItem), every shape records its colours.
    void checkUsedColorHasPartInShapesAtGeneral(KRVGeneralManager& general,
                                                QVariantMap& dictionary) const;
    // The used-items pass of an SXF write: the first time the name comes, every shape
    // records what it uses.
    void checkHasPartInShapesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const;

    // A copy in the same document: the same manager and name, a copy of the preview (made
    // first when there is none yet) and a copy of every shape, owned by the new item, bounds
    // made. Assemble type 4, no current part.
    std::shared_ptr<KRVPartItem> copy() const;
    // A copy for another document: the same name, no manager. The target's user colour list is
    // rebuilt from the colours of the item's shapes (the predefined ones in use in front), then
    // every shape is written as a positional record against the target and read back from it,
    // so that its layer, line width, dash, hatch, colours and part items are the target's.
    // Shapes the target cannot read are left out.
    std::shared_ptr<KRVPartItem>
    copyWithGeneral(const std::shared_ptr<KRVGeneralManager>& general) const;

    // Positional form: [name, [shape records]], the records written against the general
    // manager of the item's manager (none without one: no shapes written).
    QVariantList arrayOfArchivePartItem() const;
    // An item read from such an array for the manager: its name, and a child owned by the item
    // for each record, bounds made (records of unknown classes and malformed records are left
    // out, see KRVShapeRecord.h). nullptr and an error for an array that is none, and for
    // input a shape record refuses whole, among them a part whose item would place itself
    // (see KRVPartItemManager).
    static std::shared_ptr<KRVPartItem>
    unArchivePartItemFromArray(const QVariant& entry,
                               const std::shared_ptr<KRVPartItemManager>& manager, QString& error);

    // Keyed form: "partItem_manager" (conditional), "partItem_name" and "partItem_shapes".
    // Reading gives assemble type 4; the shapes keep the owner they archived. A name or list of
    // another type, a list holding anything but shapes, or shapes that place the item itself
    // (directly or through other items) mark the archive as bad.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<KRVPartItem> sharedItem();

    std::weak_ptr<KRVPartItemManager> m_manager;
    QString m_partName = QStringLiteral("untitled");
    mutable QImage m_partItemImage;
    std::vector<std::shared_ptr<KRVShape>> m_shapes;
    std::unordered_set<KRVPart*> m_placements;
    KRVPart* m_part = nullptr;
    KRVSnapReceiver* m_snapTarget = nullptr;
    qint32 m_assembleType = assembleTypeDefault;
    // Set while a lookup that may come back to this item through its own shapes runs (a
    // definition that places itself): the inner call then answers as if nothing were found.
    mutable bool m_inSectionLookup = false;
    mutable bool m_inLayerLookup = false;
    mutable bool m_inPartSearch = false;
    bool m_tellingPlacements = false;
    mutable bool m_forwarding = false;
};
