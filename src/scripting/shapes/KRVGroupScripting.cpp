#include "shapes/KRVGroup.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVText.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptDescriptor.h"
#include "scripting/shapes/KRVScriptClassNames.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using MemberKind = bool (*)(const KRVShape&);

template <class T> bool isMemberOfKind(const KRVShape& shape)
{
    return dynamic_cast<const T*>(&shape) != nullptr;
}

// Of the kind, and the test answers as wanted: circles and ellipses, lines and polygons.
template <class T, bool (T::*test)() const, bool wanted>
bool isMemberOfKindWhere(const KRVShape& shape)
{
    const auto* member = dynamic_cast<const T*>(&shape);
    return member && (member->*test)() == wanted;
}

// Element keys and the members they list: by kind, so that a subclass counts for its base.
const std::array<std::pair<const char16_t*, MemberKind>, 20> memberKindsOfKeys{{
    {u"rects", &isMemberOfKind<KRVRectangle>},
    {u"circles", &isMemberOfKindWhere<KRVCircle, &KRVCircle::isEllipse, false>},
    {u"ellipses", &isMemberOfKindWhere<KRVCircle, &KRVCircle::isEllipse, true>},
    {u"arcs", &isMemberOfKind<KRVArc>},
    {u"ellipseArcs", &isMemberOfKind<KRVEllipseArc>},
    {u"lines", &isMemberOfKindWhere<KRVPolygon, &KRVPolygon::isLine, true>},
    {u"polygons", &isMemberOfKindWhere<KRVPolygon, &KRVPolygon::isLine, false>},
    {u"splines", &isMemberOfKind<KRVSpline>},
    {u"strings", &isMemberOfKind<KRVLetter>},
    {u"labels", &isMemberOfKind<KRVLeaderNote>},
    {u"balloons", &isMemberOfKind<KRVBalloon>},
    {u"groups", &isMemberOfKind<KRVGroup>},
    {u"markers", &isMemberOfKind<KRVMarker>},
    {u"straightDims", &isMemberOfKind<KRVStraightDimension>},
    {u"diameterDims", &isMemberOfKind<KRVDiameterDimension>},
    {u"radiusDims", &isMemberOfKind<KRVRadiusDimension>},
    {u"angleDims", &isMemberOfKind<KRVAngleDimension>},
    {u"textAreas", &isMemberOfKind<KRVText>},
    {u"images", &isMemberOfKind<KRVImage>},
    {u"blocks", &isMemberOfKind<KRVPart>},
}};

// The kind an element key lists; none for "shapes" and any other key.
MemberKind memberKindOfKey(const QString& key)
{
    for (const auto& [name, kind] : memberKindsOfKeys)
        if (key == QStringView(name))
            return kind;
    return nullptr;
}

// Registration back on while a make applies its first values (which register nothing): a
// group made with its members takes them out of the section, and undoing the make must put
// them back. Off again as it was when the scope ends.
class UndoRegistrationResume {
public:
    UndoRegistrationResume(pf::UndoManager* undo, bool resume) : m_undo(undo)
    {
        while (resume && m_undo && !m_undo->isUndoRegistrationEnabled()) {
            m_undo->enableUndoRegistration();
            ++m_resumed;
        }
    }
    ~UndoRegistrationResume()
    {
        for (; m_resumed > 0; --m_resumed)
            m_undo->disableUndoRegistration();
    }
    UndoRegistrationResume(const UndoRegistrationResume&) = delete;
    UndoRegistrationResume& operator=(const UndoRegistrationResume&) = delete;

private:
    pf::UndoManager* m_undo;
    int m_resumed = 0;
};

} // namespace

QVariantList KRVGroup::childrenWithElementKey(const QString& key) const
{
    const MemberKind kind = memberKindOfKey(key);
    QVariantList list;
    for (const std::shared_ptr<KRVShape>& child : m_children)
        if (!kind || kind(*child))
            list << pf::objectVariant(child);
    return list;
}

