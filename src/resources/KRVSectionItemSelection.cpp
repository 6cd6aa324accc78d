#include "resources/KRVSectionItem.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTolerances.h"
#include "platform/UndoManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"

#include <cmath>

namespace {

constexpr quint32 visibleAndEditable = KRVLayerItem::visibleFlag | KRVLayerItem::editableFlag;

// Six display points at ratio 1, in inner millimetres.
constexpr double sixPoints = 2.11666666666668;

} // namespace

std::vector<std::shared_ptr<KRVShape>> KRVSectionItem::shapes() const
{
    return m_shapeManager ? m_shapeManager->allShapes() : std::vector<std::shared_ptr<KRVShape>>();
}

long KRVSectionItem::shapesCountAtLayerItem(const KRVLayerItem* layer) const
{
    if (!m_shapeManager)
        return 0;
    const long count = m_shapeManager->shapesCountAtLayer(layer);
    return count == KRVNotFound ? 0 : count;
}

void KRVSectionItem::addShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    if (!m_shapeManager)
        return;
    const pf::UndoRegistrationPause pause(m_shapeManager->undoManager());
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        m_shapeManager->addShape(shape);
}

void KRVSectionItem::changeLayerItemOfShape(const std::shared_ptr<KRVShape>& shape,
                                            const std::shared_ptr<KRVLayerItem>& oldLayer,
                                            const std::shared_ptr<KRVLayerItem>& newLayer)
{
    if (!m_shapeManager || !shape)
        return;
    const long index = m_shapeManager->indexOfShape(shape.get(), oldLayer.get());
    if (index == KRVNotFound)
        return;
    m_shapeManager->removeShapeAtIndex(index, oldLayer);
    m_shapeManager->addShapeAtLayerItem(shape, newLayer);
}

void KRVSectionItem::reOrderShape(const std::shared_ptr<KRVShape>& shape, int order)
{
    const std::shared_ptr<KRVLayerItem> layer = shape ? shape->layerItem() : nullptr;
    if (!m_shapeManager || !layer)
        return;
    const long index = m_shapeManager->indexOfShape(shape.get(), layer.get());
    const long count = m_shapeManager->shapesCountAtLayer(layer.get());
    if (index == KRVNotFound || count == KRVNotFound)
        return;
    long target = index;
    switch (order) {
    case BringToFront:
        target = count - 1;
        break;
    case BringForward:
        target = index + 1;
        break;
    case SendBackward:
        target = index - 1;
        break;
    case SendToBack:
        target = 0;
        break;
    default:
        return;
    }
    m_shapeManager->moveShapeAtIndex(index, target, layer);
}

void KRVSectionItem::transformShapesToSize(KRVSize delta)
{
    for (const std::shared_ptr<KRVShape>& shape : shapes())
        shape->moveBySize(delta);
}

std::vector<std::shared_ptr<KRVShape>> KRVSectionItem::shapesCrossingRect(KRVRect rect,
                                                                          quint32 layerMask) const
{
    return m_shapeManager ? m_shapeManager->selectShapesCrossOverRect(rect, layerMask)
                          : std::vector<std::shared_ptr<KRVShape>>();
}

void KRVSectionItem::shapeBoundsDidChange(const KRVShape& shape)
{
    m_realBounds = {};
    if (m_shapeManager)
        m_shapeManager->shapeBoundsDidChange(&shape);
}

double KRVSectionItem::shapePickRange(const KRVDrawingView* view) const
{
    double zoomRecip = recipZoom();
    if (view) {
        const std::shared_ptr<KRVSectionItem> shown = view->sectionItem();
        if (shown && shown->tabViewItem())
            zoomRecip = shown->recipZoom();
    }
    return double(float(scaleFactor())) * zoomRecip * sixPoints;
}

std::shared_ptr<KRVShape> KRVSectionItem::selectShapeByPoint(KRVPoint point,
                                                             const KRVDrawingView* view) const
{
    const double range = shapePickRange(view);
    const std::vector<std::shared_ptr<KRVShape>> candidates =
        shapesCrossingRect(KRVSquareRectAroundPoint(point, range), visibleAndEditable);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if ((*it)->isUnderPoint(point, range))
            return *it;
    }
    return nullptr;
}

void KRVSectionItem::selectShapeByRect(KRVRect rect,
                                       std::vector<std::shared_ptr<KRVShape>>& selected,
                                       bool isContain) const
{
    selected.clear();
    for (const std::shared_ptr<KRVShape>& shape : shapesCrossingRect(rect, visibleAndEditable)) {
        const bool inside = KRVContainsRect(rect, shape->realBounds());
        if (inside || (!isContain && shape->isElementOverRect(rect)))
            selected.push_back(shape);
    }
}

bool KRVSectionItem::selectElementByPoint(KRVPoint point, double real, QVariantMap& record) const
{
    const double range = real * sixPoints;
    for (const std::shared_ptr<KRVShape>& shape :
         shapesCrossingRect(KRVSquareRectAroundPoint(point, range), visibleAndEditable)) {
        if (shape->isElementUnderPoint(point, range, record))
            return true;
    }
    return false;
}

bool KRVSectionItem::selectElementInRect(KRVRect rect, QVariantList& records) const
{
    bool found = false;
    for (const std::shared_ptr<KRVShape>& shape : shapesCrossingRect(rect, visibleAndEditable)) {
        QVariantMap record;
        if (shape->isElementInRect(rect, record)) {
            records.append(record);
            found = true;
        }
    }
    return found;
}

bool KRVSectionItem::sectionItemIsUnderPoint(NSPoint displayPoint, const KRVDrawingView* view) const
{
    const KRVPoint inner =
        convertPointToInnerFromDisplay(KRVMakePoint(displayPoint.x, displayPoint.y));
    return selectShapeByPoint(inner, view) != nullptr;
}
