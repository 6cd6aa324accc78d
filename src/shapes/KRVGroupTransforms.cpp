#include "shapes/KRVGroup.h"

#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"

#include <utility>
#include <vector>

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

void KRVGroup::resizeByMouseDragged(const pf::Event& event, unsigned long nob, KRVDrawingView& view)
{
    resizeByMouseDraggedInRect(realBounds(), event, nob, view);
}
