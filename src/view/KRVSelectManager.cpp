#include "view/KRVSelectManager.h"

#include "app/KRVDocument.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVDrawingOrder.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVTabViewItem.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

namespace {

// Six screen points in millimetres: the size of a handle and the reach of a hit.
constexpr double selectionSixPointsMm = 2.11666666666668;
// The snap square's side in screen points.
constexpr double selectionSnapSidePoints = 3.0;
// The padding of a redraw rect, in section units.
constexpr float selectionPaddingUnits = 3.0f;

// The list with each shape once, at its first place; missing shapes left out.
KRVSelectManager::ShapeList selectionWithoutRepeats(const KRVSelectManager::ShapeList& shapes)
{
    KRVSelectManager::ShapeList kept;
    kept.reserve(shapes.size());
    // A set of those kept: selections of tens of thousands of shapes are not searched
    // through once per shape.
    std::unordered_set<const KRVShape*> seen;
    seen.reserve(shapes.size());
    for (const auto& shape : shapes) {
        if (shape && seen.insert(shape.get()).second)
            kept.push_back(shape);
    }
    return kept;
}

} // namespace

KRVSelectManager::KRVSelectManager(KRVDrawingView* view)
    : m_view(view), m_viewObservation(pf::NotificationCenter::defaultCenter().observe(
                        KRVSelectedShapesDidChangeNotification, pf::ObjectId(this),
                        [this](const pf::Notification&) {
                            if (m_view)
                                m_view->receiveSelectedShapesDidChange(*this);
                        }))
{
}

KRVSelectManager::~KRVSelectManager() = default;

unsigned long KRVSelectManager::countOfSelectedShapes() const
{
    return m_selectedShapes ? m_selectedShapes->size() : 0;
}

std::shared_ptr<KRVShape> KRVSelectManager::selectedShapeAt(std::size_t index) const
{
    return index < countOfSelectedShapes() ? (*m_selectedShapes)[index] : nullptr;
}

bool KRVSelectManager::isSelectedForShape(const KRVShape* shape) const
{
    return shape && m_selectedShapes &&
           std::any_of(m_selectedShapes->begin(), m_selectedShapes->end(),
                       [shape](const auto& selected) { return selected.get() == shape; });
}

void KRVSelectManager::addSelectedShapes(const ShapeList& shapes)
{
    const ShapeList added = selectionWithoutRepeats(shapes);
    if (added.empty())
        return;
    if (m_selectedShapes) {
        for (const auto& shape : added) {
            if (!isSelectedForShape(shape.get()))
                m_selectedShapes->push_back(shape);
        }
    } else {
        m_selectedShapes = added;
    }
    m_refreshBounds = boundsFromArray(*m_selectedShapes);
    postSelectedShapesDidChange();
}

void KRVSelectManager::replaceSelectedShapes(const ShapeList& shapes)
{
    ShapeList replacing = selectionWithoutRepeats(shapes);
    if (replacing.empty())
        return;
    const NSRect touched = boundsFromArray(replacing);
    m_refreshBounds =
        m_selectedShapes ? KRVUnionOfDisplayRects(selectionShownBounds(), touched) : touched;
    m_selectedShapes = std::move(replacing);
    postSelectedShapesDidChange();
}

void KRVSelectManager::removeSelectedShapes(const ShapeList& shapes)
{
    if (!m_selectedShapes || m_selectedShapes->empty() || shapes.empty())
        return;
    // The shapes taken out included: their handles go.
    m_refreshBounds = selectionShownBounds();
    std::erase_if(*m_selectedShapes, [&shapes](const auto& selected) {
        return std::find(shapes.begin(), shapes.end(), selected) != shapes.end();
    });
    postSelectedShapesDidChange();
}

void KRVSelectManager::clearSelectedShapes()
{
    if (!m_selectedShapes)
        return;
    m_refreshBounds = boundsFromArray(*m_selectedShapes);
    m_selectedShapes.reset();
    postSelectedShapesDidChange();
}

std::optional<KRVSelectManager::ShapeList> KRVSelectManager::sortedSelectedShapes() const
{
    if (!m_selectedShapes)
        return std::nullopt;
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    const std::shared_ptr<KRVLayerManager> layers = general ? general->layerManager() : nullptr;
    const KRVShapeManager* store = section ? section->shapeManager().get() : nullptr;

    // The layer's position compared unsigned, so a layer not in the list (KRVNotFound, or a
    // shape without a layer) sorts after every listed one; then the place in the layer.
    using SortKey = std::tuple<unsigned long, long>;
    const auto keyOf = [&](const std::shared_ptr<KRVShape>& shape) -> SortKey {
        const std::shared_ptr<KRVLayerItem> layer = shape->layerItem();
        const long layerIndex = layers ? layers->indexOfLayerItem(layer.get()) : KRVNotFound;
        const long shapeIndex = store ? store->indexOfShape(shape.get(), layer.get()) : KRVNotFound;
        return {static_cast<unsigned long>(layerIndex), shapeIndex};
    };
    return KRVShapesSortedByKey(*m_selectedShapes, keyOf);
}

