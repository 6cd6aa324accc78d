#include "shapes/KRVGroup.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVKeyedValues.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

const QString groupChildrenCodingKey = QStringLiteral("group_children");
const QString groupNameCodingKey = QStringLiteral("group_name");
const QString groupIsClipCodingKey = QStringLiteral("group_isClip");
const QString groupDrawModeCodingKey = QStringLiteral("group_drawMode");
const QString groupBlendModeCodingKey = QStringLiteral("group_blendMode");

} // namespace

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
