/*
 * Implements a shape definition that many placements share: building it, drawing, snapping,
 * copying and archiving. Changes travel outward, from shapeDidChange() to the registered
 * placements, while the shapes' questions about section, layer and snapping go through the current
 * part in its single slot. Since definitions can lead back to themselves, the lookups and
 * notifications that could recurse set a flag while they run and return early on meeting it.
 * Bounds have to be made before the code that measures them, which is why copies and read shapes
 * call makeRealBounds() on the way in.
 */
#include "resources/KRVPartItem.h"

#include "app/KRVDocument.h"
#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVResourceMenu.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVShapeRecord.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

// These keys are part of the archive format: encodeWithCoder() and initWithCoder() share them, and
// after a change to one, archives written before would no longer give up that value.
const QString partItemManagerCodingKey = QStringLiteral("partItem_manager");
const QString partItemNameCodingKey = QStringLiteral("partItem_name");
const QString partItemShapesCodingKey = QStringLiteral("partItem_shapes");

// The section shown in the current tab of the drawing's window; none without a window.
std::shared_ptr<KRVSectionItem> sectionOfWindow(const std::shared_ptr<KRVGeneralManager>& general)
{
    // The window, its tab and the tab's section may each be missing; the first missing link ends
    // the lookup with null.
    const KRVDrawWindowController* window = general ? general->drawWindowController() : nullptr;
    const std::shared_ptr<KRVTabViewItem> tab = window ? window->currentTabViewItem() : nullptr;
    return tab ? tab->sectionItem() : nullptr;
}

// Between passes of a part the item's shapes belong to the drawing being imported from, when
// there is one (they are being read or copied out of it), else to the current document.
std::shared_ptr<KRVSectionItem> sectionOfImportOrCurrentDocument()
{
    if (std::shared_ptr<KRVSectionItem> section =
            sectionOfWindow(KRVModelEnvironment::shared().importGeneral()))
        return section;
    // Reached as well when the import drawing has a window but no current tab, or a tab without a
    // section.
    const std::shared_ptr<KRVDocument> document = KRVModelEnvironment::shared().currentDocument();
    return sectionOfWindow(document ? document->generalManager() : nullptr);
}

} // namespace

KRVPartItem::KRVPartItem() = default;

KRVPartItem::~KRVPartItem() = default;

QStringList KRVPartItem::classHierarchyForCoder() const
{
    return {className(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

QStringList KRVPartItem::keysForStoreProperties()
{
    // The assemble type is left out here, although the property table below offers it.
    return {QStringLiteral("partName"), QStringLiteral("shapes")};
}

std::shared_ptr<KRVPartItem> KRVPartItem::sharedItem()
{
    // lock() answers null while no shared_ptr owns the item, where shared_from_this() would throw.
    return std::static_pointer_cast<KRVPartItem>(weak_from_this().lock());
}

void KRVPartItem::addShape(const std::shared_ptr<KRVShape>& shape)
{
    if (!shape)
        return;
    // With another assemble type the shape keeps the owner it had, so the type has to be set
    // before shapes are added, as makeWithCopiesOfShapes() does.
    if (m_assembleType == assembleTypeDefault)
        shape->setPartItemParent(sharedItem());
    m_shapes.push_back(shape);
}

bool KRVPartItem::hasPartItem(const std::shared_ptr<KRVPartItem>& item) const
{
    return hasPartItem(item.get());
}

bool KRVPartItem::hasPartItem(const KRVPartItem* item) const
{
    // A search that comes back to this item while it is still running gets false here. That ends
    // the walk through definitions that contain one another, and the outer call goes on with its
    // remaining shapes.
    if (!item || m_inPartSearch)
        return false;
    const QScopedValueRollback searching(m_inPartSearch, true);
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (const auto* part = dynamic_cast<const KRVPart*>(shape.get());
            part && part->hasPartItem(item))
            return true;
    }
    return false;
}

void KRVPartItem::shapeDidChange()
{
    const std::shared_ptr<KRVPartItemManager> owner = manager();
    const std::shared_ptr<KRVGeneralManager> general = owner ? owner->general() : nullptr;
    // Membership is tested by identity and not by the manager reference alone: an item from copy()
    // refers to the same manager without being in its list, and tells nobody.
    if (!general || m_tellingPlacements ||
        std::none_of(owner->items().begin(), owner->items().end(),
                     [this](const auto& listed) { return listed.get() == this; }))
        return;
    const QScopedValueRollback telling(m_tellingPlacements, true);
    // Held first and told afterwards: telling one may change what holds it.
    std::vector<std::shared_ptr<KRVShape>> placements;
    placements.reserve(m_placements.size());
    // The set holds raw pointers, so each part is locked into an owning pointer before anything is
    // told. A part that no shared_ptr owns is skipped. The set is unordered, so the parts are told
    // in no fixed order.
    for (KRVPart* part : m_placements)
        if (auto held = std::dynamic_pointer_cast<KRVShape>(part->weak_from_this().lock()))
            placements.push_back(std::move(held));
    for (const std::shared_ptr<KRVShape>& part : placements) {
        // The bounds are made again first, so that the announcement goes out with the new values
        // in place.
        part->makeRealBounds();
        part->didChangeBounds();
    }
}

// A set keeps a part once however often it is added, so a single removePlacement() takes it out.
// The item does not own the part: it must be removed before it is destroyed, or shapeDidChange()
// would follow a dangling pointer.
void KRVPartItem::addPlacement(KRVPart* part)
{
    if (part)
        m_placements.insert(part);
}

void KRVPartItem::removePlacement(KRVPart* part)
{
    m_placements.erase(part);
}

void KRVPartItem::drawInView(const KRVDrawingOptions& options, float ratio)
{
    // The order of the steps matters: the hatch lines are fetched before clearCacheValue() and put
    // back after it, ahead of the drawing that uses them.
    for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
        if (!*it)
            continue;
        // The hatch lines lie in the definition's coordinates, the same for every placement:
        // kept, so that many placements of a hatched definition do not lay them out again.
        QList<std::shared_ptr<KRVStrokePath>> hatchLines = (*it)->cachedHatchPaths();
        (*it)->clearCacheValue();
        (*it)->setHatchPaths(std::move(hatchLines));
        (*it)->drawInView(options, ratio);
    }
}

// Unlike drawInView(), this leaves the shapes' caches as they are.
void KRVPartItem::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
        if (*it)
            (*it)->drawInImageWithScale(drawing);
    }
}

