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
    registerGeometryRestore();
    {
        const MemberChangesHeld held(*this);
        const pf::UndoRegistrationPause pause(undoManager());
        for (const std::shared_ptr<KRVShape>& child : m_children)
            child->moveBySize(delta);
    }
    refreshFromMembers();
}

// The undo is registered only when something moved (as every shape does it): registered for
// a group that stayed, its undo would move whatever lies in the shifted rect by then. So a
// rect that meets the group's bounds but holds no element of a member answers
// KRVMoveElementNone, as a rect that misses the group does. The members move with
// registration off; the group's restore of their geometry is the one record of the move.
long KRVGroup::moveElementBySize(KRVSize delta, KRVRect rect)
{
    if (KRVContainsRect(rect, realBounds())) {
        moveBySize(delta);
        return KRVMoveElementWhole;
    }
    if (!KRVRectsOverlapOrTouch(rect, realBounds()))
        return KRVMoveElementNone;

    // A member that answers KRVMoveElementReplace is replaced in place by the shape the base
    // command builds from its moved points; the member itself gets its points back, so that
    // the undo can put it back as it was.
    GeometryRestore before = geometryRestore();
    std::vector<std::pair<std::size_t, std::shared_ptr<KRVShape>>> replaced;
    bool moved = false;
    {
        const MemberChangesHeld held(*this);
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
    // The members' geometry before the move is put back after the members that were replaced:
    // the originals kept theirs, and the others go back to what they were exactly.
    registerUndo(std::move(before));
    for (const auto& entry : replaced)
        registerUndo([index = entry.first, original = entry.second](KRVShape& shape) {
            static_cast<KRVGroup&>(shape).replaceChildAtIndex(index, original);
        });
    refreshFromMembers();
    return KRVMoveElementPart;
}

// Registered in every condition, also for a transform without an inverse (a scale by 0).
void KRVGroup::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    registerGeometryRestore();
    {
        const MemberChangesHeld held(*this);
        const pf::UndoRegistrationPause pause(undoManager());
        for (const std::shared_ptr<KRVShape>& child : m_children)
            child->transformate(transform, mode);
    }
    refreshFromMembers();
}

KRVShape::GeometryRestore KRVGroup::geometryRestore() const
{
    MemberGeometries members;
    members.reserve(m_children.size());
    for (const std::shared_ptr<KRVShape>& child : m_children)
        members.emplace_back(child, child->geometryRestore());
    return [members = std::move(members)](KRVShape& shape) {
        static_cast<KRVGroup&>(shape).restoreMembers(members);
    };
}

void KRVGroup::restoreMembers(const MemberGeometries& members)
{
    registerGeometryRestore();
    {
        const MemberChangesHeld held(*this);
        const pf::UndoRegistrationPause pause(undoManager());
        for (const auto& [member, restore] : members)
            restore(*member);
    }
    refreshFromMembers();
}

void KRVGroup::refreshFromMembers()
{
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

// Only the group's caches and bounds: the member made its own bounds before it told.
void KRVGroup::memberDidChange(bool boundsChanged)
{
    if (m_heldChanges > 0)
        return;
    clearCacheValue();
    if (!boundsChanged) {
        didChange();
        return;
    }
    setRealBounds(boundsOfMembers());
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
    // The name, the modes and the clip switch came later than the members: a group written
    // without them reads as a plain one.
    KRVDecodeNeededKeys(coder, *this, {groupChildrenCodingKey});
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