void KRVGroup::setScriptingChildren(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList) {
        KRVSetScriptPropertiesInsufficient(QStringLiteral("the members are a list of shapes"));
        return;
    }
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    KRVShapeManager* store = section ? section->shapeManager().get() : nullptr;
    // The members the group has now would have no sheet to go back to.
    if (!store) {
        KRVSetScriptPropertiesInsufficient(QStringLiteral("the group is on no sheet"));
        return;
    }
    Children children;
    for (const QVariant& item : value.toList()) {
        std::shared_ptr<KRVShape> shape = pf::objectFromVariant<KRVShape>(item);
        if (!shape) {
            KRVSetScriptPropertiesInsufficient(QStringLiteral("a member must be a shape"));
            return;
        }
        if (isOrContains(*shape)) {
            KRVSetScriptPropertiesInsufficient(QStringLiteral("a group cannot hold itself"));
            return;
        }
        const auto layer = shape->layerItem();
        if (shape->isChild() || shape->sectionItem() != section ||
            store->indexOfShape(shape.get(), layer.get()) == KRVNotFound) {
            KRVSetScriptPropertiesInsufficient(
                QStringLiteral("a member must be a shape of the group's own sheet"));
            return;
        }
        if (std::find(children.begin(), children.end(), shape) != children.end()) {
            KRVSetScriptPropertiesInsufficient(QStringLiteral("a shape is listed twice"));
            return;
        }
        children.push_back(std::move(shape));
    }

    const Children old = m_children;
    // The members go back to the layers they keep the names of.
    QStringList oldLayerNames;
    for (const std::shared_ptr<KRVShape>& child : old)
        oldLayerNames << child->layerName();
    const UndoRegistrationResume resume(undoManager(), isCreating());
    const pf::UndoGroup step(undoManager());
    for (const std::shared_ptr<KRVShape>& child : children) {
        child->removeFromSelectedShapesScriptCommand();
        store->removeShape(child);
    }
    replaceChildren(children);
    const auto general = section ? section->generalManager() : nullptr;
    const auto layers = general ? general->layerManager() : nullptr;
    for (std::size_t i = 0; i < old.size(); ++i) {
        const std::shared_ptr<KRVShape>& child = old[i];
        child->setSectionItem(section);
        if (layers) {
            auto layer = layers->layerItemFromName(oldLayerNames[qsizetype(i)]);
            child->setLayerItem(layer ? layer : layers->currentLayerItem());
        }
        store->addShape(child);
    }
}

