#include "resources/KRVPartItem.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <QScopedValueRollback>

namespace {

const QString partItemNameCodingKey = QStringLiteral("partItem_name");
const QString partItemShapesCodingKey = QStringLiteral("partItem_shapes");

// The section shown in the window of the application's current document.
std::shared_ptr<KRVSectionItem> sectionOfCurrentDocumentWindow()
{
    const std::shared_ptr<KRVDocument> document = KRVApplicationCurrentDocument();
    const std::shared_ptr<KRVGeneralManager> general =
        document ? document->generalManager() : nullptr;
    const KRVDrawWindowController* window = general ? general->drawWindowController() : nullptr;
    const std::shared_ptr<KRVTabViewItem> tab = window ? window->currentTabViewItem() : nullptr;
    return tab ? tab->sectionItem() : nullptr;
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
    return {QStringLiteral("partName"), QStringLiteral("shapes")};
}

std::shared_ptr<KRVPartItem> KRVPartItem::sharedItem()
{
    return std::static_pointer_cast<KRVPartItem>(weak_from_this().lock());
}

void KRVPartItem::addShape(const std::shared_ptr<KRVShape>& shape)
{
    if (!shape)
        return;
    if (m_assembleType == assembleTypeDefault)
        shape->setPartItemParent(sharedItem());
    m_shapes.push_back(shape);
}

bool KRVPartItem::hasPartItem(const std::shared_ptr<KRVPartItem>& item) const
{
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

void KRVPartItem::drawInView(const KRVDrawingOptions& options, float ratio)
{
    for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
        if (!*it)
            continue;
        (*it)->clearCacheValue();
        (*it)->drawInView(options, ratio);
    }
}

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
    KRVRect bounds = m_shapes.front()->realBounds();
    if (m_assembleType == assembleTypeOutline)
        return bounds;
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (shape)
            bounds = KRVUnionRect(bounds, shape->realBounds());
    }
    return bounds;
}

void KRVPartItem::shapesMoveToOrigin()
{
    if (m_shapes.empty())
        return;
    const KRVRect bounds = KRVGeneralManager::realBoundsForShapes(m_shapes);
    const KRVSize delta{-bounds.origin.x, -bounds.origin.y};
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (!shape)
            continue;
        const pf::UndoRegistrationPause pause(shape->undoManager());
        shape->moveBySize(delta);
    }
}

std::shared_ptr<KRVSectionItem> KRVPartItem::sectionItem() const
{
    if (m_part && !m_inSectionLookup) {
        const QScopedValueRollback looking(m_inSectionLookup, true);
        if (std::shared_ptr<KRVSectionItem> section = m_part->sectionItem())
            return section;
    }
    return sectionOfCurrentDocumentWindow();
}

std::shared_ptr<KRVLayerItem> KRVPartItem::layerItem() const
{
    if (!m_part || m_inLayerLookup)
        return nullptr;
    const QScopedValueRollback looking(m_inLayerLookup, true);
    return m_part->layerItem();
}

void KRVPartItem::setSnappedPoint(KRVPoint point, quint64 snappedType)
{
    if (!m_part || !m_snapTarget || m_forwarding)
        return;
    const QScopedValueRollback forwarding(m_forwarding, true);
    if (!KRVEqualPoints(point, KRVNoPoint))
        point = KRVTransformPoint(m_part->regularTransform(), point);
    m_snapTarget->setSnappedPoint(point, snappedType);
}

KRVPoint KRVPartItem::snappedObject(KRVShape*, const KRVOutline*, const KRVPoint*, unsigned long,
                                    double, KRVRect, unsigned long)
{
    return KRVNoPoint;
}

std::shared_ptr<KRVPartItem> KRVPartItem::copy() const
{
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(m_partName);
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (!shape)
            continue;
        const std::shared_ptr<KRVShape> copied = shape->copy();
        copied->setPartItemParent(item);
        copied->makeRealBounds();
        item->m_shapes.push_back(copied);
    }
    return item;
}

void KRVPartItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeObject(m_partName, partItemNameCodingKey);
    coder.encodeObject(m_shapes, partItemShapesCodingKey);
}

void KRVPartItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    m_partName = KRVDecodeString(coder, partItemNameCodingKey, QStringLiteral("the part's name"))
                     .value_or(QStringLiteral("untitled"));
    m_shapes = coder.decodeArrayOfObjectsOfClass<KRVShape>(partItemShapesCodingKey);
    m_assembleType = assembleTypeDefault;
    m_part = nullptr;
    m_snapTarget = nullptr;
}

const pf::PropertyTable& KRVPartItem::staticPropertyTable()
{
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
                    for (const QVariant& value : values) {
                        if (auto shape = pf::objectFromVariant<KRVShape>(value))
                            shapes.push_back(std::move(shape));
                    }
                    item.setShapes(std::move(shapes));
                })
            .property("assembleType", &KRVPartItem::assembleType, &KRVPartItem::setAssembleType);
    return table;
}