KRVRect KRVPartItem::realBoundsOfPartItem() const
{
    if (m_shapes.empty() || !m_shapes.front())
        return KRVRect();
    // The union starts from the first shape's bounds rather than from a zero rect, which could
    // drag the result to the origin. Shapes spanning x 10 to 20 and 30 to 50 give an origin of 10
    // and a width of 40.
    KRVRect bounds = m_shapes.front()->realBounds();
    if (m_assembleType == assembleTypeOutline)
        return bounds;
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (shape)
            bounds = KRVUnionRect(bounds, shape->realBounds());
    }
    return bounds;
}

std::shared_ptr<KRVPartItem>
KRVPartItem::makeWithCopiesOfShapes(const QString& name,
                                    const std::shared_ptr<KRVPartItemManager>& manager,
                                    const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(name);
    item->setManager(manager);
    item->setAssembleType(assembleTypeDefault);
    // Walking backwards reverses the list: shapes A, B, C are stored as C, B, A. Drawing starts at
    // the end of the stored list, so A is painted first and lies at the bottom.
    for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
        if (!*shape)
            continue;
        const std::shared_ptr<KRVShape> copied = (*shape)->copy();
        if (!copied)
            continue;
        // Needed before shapesMoveToOrigin() below, which measures the shapes by their bounds.
        copied->makeRealBounds();
        copied->setIsChild(true);
        // Drops the section of the sheet the shape was copied from, so that the copy does not stay
        // tied to it.
        copied->setSectionItem(nullptr);
        item->addShape(copied);
    }
    item->shapesMoveToOrigin();
    return item;
}

void KRVPartItem::shapesMoveToOrigin()
{
    if (m_shapes.empty())
        return;
    const KRVRect bounds = KRVGeneralManager::realBoundsForShapes(m_shapes);
    // The size is used as a displacement: bounds starting at (30, -5) give a move of (-30, 5),
    // which brings that corner to (0, 0).
    const KRVSize delta{-bounds.origin.x, -bounds.origin.y};
    const std::shared_ptr<KRVPartItemManager> owner = manager();
    // This pause lasts until the function returns. The loop pauses each shape's undo manager too,
    // because a shape may reach a different one than the item's manager does.
    const pf::UndoRegistrationPause documentPause(owner ? owner->undoManager() : nullptr);
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (!shape)
            continue;
        const pf::UndoRegistrationPause pause(shape->undoManager());
        shape->moveBySize(delta);
    }
}

