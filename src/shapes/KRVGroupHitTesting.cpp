/*
 * Answers point, rectangle and snap questions for a group by passing them on to its members. Point
 * and snap tests follow the draw mode: in clip mode the last member alone decides, otherwise one
 * willing member is enough. A successful point test reports the group itself, not the member that
 * was hit.
 */
#include "shapes/KRVGroup.h"

#include "curves/KRVElementRecord.h"

#include <algorithm>

bool KRVGroup::isUnderPoint(KRVPoint point, double range)
{
    // An empty group has no last shape and answers false.
    if (m_drawMode == KRVGroupDrawModeClip) {
        const std::shared_ptr<KRVShape> last = lastShape();
        return last && last->isUnderPoint(point, range);
    }
    return std::any_of(m_children.cbegin(), m_children.cend(),
                       [&](const auto& child) { return child->isUnderPoint(point, range); });
}

bool KRVGroup::isElementOverRect(KRVRect rect)
{
    // The draw mode is not consulted here, so members other than the clip count in clip mode too.
    return std::any_of(m_children.cbegin(), m_children.cend(),
                       [&](const auto& child) { return child->isElementOverRect(rect); });
}

bool KRVGroup::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    if (!isUnderPoint(point, range))
        return false;
    record.insert(KRVElementShapeTypeKey, KRVElementShapeTypeObject);
    record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
    return true;
}

bool KRVGroup::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    if (m_drawMode == KRVGroupDrawModeClip) {
        const std::shared_ptr<KRVShape> last = lastShape();
        return last && last->snappedPointAtRect(rect, snapMask, mark);
    }
    // The search stops at the first member that snaps; later ones are not asked.
    return std::any_of(m_children.cbegin(), m_children.cend(), [&](const auto& child) {
        return child->snappedPointAtRect(rect, snapMask, mark);
    });
}
