#include "shapes/KRVPart.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVPartItem.h"

#include <cmath>

// Drawing, hit testing and snapping of a part: the definition's shapes under the placement,
// with the definition naming the part for the length of the pass.

namespace {

// Names the part as the definition's placement for the length of one drawing or snapping
// pass.
class PartPlacementScope {
public:
    PartPlacementScope(KRVPartItem& item, KRVPart* part, KRVSnapReceiver* target) : m_item(item)
    {
        m_item.setPart(part);
        m_item.setSnapTarget(target);
    }
    ~PartPlacementScope()
    {
        m_item.setPart(nullptr);
        m_item.setSnapTarget(nullptr);
    }
    PartPlacementScope(const PartPlacementScope&) = delete;
    PartPlacementScope& operator=(const PartPlacementScope&) = delete;

private:
    KRVPartItem& m_item;
};

// A definition busy with a placement (this one further out, when the definition places
// itself) is not entered again.
bool partCanEnter(const std::shared_ptr<KRVPartItem>& item)
{
    return item && !item->part();
}

} // namespace

void KRVPart::drawInView(const KRVDrawingOptions& options, float)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || !visible() || !partCanEnter(m_item))
        return;
    const PartPlacementScope scope(*m_item, this, nullptr);
    context->saveGraphicsState();
    context->concat(regularTransform().toQTransform());
    // Line widths are divided by the ratio: a mirror's negative one would draw none.
    m_item->drawInView(options, std::abs(m_ratioX));
    context->restoreGraphicsState();
}

void KRVPart::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || !partCanEnter(m_item))
        return;
    const PartPlacementScope scope(*m_item, this, nullptr);
    context->saveGraphicsState();
    context->concat(regularTransform().toQTransform());
    m_item->drawInImageWithScale(drawing);
    context->restoreGraphicsState();
}

unsigned long KRVPart::nobAtInnerPoint(KRVPoint, double)
{
    return KRVNobNone;
}

QList<NSRect> KRVPart::addCursorRectWithReal(double)
{
    return {};
}

bool KRVPart::isHandleUnderPoint(KRVPoint point, double side)
{
    return isCornerHandleInRect(KRVRectToNSRect(realBounds()), point, side);
}

bool KRVPart::isUnderPoint(KRVPoint point, double)
{
    return KRVPointInRect(point, realBounds());
}

bool KRVPart::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    if (!isUnderPoint(point, range))
        return false;
    record.insert(KRVElementShapeTypeKey, KRVElementShapeTypeObject);
    record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
    return true;
}

bool KRVPart::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap() || !partCanEnter(m_item))
        return false;
    const std::optional<pf::AffineTransform> inverse = invertTransform();
    if (!inverse)
        return false;
    const KRVPoint centre =
        KRVTransformPoint(*inverse, KRVMakePoint(rect.origin.x + rect.size.width / 2,
                                                 rect.origin.y + rect.size.height / 2));
    const KRVRect innerRect = KRVRectAroundPoint(centre, rect.size);
    const std::shared_ptr<KRVPartItem> item = m_item;
    const PartPlacementScope scope(*item, this, &mark);
    for (const std::shared_ptr<KRVShape>& shape : item->shapes()) {
        if (shape && shape->snappedPointAtRect(innerRect, snapMask, *item))
            return true;
    }
    return false;
}