std::shared_ptr<KRVSectionItem> KRVPartItem::sectionItem() const
{
    // Asking the part for its section can lead back to this item when placements are nested. The
    // inner call then skips the part and uses the window lookup below, as does a part that has no
    // section.
    if (m_part && !m_inSectionLookup) {
        const QScopedValueRollback looking(m_inSectionLookup, true);
        if (std::shared_ptr<KRVSectionItem> section = m_part->sectionItem())
            return section;
    }
    return sectionOfImportOrCurrentDocument();
}

std::shared_ptr<KRVLayerItem> KRVPartItem::layerItem() const
{
    // Here there is no window to fall back on: a call that comes back to this item answers null.
    if (!m_part || m_inLayerLookup)
        return nullptr;
    const QScopedValueRollback looking(m_inLayerLookup, true);
    return m_part->layerItem();
}

QImage KRVPartItem::partItemImage() const
{
    if (!m_partItemImage.isNull())
        return m_partItemImage;
    QImage image = KRVNewResourceMenuImage(QSizeF(previewSize, previewSize));
    const KRVRect bounds = realBoundsOfPartItem();
    const double longer = std::max(bounds.size.width, bounds.size.height);
    // The strokes are one point wide, centred on the outlines: the bounds fit half a point in
    // from every side, so that an outline on the bounds (a square round a table) shows whole
    // rather than cut in half by the image's edge. The bounds are fitted wherever they lie.
    const double strokeWidth = 1;
    // Bounds of 318 × 106 give s = 159 / 318 = 0.5. A longer side of zero gives infinity, and a
    // tiny one can overflow to it; the test below keeps both away from the transform.
    const double s = (previewSize - strokeWidth) / longer;
    if (!m_shapes.empty() && longer > 0 && std::isfinite(s)) {
        // Centres one axis and cancels the origin. With s = 0.5, a side of 318 starting at 10
        // gives (160 - 159) / 2 - 5 = -4.5, so that x = 10 lands on 0.5. The shorter side of 106
        // starting at 0 gives (160 - 53) / 2 = 53.5.
        const auto offset = [&](double origin, double side) {
            return double(static_cast<float>((previewSize - s * side) / 2)) - s * origin;
        };
        pf::GraphicsContext::Scope scope(image);
        pf::GraphicsContext& context = scope.context();
        context.concat(QTransform(s, 0, 0, s, offset(bounds.origin.x, bounds.size.width),
                                  offset(bounds.origin.y, bounds.size.height)));
        if (m_assembleType == assembleTypeOutline) {
            if (const std::shared_ptr<KRVShape>& outline = m_shapes.front()) {
                if (std::optional<pf::BezierPath> path = outline->bezierPathWithRatio(1)) {
                    // The context scales by s, so the width is divided by it first: at s = 0.5 a
                    // width of 2 comes out as one image point.
                    path->setLineWidth(strokeWidth / s);
                    pf::Color::blackColor().setStroke();
                    path->stroke();
                }
            }
        } else {
            KRVImageDrawing drawing;
            // The scaling is already in the context's transform, so the shapes must not apply it a
            // second time.
            drawing.scale = 1.0;
            drawing.strokeWidth = strokeWidth / s;
            for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
                if (*it)
                    (*it)->drawInImageWithScale(drawing);
            }
        }
    }
    // Stored even when nothing was drawn, so that an item without extent is not measured again at
    // the next request.
    m_partItemImage = image;
    return m_partItemImage;
}

KRVSnapReceiver* KRVPartItem::snapForwardingTarget() const
{
    if (!m_part)
        return nullptr;
    if (m_snapTarget)
        return m_snapTarget;
    // A part placed inside another definition reports to that definition.
    if (m_part->isChild() && !m_part->parents()) {
        // Comparing with this keeps a part that lies in the very item it places from sending
        // reports straight back. Longer circles are ended by m_forwarding in the callers.
        if (const std::shared_ptr<KRVPartItem> outer = m_part->partItemParent();
            outer && outer.get() != this)
            return outer.get();
    }
    return nullptr;
}

KRVSnappedStack* KRVPartItem::snappedStack() const
{
    // snappedStackOfReports() of an outer item runs this same method there. If the chain of outer
    // items returns to this one, the flag answers null instead of recursing.
    if (!m_part || m_forwarding)
        return nullptr;
    const QScopedValueRollback forwarding(m_forwarding, true);
    KRVSnapReceiver* target = snapForwardingTarget();
    return target ? target->snappedStackOfReports() : nullptr;
}