void KRVGroup::replaceChildren(Children children)
{
    // A member that leaves forgets its own layer; coming back it would take the group's.
    QStringList ownLayers;
    for (const std::shared_ptr<KRVShape>& child : m_children)
        ownLayers << child->ownLayerName();
    registerUndo([old = m_children, ownLayers](KRVShape& shape) {
        static_cast<KRVGroup&>(shape).replaceChildren(old);
        for (std::size_t i = 0; i < old.size(); ++i)
            old[i]->setLayerName(ownLayers[qsizetype(i)]);
    });
    for (const std::shared_ptr<KRVShape>& child : m_children) {
        if (std::find(children.begin(), children.end(), child) == children.end()) {
            child->setIsChild(false);
            child->setParents(nullptr);
        }
    }
    // Taken out of a section, a shape was hidden for the undo stack that keeps it.
    for (const std::shared_ptr<KRVShape>& child : children)
        child->setVisible(true);
    setChildren(std::move(children));
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

QVariant KRVGroup::scriptingDrawMode() const
{
    return QVariant::fromValue(
        KRVScriptEnumerated{KRVScriptCodeFromGroupDrawMode(long(drawMode()))});
}

void KRVGroup::setScriptingDrawMode(const QVariant& code)
{
    const auto value = KRVEnumeratedCodeFromValue(code);
    setDrawMode(static_cast<unsigned long>(value ? KRVGroupDrawModeFromScriptCode(*value) : 0));
    // The clip mode takes its bounds from the last member.
    refreshBoundsUnlessCreating();
}

QVariant KRVGroup::scriptingBlendMode() const
{
    return QVariant::fromValue(KRVScriptEnumerated{KRVScriptCodeFromBlendMode(long(blendMode()))});
}

void KRVGroup::setScriptingBlendMode(const QVariant& code)
{
    const auto value = KRVEnumeratedCodeFromValue(code);
    setBlendMode(static_cast<unsigned long>(value ? KRVBlendModeFromScriptCode(*value) : 0));
    refreshUnlessCreating();
}

void KRVGroup::setScriptingBlendCode(long code)
{
    // The drawing knows sixteen blend modes; any other would blend by no rule at all.
    if (code < 1 || code > 16) {
        KRVSetScriptOutOfRange(QStringLiteral("code is out of range"),
                               QStringLiteral("scriptingBlendCode"),
                               QStringLiteral("the codes 1 to 16"), double(code));
        return;
    }
    setBlendMode(static_cast<unsigned long>(code - 1));
    refreshUnlessCreating();
}

void KRVGroup::refreshScriptingCommand()
{
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

void KRVGroup::makeShapeWithTextInGroupScriptCommand(KRVScriptCommand& command)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section) {
        KRVSetScriptPropertiesInsufficient(QStringLiteral("the group is on no sheet"));
        return;
    }
    const auto made = section->shapesFromTextScriptCommand(command);
    if (!made)
        return;
    for (const std::shared_ptr<KRVShape>& shape : *made)
        addChild(shape);
    makeRealBounds();
    didChangeBounds();
}

QVariant KRVGroup::valueAtIndex(long index, const QString& key) const
{
    const QVariantList list = valueForKey(key).toList();
    if (index < 0 || index >= list.size())
        return QVariant();
    return list.at(index);
}

QVariant KRVGroup::valueWithUniqueID(const QString& uniqueID, const QString&) const
{
    for (const std::shared_ptr<KRVShape>& child : m_children)
        if (child->uniqueID() == uniqueID)
            return pf::objectVariant(child);
    return QVariant();
}

std::shared_ptr<pf::KeyValueCoding>
KRVGroup::newScriptingObjectOfClass(const QString& className, const QString& key, const QVariant&,
                                    const QVariantMap& properties)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVShape> shape =
        newScriptingShape(className, section ? section->generalManager().get() : nullptr);
    if (!shape)
        return nullptr;
    // A member reaches its section and the document's managers through its group.
    shape->setSectionItem(nullptr);
    addChild(shape);
    shape->applyScriptingMakeProperties(properties, key);
    if (KRVShape::isRefusedScriptMake()) {
        // A refused make leaves the group as it was: no half-made member.
        removeChildAtIndex(long(children().size()) - 1);
        return nullptr;
    }
    makeRealBounds();
    didChangeBounds();
    return shape;
}

bool KRVGroup::answersInvalidIndex(const QString& key) const
{
    return KRVShapeElementKeys().contains(key);
}

pf::PropertyTableOf<KRVGroup>&
KRVGroup::withScriptingProperties(pf::PropertyTableOf<KRVGroup>&& table)
{
    table.property("scriptingChildren", &KRVGroup::childrenValue, &KRVGroup::setScriptingChildren)
        .property("scriptingDrawMode", &KRVGroup::scriptingDrawMode,
                  &KRVGroup::setScriptingDrawMode)
        .property("scriptingBlendMode", &KRVGroup::scriptingBlendMode,
                  &KRVGroup::setScriptingBlendMode)
        .property("scriptingBlendCode", &KRVGroup::scriptingBlendCode,
                  &KRVGroup::setScriptingBlendCode)
        .property("scriptingGroupName", &KRVGroup::groupName, &KRVGroup::setGroupName);
    for (const QString& key : KRVShapeElementKeys())
        table.readOnly(key,
                       [key](const KRVGroup& group) { return group.childrenWithElementKey(key); });
    return table;
}