KRVSelectManager::ShapeList KRVSelectManager::selectedShapesInDrawingOrder() const
{
    return m_selectedShapes ? KRVShapesInDrawingOrder(*m_selectedShapes) : ShapeList();
}

double KRVSelectManager::sectionScaleFactor() const
{
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    return section ? section->scaleFactor() : 1.0;
}

NSRect KRVSelectManager::boundsFromArray(const ShapeList& shapes) const
{
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    const bool hasDocument = section && section->document();
    const KRVRect real =
        hasDocument && !shapes.empty() ? KRVGeneralManager::realBoundsForShapes(shapes) : KRVRect{};
    const NSRect display = section ? section->convertRectToDisplayFromInner(real) : NSRect{};
    const double padding =
        KRVWidenedFloat(selectionPaddingUnits * static_cast<float>(sectionScaleFactor()));
    return KRVInsetDisplayRect(display, -padding, -padding);
}

NSRect KRVSelectManager::selectionShownBounds() const
{
    // The rect of the last change holds the handles drawn then; a selected shape moved since
    // (by numbers, a script, Undo) shows its handles where it is now.
    const NSRect now = m_selectedShapes ? boundsFromArray(*m_selectedShapes) : NSRect{};
    return KRVUnionOfDisplayRects(m_refreshBounds, now);
}

void KRVSelectManager::postSelectedShapesDidChange()
{
    pf::NotificationCenter::defaultCenter().post(KRVSelectedShapesDidChangeNotification,
                                                 pf::ObjectId(this));
}

double KRVSelectManager::handleSizeWithReal(double real)
{
    return real * selectionSixPointsMm;
}

void KRVSelectManager::drawNobOfSelectedShapesInRect(KRVRect rect, double real) const
{
    if (!isSelectedShapes())
        return;
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    const double side = handleSizeWithReal(real);
    for (const auto& shape : *m_selectedShapes) {
        if (!KRVRectsOverlapOrTouch(shape->realBounds(), rect))
            continue;
        if (context)
            context->saveGraphicsState();
        if (section)
            section->toDisplayTransform().concat();
        shape->drawHandlesWithReal(side);
        if (context)
            context->restoreGraphicsState();
    }
}

std::shared_ptr<KRVShape> KRVSelectManager::selectedShapeUndoerPoint(KRVPoint point,
                                                                     double real) const
{
    if (!m_selectedShapes)
        return nullptr;
    const double range = handleSizeWithReal(real);
    for (const auto& shape : *m_selectedShapes) {
        if (shape->isUnderPoint(point, range))
            return shape;
    }
    // A window point is the upper-left corner of the pixel pressed: on an outer pixel of the
    // handles, which they only partly cover, it lies just outside them. They are looked for
    // under the middle of that pixel, which shows them or not.
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    const double halfPixel = section ? 0.5 * real / section->scaleFactor() : 0;
    const NSPoint pressed =
        section ? section->convertPointToDisplayFromInner(point) : NSPoint{point.x, point.y};
    const KRVPoint middle = section ? section->convertPointToInnerFromDisplay(KRVMakePoint(
                                          pressed.x + halfPixel, pressed.y - halfPixel))
                                    : point;
    for (const auto& shape : *m_selectedShapes) {
        if (shape->isHandleUnderPoint(middle, range))
            return shape;
    }
    return nullptr;
}

bool KRVSelectManager::isSelectedShapesUnderPoint(KRVPoint point, double real) const
{
    return selectedShapeUndoerPoint(point, real) != nullptr;
}

bool KRVSelectManager::selectElementByPoint(KRVPoint point, const pf::Event*, double real,
                                            QVariantMap& record) const
{
    if (!m_selectedShapes)
        return false;
    const double range = handleSizeWithReal(real);
    return std::any_of(m_selectedShapes->begin(), m_selectedShapes->end(), [&](const auto& shape) {
        return shape->isElementUnderPoint(point, range, record);
    });
}

bool KRVSelectManager::selectElementInRect(KRVRect rect, const pf::Event*, KRVDrawingView*,
                                           QVariantList& records) const
{
    if (!m_selectedShapes)
        return false;
    bool appended = false;
    for (const auto& shape : *m_selectedShapes) {
        QVariantMap record;
        if (shape->isElementInRect(rect, record)) {
            records.append(record);
            appended = true;
        }
    }
    return appended;
}

bool KRVSelectManager::snappedPointSnapMask(quint64 mask, KRVSnapReceiver& mark,
                                            KRVPoint point) const
{
    if (!m_selectedShapes)
        return false;
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    const KRVTabViewItem* tab = section ? section->tabViewItem().get() : nullptr;
    const double recipZoom = tab ? tab->recipZoom() : 1.0;
    const KRVRect square =
        KRVSquareRectAroundPoint(point, recipZoom * selectionSnapSidePoints * sectionScaleFactor());
    return std::any_of(m_selectedShapes->begin(), m_selectedShapes->end(), [&](const auto& shape) {
        return shape->snappedPointAtRect(square, mask, mark);
    });
}