void KRVPartItem::setSnappedPoint(KRVPoint point, quint64 snappedType)
{
    KRVSnapReceiver* target = snapForwardingTarget();
    if (!m_part || !target || m_forwarding)
        return;
    const QScopedValueRollback forwarding(m_forwarding, true);
    // KRVNoPoint is a marker and not a position, so it is passed on unmapped; a transform could
    // turn it into an ordinary point. For nested parts each level maps the point with its own
    // placement, the innermost first.
    if (!KRVEqualPoints(point, KRVNoPoint))
        point = KRVTransformPoint(m_part->regularTransform(), point);
    target->setSnappedPoint(point, snappedType);
}

KRVPoint KRVPartItem::snappedObject(KRVShape*, const KRVOutline*, const KRVPoint*, unsigned long,
                                    double, KRVRect, unsigned long)
{
    return KRVNoPoint;
}

void KRVPartItem::checkUsedColorHasPartInShapesAtGeneral(KRVGeneralManager& general,
                                                         QVariantMap& dictionary) const
{
    // The test by name keeps a definition placed many times from being walked again for each
    // placement, and ends the descent when nested parts lead back to a name already met.
    if (!general.checkUsedPartItem(*this, dictionary))
        return;
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (shape)
            shape->checkUsedColorAtGeneral(general, dictionary);
    }
}

// Uses the same test by name as the colour pass, but calls checkUsedValuesAtGeneral() on the
// shapes.
void KRVPartItem::checkHasPartInShapesAtGeneral(KRVGeneralManager& general,
                                                QVariantMap& dictionary) const
{
    if (!general.checkUsedPartItem(*this, dictionary))
        return;
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (shape)
            shape->checkUsedValuesAtGeneral(general, dictionary);
    }
}

std::shared_ptr<KRVPartItem> KRVPartItem::copy() const
{
    auto item = std::make_shared<KRVPartItem>();
    item->m_manager = m_manager;
    item->setPartName(m_partName);
    // partItemImage() draws the preview now if there is none yet. The explicit copy() gives the
    // new item pixels of its own rather than an implicitly shared image.
    item->m_partItemImage = partItemImage().copy();
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (!shape)
            continue;
        const std::shared_ptr<KRVShape> copied = shape->copy();
        copied->setPartItemParent(item);
        copied->makeRealBounds();
        // Appending in the same direction keeps the stacking order, unlike
        // makeWithCopiesOfShapes(), which reverses its input.
        item->m_shapes.push_back(copied);
    }
    return item;
}

std::shared_ptr<KRVPartItem>
KRVPartItem::copyWithGeneral(const std::shared_ptr<KRVGeneralManager>& general) const
{
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(m_partName);
    // Without a target the result has a name but no shapes.
    if (!general)
        return item;
    // The target's colours are put in place before the first record is made, because the records
    // are written and read against the target's lists. Changing the colour list between the two
    // could alter what a record refers to.
    const QVariantMap used = general->usedColorToDictionaryFromShapes(m_shapes);
    if (const std::shared_ptr<KRVColorManager> colors = general->colorManager())
        colors->insertColorToUserColorsFromIndexSet(
            used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    // Covers the making of the shapes; the colour list has already been rebuilt when the pause
    // begins.
    const pf::UndoRegistrationPause pause(general->undoManager());
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (!shape)
            continue;
        QString error;
        const std::shared_ptr<KRVShape> copied = KRVUnArchiveShapeFromArray(
            QVariant(KRVArrayOfArchiveShape(*shape, *general)), general, error);
        // A shape that fails does not stop the copy. It is logged when the reader gave a reason
        // and passed over silently when it gave none.
        if (!copied) {
            if (!error.isEmpty())
                qWarning("KRVPartItem: a shape of \"%s\" could not be copied: %s",
                         qPrintable(m_partName), qPrintable(error));
            continue;
        }
        copied->setPartItemParent(item);
        copied->makeRealBounds();
        item->m_shapes.push_back(copied);
    }
    return item;
}

QVariantList KRVPartItem::arrayOfArchivePartItem() const
{
    QVariantList records;
    const std::shared_ptr<KRVPartItemManager> owner = manager();
    const std::shared_ptr<KRVGeneralManager> general = owner ? owner->general() : nullptr;
    if (general) {
        for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
            // The wrapping in a QVariant keeps a record as one element: append() with a bare list
            // would add that list's elements one by one and run the records together.
            if (shape)
                records.append(QVariant(KRVArrayOfArchiveShape(*shape, *general)));
        }
    }
    return {m_partName, QVariant(records)};
}

