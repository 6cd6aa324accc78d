#include "shapes/KRVGroup.h"

#include "curves/KRVElementRecord.h"
#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "shapes/KRVPolygon.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

const QString groupChildrenCodingKey = QStringLiteral("group_children");
const QString groupNameCodingKey = QStringLiteral("group_name");
const QString groupIsClipCodingKey = QStringLiteral("group_isClip");
const QString groupDrawModeCodingKey = QStringLiteral("group_drawMode");
const QString groupBlendModeCodingKey = QStringLiteral("group_blendMode");

} // namespace

bool KRVGroup::isUnderPoint(KRVPoint point, double range)
{
    if (m_drawMode == KRVGroupDrawModeClip) {
        const std::shared_ptr<KRVShape> last = lastShape();
        return last && last->isUnderPoint(point, range);
    }
    return std::any_of(m_children.cbegin(), m_children.cend(),
                       [&](const auto& child) { return child->isUnderPoint(point, range); });
}

bool KRVGroup::isElementOverRect(KRVRect rect)
{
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
    return std::any_of(m_children.cbegin(), m_children.cend(), [&](const auto& child) {
        return child->snappedPointAtRect(rect, snapMask, mark);
    });
}

void KRVGroup::moveBySize(KRVSize delta)
{
    registerUndo(
        [back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) { shape.moveBySize(back); });
    {
        const pf::UndoRegistrationPause pause(undoManager());
        for (const std::shared_ptr<KRVShape>& child : m_children)
            child->moveBySize(delta);
    }
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

// The inverse is registered only when something moved (as every shape does): registered for
// a group that stayed, its undo would move whatever lies in the shifted rect by then. So a
// rect that meets the group's bounds but holds no element of a member answers
// KRVMoveElementNone, as a rect that misses the group does. The members move with
// registration off; the group's inverse is the one record of the move.
long KRVGroup::moveElementBySize(KRVSize delta, KRVRect rect)
{
    const KRVSize back{-delta.width, -delta.height};
    if (KRVContainsRect(rect, realBounds())) {
        registerUndo([back](KRVShape& shape) { shape.moveBySize(back); });
        const pf::UndoRegistrationPause pause(undoManager());
        moveBySize(delta);
        return KRVMoveElementWhole;
    }
    if (!KRVRectsOverlapOrTouch(rect, realBounds()))
        return KRVMoveElementNone;

    // A member that answers KRVMoveElementReplace is replaced in place by the shape the base
    // command builds from its moved points; the member itself gets its points back, so that
    // the undo can put it back as it was.
    std::vector<std::pair<std::size_t, std::shared_ptr<KRVShape>>> replaced;
    bool moved = false;
    {
        const pf::UndoRegistrationPause pause(undoManager());
        for (std::size_t index = 0; index < m_children.size(); ++index) {
            const std::shared_ptr<KRVShape> child = m_children[index];
            const KRVFourPoints before = child->p();
            const long answer = child->moveElementBySize(delta, rect);
            moved = moved || answer != KRVMoveElementNone;
            if (answer != KRVMoveElementReplace)
                continue;
            const std::shared_ptr<KRVShape> replacement =
                KRVModelEnvironment::shared().createNewShapeByMoveElementFromShape(*child);
            if (!replacement)
                continue;
            child->setP(before);
            child->makeRealBounds();
            adopt(replacement);
            m_children[index] = replacement;
            replaced.emplace_back(index, child);
        }
    }
    if (!moved)
        return KRVMoveElementNone;
    // Registered before the move back, so that undo first moves the elements back (the
    // replacement's among them) and then restores the members that were replaced.
    for (const auto& entry : replaced)
        registerUndo([index = entry.first, original = entry.second](KRVShape& shape) {
            static_cast<KRVGroup&>(shape).replaceChildAtIndex(index, original);
        });
    KRVRect shifted = rect;
    shifted.origin.x += delta.width;
    shifted.origin.y += delta.height;
    registerUndo([back, shifted](KRVShape& shape) { shape.moveElementBySize(back, shifted); });
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
    return KRVMoveElementPart;
}

// Undo maps the members back through the inverse. A transform without one (a scale by 0)
// cannot be undone that way: the members then register their own restorations, between two
// refreshes of the group, so that whichever way the step is replayed the group's bounds are
// remade after its members have changed.
void KRVGroup::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    pf::AffineTransform inverse = transform;
    const bool invertible = inverse.invert();
    if (invertible)
        registerUndo([inverse, mode](KRVShape& shape) { shape.transformate(inverse, mode); });
    else
        registerRefresh();
    {
        const pf::UndoRegistrationPause pause(invertible ? undoManager() : nullptr);
        for (const std::shared_ptr<KRVShape>& child : m_children)
            child->transformate(transform, mode);
    }
    if (!invertible)
        registerRefresh();
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

void KRVGroup::registerRefresh()
{
    registerUndo(
        [](KRVShape& shape) { static_cast<KRVGroup&>(shape).refreshAfterMembersChanged(); });
}

void KRVGroup::refreshAfterMembersChanged()
{
    registerRefresh();
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

void KRVGroup::replaceChildAtIndex(std::size_t index, const std::shared_ptr<KRVShape>& shape)
{
    if (index >= m_children.size() || !shape)
        return;
    registerUndo([index, current = m_children[index]](KRVShape& group) {
        static_cast<KRVGroup&>(group).replaceChildAtIndex(index, current);
    });
    adopt(shape);
    m_children[index] = shape;
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

void KRVGroup::resizeByMouseDragged(const pf::Event& event, unsigned long nob, KRVDrawingView& view)
{
    resizeByMouseDraggedInRect(realBounds(), event, nob, view);
}

void KRVGroup::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShape::encodeWithCoder(coder);
    coder.encodeObject(m_children, groupChildrenCodingKey);
    if (!m_groupName.isNull())
        coder.encodeObject(m_groupName, groupNameCodingKey);
    coder.encodeBool(m_isClip, groupIsClipCodingKey);
    coder.encodeInteger(long(m_drawMode), groupDrawModeCodingKey);
    coder.encodeInteger(long(m_blendMode), groupBlendModeCodingKey);
}

// The members must form a tree below the group. A group that holds itself, directly or
// through its members, would never end drawing or measuring; a shape listed twice, or already
// a member of another group read before, would let a small file nest groups into a lattice
// that takes exponential time to walk. All three are refused. Deep nesting is bounded by the
// unarchiver.
//
// Files written before the name, the clip switch and the modes were kept lack their keys and
// read as a plain group: no name, no clip, draw mode and blend mode 0. A mode outside the known
// ones is kept as it is: the drawing draws nothing for it, as it does for one set by a script.
// The flag word comes back as saved: reading once cleared the shadow and fill switches a new
// group has.
void KRVGroup::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShape::initWithCoder(coder);
    m_groupName = KRVDecodeString(coder, groupNameCodingKey, QStringLiteral("the name of a group"))
                      .value_or(QString());
    m_isClip = coder.decodeBool(groupIsClipCodingKey);
    m_drawMode = static_cast<unsigned long>(coder.decodeInteger(groupDrawModeCodingKey));
    m_blendMode = static_cast<unsigned long>(coder.decodeInteger(groupBlendModeCodingKey));
    m_maskedImage.reset();
    m_children.clear();

    Children children = coder.decodeArrayOfObjectsOfClass<KRVShape>(groupChildrenCodingKey);
    std::unordered_set<const KRVShape*> listed;
    for (const std::shared_ptr<KRVShape>& child : children) {
        if (isOrContains(*child)) {
            coder.failWithError(QStringLiteral("a group holds itself among its members"));
            return;
        }
        const auto owner = std::dynamic_pointer_cast<KRVGroup>(child->parents());
        if (!listed.insert(child.get()).second ||
            (owner && owner.get() != this &&
             std::find(owner->m_children.cbegin(), owner->m_children.cend(), child) !=
                 owner->m_children.cend())) {
            coder.failWithError(
                QStringLiteral("a shape is listed more than once among the members of groups"));
            return;
        }
    }
    m_children = std::move(children);
    for (const std::shared_ptr<KRVShape>& child : m_children)
        child->setParents(sharedShape());
    clearCacheValue();
    makeRealBounds();
}