std::shared_ptr<KRVPartItem> KRVPartItem::unArchivePartItemFromArray(
    const QVariant& entry, const std::shared_ptr<KRVPartItemManager>& manager, QString& error)
{
    error.clear();
    const QVariantList array = entry.toList();
    // The emptiness test has to come before array[0] is read. An entry of another type has already
    // turned into an empty list at toList().
    if (!KRVArchiveIsArray(entry) || array.isEmpty() || !KRVArchiveIsString(array[0])) {
        error = QStringLiteral("a part item does not start with its name");
        return nullptr;
    }
    auto item = std::make_shared<KRVPartItem>();
    item->setManager(manager);
    item->setPartName(array[0].toString());
    // A missing shape list is valid input: ["Door"] gives an item named Door with no shapes, and
    // the error stays empty.
    if (array.size() < 2 || KRVArchiveIsNotFound(array[1]))
        return item;
    if (!KRVArchiveIsArray(array[1])) {
        error = QStringLiteral("the shapes of the part item \"%1\" are not an array")
                    .arg(item->partName());
        return nullptr;
    }
    const std::shared_ptr<KRVGeneralManager> general = manager ? manager->general() : nullptr;
    // Held until the function returns, so that neither reading the shapes nor making their bounds
    // leaves undo steps.
    const pf::UndoRegistrationPause pause(general ? general->undoManager() : nullptr);
    QString shapesError;
    const std::vector<std::shared_ptr<KRVShape>> shapes =
        KRVUnArchiveAllShapesFromArray(array[1].toList(), general, shapesError);
    // One reported error refuses the whole item, even if some shapes were read.
    if (!shapesError.isEmpty()) {
        error = QStringLiteral("the part item \"%1\": %2").arg(item->partName(), shapesError);
        return nullptr;
    }
    // The records keep their order here. The array carries no assemble type, so the new item has
    // type 4 and addShape() makes it the owner of the shapes.
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        shape->setIsChild(true);
        shape->makeRealBounds();
        item->addShape(shape);
    }
    return item;
}

void KRVPartItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // A conditional reference is kept only if the manager is itself encoded elsewhere in the
    // archive, so archiving an item alone does not pull in its manager and, through it, the
    // sibling items.
    coder.encodeConditionalObject(manager(), partItemManagerCodingKey);
    coder.encodeObject(m_partName, partItemNameCodingKey);
    coder.encodeObject(m_shapes, partItemShapesCodingKey);
}

void KRVPartItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    m_manager = coder.decodeObjectOfClass<KRVPartItemManager>(partItemManagerCodingKey);
    // A name that cannot be decoded falls back to the same default a new item has.
    m_partName = KRVDecodeString(coder, partItemNameCodingKey, QStringLiteral("the part's name"))
                     .value_or(QStringLiteral("untitled"));
    m_shapes = coder.decodeArrayOfObjectsOfClass<KRVShape>(partItemShapesCodingKey);
    m_assembleType = assembleTypeDefault;
    // The current part and snap target belong to a running pass and are not archived, so they
    // start out null. The preview is not archived either, and is drawn again on request.
    m_part = nullptr;
    m_snapTarget = nullptr;
    m_partItemImage = QImage();
    // A part among the shapes that leads back to this item (the archive refers to objects, so
    // it can close such a circle) would make every walk through the item go round for ever.
    // The item is complete only now, so this is where the circle shows.
    if (hasPartItem(this)) {
        // The failure is recorded in the coder, since this method has no return value to report it
        // with.
        coder.failWithError(QStringLiteral("the part item \"%1\" places itself through its shapes")
                                .arg(m_partName));
        // The circle holds itself alive: open it.
        m_shapes.clear();
    }
}

const pf::PropertyTable& KRVPartItem::staticPropertyTable()
{
    // Built once, on the first call, starting from the base class's table.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVPartItem>(KRVScriptingObject::staticPropertyTable())
            .property("partName", &KRVPartItem::partName, &KRVPartItem::setPartName)
            .property(
                "shapes",
                [](const KRVPartItem& item) {
                    QVariantList shapes;
                    for (const std::shared_ptr<KRVShape>& shape : item.shapes())
                        shapes.append(pf::objectVariant(shape));
                    return shapes;
                },
                [](KRVPartItem& item, const QVariantList& values) {
                    std::vector<std::shared_ptr<KRVShape>> shapes;
                    // Values that are not shapes are dropped without an error, so the stored list
                    // can be shorter than the one given. setShapes() then replaces the list
                    // without making the item the owner of its shapes.
                    for (const QVariant& value : values) {
                        if (auto shape = pf::objectFromVariant<KRVShape>(value))
                            shapes.push_back(std::move(shape));
                    }
                    item.setShapes(std::move(shapes));
                })
            .property("assembleType", &KRVPartItem::assembleType, &KRVPartItem::setAssembleType);
    return table;
}
