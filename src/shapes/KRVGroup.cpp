/*
 * Keeps the ordered members of a group shape and derives the group's bounds, outline, area and
 * length from them. The list setters refuse a shape that holds the group, then adopt() links each
 * accepted one to it. Attribute getters and setters pass through routeRead and routeWrite, which
 * choose between the last member and the group's own value by draw mode. When a member reports a
 * change, or one is replaced, the outline and masked picture are dropped before the bounds are set
 * and the change is announced. The group's bounds are built from the members' stored bounds, so
 * those must be current first.
 */
#include "shapes/KRVGroup.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVSectionItem.h"

#include <unordered_set>
#include <utility>

KRVGroup::KRVGroup()
{
    setEditable(false);
    setFlag(drawsHatchFlag, false);
    setFlag(canDrawFillFlag, true);
}

KRVGroup::~KRVGroup() = default;

QStringList KRVGroup::classHierarchyForCoder() const
{
    return {className(), QStringLiteral("KRVShape"), QStringLiteral("KRVScriptingObject"),
            QStringLiteral("NSObject")};
}

// Only the new link is made here: a group that held the shape before still lists it, so a caller
// that moves a shape must take it out there itself.
void KRVGroup::adopt(const std::shared_ptr<KRVShape>& child)
{
    child->setIsChild(true);
    child->setParents(sharedShape());
}

// The list is filtered before any shape is adopted, so a refused shape keeps its old flag and
// parent. Former members are dropped from the list without being unlinked, and a shape that occurs
// twice in the list stays in it twice.
void KRVGroup::setChildren(Children children)
{
    std::erase_if(children, [this](const std::shared_ptr<KRVShape>& child) {
        return !child || isOrContains(*child);
    });
    for (const std::shared_ptr<KRVShape>& child : children)
        adopt(child);
    m_children = std::move(children);
}

void KRVGroup::addChild(const std::shared_ptr<KRVShape>& child)
{
    if (!child || isOrContains(*child))
        return;
    adopt(child);
    m_children.push_back(child);
}

void KRVGroup::insertChild(const std::shared_ptr<KRVShape>& child, long index)
{
    // An index equal to the count appends: with three members, 3 puts the shape at the end, while
    // 4 and -1 change nothing.
    if (!child || isOrContains(*child) || index < 0 || std::size_t(index) > m_children.size())
        return;
    adopt(child);
    m_children.insert(m_children.begin() + index, child);
}

void KRVGroup::removeChildAtIndex(long index)
{
    if (index < 0 || std::size_t(index) >= m_children.size())
        return;
    m_children.erase(m_children.begin() + index);
    makeRealBounds();
    didChangeBounds();
}

std::shared_ptr<KRVShape> KRVGroup::lastShape() const
{
    return m_children.empty() ? nullptr : m_children.back();
}

QVariantList KRVGroup::childrenValue() const
{
    QVariantList list;
    for (const std::shared_ptr<KRVShape>& child : m_children)
        list.append(pf::objectVariant(child));
    return list;
}

void KRVGroup::setChildrenValue(const QVariantList& list)
{
    Children children;
    // Values that are no shapes are skipped here; setChildren then drops shapes that are or hold
    // the group, so the result can be shorter than the list.
    for (const QVariant& value : list) {
        if (std::shared_ptr<KRVShape> shape = pf::objectFromVariant<KRVShape>(value))
            children.push_back(std::move(shape));
    }
    setChildren(std::move(children));
}

std::shared_ptr<KRVDocument> KRVGroup::document() const
{
    // Each link of the chain may be absent, for instance in a group that is in no section yet, and
    // the answer is then null.
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    return general ? general->document() : nullptr;
}

// Clip mode takes its bounds from the last member alone: an undone or redone change of mode
// makes them again, as the palette that made the change did.
void KRVGroup::setDrawMode(unsigned long mode)
{
    // The old mode is captured before it is overwritten. Undo runs the same setter, which
    // registers the way back: going from 0 to 1 registers a return to 0, and undoing that
    // registers 1 for redo. Setting the mode it already has registers nothing, but still drops the
    // caches.
    if (mode != m_drawMode)
        registerUndo([old = m_drawMode](KRVShape& shape) {
            static_cast<KRVGroup&>(shape).setDrawMode(old);
        });
    m_drawMode = mode;
    clearCacheValue();
    const pf::UndoManager* manager = undoManager();
    if (manager && (manager->isUndoing() || manager->isRedoing()))
        refreshFromMembers();
}

void KRVGroup::setBlendMode(unsigned long mode)
{
    // Neither the bounds nor the outline depend on the blend mode, so unlike setDrawMode this
    // drops no cache itself.
    if (mode != m_blendMode)
        registerUndo([old = m_blendMode](KRVShape& shape) {
            static_cast<KRVGroup&>(shape).setBlendMode(old);
        });
    m_blendMode = mode;
    refreshIfUndoingOrRedoing();
}

void KRVGroup::setIsClip(bool on)
{
    m_isClip = on;
    setDrawPath(std::nullopt);
}

bool KRVGroup::reflectsChildren()
{
    // The default is read at each write, so a changed preference counts from the next attribute
    // write on.
    return pf::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("reflectChildren"));
}

// In clip mode the last member stands for the group: reads answer its value (none or 0 for an
// empty group) and writes go to it alone. In the other modes the group keeps values of its
// own, which writes may first hand to every member.
template <class Write> bool KRVGroup::routeWrite(const Write& write)
{
    // An empty group answers true as well: the write is then taken by nobody, and the caller must
    // not store it as the group's own value, which clip mode leaves untouched.
    if (m_drawMode == KRVGroupDrawModeClip) {
        if (const std::shared_ptr<KRVShape> last = lastShape())
            write(*last);
        return true;
    }
    if (reflectsChildren()) {
        // The setters called on the members are virtual, so a member that is itself a group routes
        // the write again by its own draw mode.
        for (const std::shared_ptr<KRVShape>& child : m_children)
            write(*child);
    }
    return false;
}

template <class T, class Read> T KRVGroup::routeRead(const Read& read, T own) const
{
    // The caller has already worked out the group's own value by the time this runs; in clip mode
    // it is discarded. If the last member is a group in clip mode too, its getter goes on to its
    // own last member.
    if (m_drawMode != KRVGroupDrawModeClip)
        return own;
    const std::shared_ptr<KRVShape> last = lastShape();
    return last ? read(*last) : T();
}

KRVFill KRVGroup::fillColor() const
{
    // The qualified KRVShape call reads the group's stored value. An unqualified call would come
    // back to this override and recurse without end.
    return routeRead<KRVFill>([](const KRVShape& s) { return s.fillColor(); },
                              KRVShape::fillColor());
}

void KRVGroup::setFillColor(KRVFill fill)
{
    // The lambda hands each member a copy of the fill. It may be moved from only after routeWrite
    // has returned, or the members would receive an emptied value.
    if (!routeWrite([&fill](KRVShape& s) { s.setFillColor(fill); }))
        KRVShape::setFillColor(std::move(fill));
}

std::optional<pf::Color> KRVGroup::strokeColor() const
{
    return routeRead<std::optional<pf::Color>>([](const KRVShape& s) { return s.strokeColor(); },
                                               KRVShape::strokeColor());
}

void KRVGroup::setStrokeColor(std::optional<pf::Color> color)
{
    if (!routeWrite([&color](KRVShape& s) { s.setStrokeColor(color); }))
        KRVShape::setStrokeColor(color);
}

unsigned long KRVGroup::lineCapStyle() const
{
    return routeRead<unsigned long>([](const KRVShape& s) { return s.lineCapStyle(); },
                                    KRVShape::lineCapStyle());
}

void KRVGroup::setLineCapStyle(unsigned long style)
{
    if (!routeWrite([style](KRVShape& s) { s.setLineCapStyle(style); }))
        KRVShape::setLineCapStyle(style);
}

unsigned long KRVGroup::lineJoinStyle() const
{
    return routeRead<unsigned long>([](const KRVShape& s) { return s.lineJoinStyle(); },
                                    KRVShape::lineJoinStyle());
}

void KRVGroup::setLineJoinStyle(unsigned long style)
{
    if (!routeWrite([style](KRVShape& s) { s.setLineJoinStyle(style); }))
        KRVShape::setLineJoinStyle(style);
}

std::shared_ptr<KRVLineWidthItem> KRVGroup::lineWidthItem() const
{
    return routeRead<std::shared_ptr<KRVLineWidthItem>>(
        [](const KRVShape& s) { return s.lineWidthItem(); }, KRVShape::lineWidthItem());
}

void KRVGroup::setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item)
{
    // All members written to are handed the same item pointer; no separate item is made for each
    // here.
    if (!routeWrite([&item](KRVShape& s) { s.setLineWidthItem(item); }))
        KRVShape::setLineWidthItem(std::move(item));
}

std::shared_ptr<KRVDashItem> KRVGroup::dashItem() const
{
    return routeRead<std::shared_ptr<KRVDashItem>>([](const KRVShape& s) { return s.dashItem(); },
                                                   KRVShape::dashItem());
}

void KRVGroup::setDashItem(std::shared_ptr<KRVDashItem> item)
{
    if (!routeWrite([&item](KRVShape& s) { s.setDashItem(item); }))
        KRVShape::setDashItem(std::move(item));
}

std::shared_ptr<KRVHatchItem> KRVGroup::hatchItem() const
{
    return routeRead<std::shared_ptr<KRVHatchItem>>([](const KRVShape& s) { return s.hatchItem(); },
                                                    KRVShape::hatchItem());
}

// A group draws no hatch of its own: a write reaches the members only, and the group's own
// hatch item stays as it was.
void KRVGroup::setHatchItem(std::shared_ptr<KRVHatchItem> item)
{
    // The answer of routeWrite is ignored because there is no own value to store. Outside clip
    // mode with "reflectChildren" off, the call therefore changes nothing.
    routeWrite([&item](KRVShape& s) { s.setHatchItem(item); });
}

void KRVGroup::checkUsedColorAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    // Its own, which its record names in every draw mode (the getters answer the last
    // member's in clip mode).
    general.checkUsedColor(KRVShape::strokeColor(), dictionary);
    const KRVFill fill = KRVShape::fillColor();
    // The fill reports at most one colour: the plain colour, or the first colour of a gradient. A
    // null gradient or one without values reports none, and the count is tested before
    // firstColor() is asked.
    if (const auto* color = std::get_if<pf::Color>(&fill))
        general.checkUsedColor(*color, dictionary);
    else if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
             gradient && *gradient && (*gradient)->countOfValues() > 0)
        general.checkUsedColor((*gradient)->firstColor(), dictionary);
    for (const std::shared_ptr<KRVShape>& child : m_children)
        child->checkUsedColorAtGeneral(general, dictionary);
}

void KRVGroup::setShapeCondition(quint32 condition)
{
    for (const std::shared_ptr<KRVShape>& child : m_children)
        child->setShapeCondition(condition);
    KRVShape::setShapeCondition(condition);
}

void KRVGroup::makeRealBounds()
{
    // Clip mode remakes the last member alone; the other members keep the bounds they had, since
    // they have no part in the group's.
    if (m_drawMode == KRVGroupDrawModeClip) {
        if (const std::shared_ptr<KRVShape> last = lastShape()) {
            last->makeRealBounds();
            setRealBounds(boundsOfMembers());
            last->clearCacheValue();
        } else {
            setRealBounds(KRVRect{});
        }
        return;
    }
    // The members go first because boundsOfMembers() only reads what they have stored. A member
    // group does the same for its own members, so bounds are made from the innermost shapes
    // outwards.
    for (const std::shared_ptr<KRVShape>& child : m_children)
        child->makeRealBounds();
    setRealBounds(boundsOfMembers());
}

KRVRect KRVGroup::boundsOfMembers() const
{
    return boundsOfMembers([](const KRVShape& shape) { return shape.realBounds(); });
}

KRVRect KRVGroup::boundsOfMembers(KRVRect (*boundsOf)(const KRVShape&)) const
{
    // The rule is shared by the stored bounds and the transform bounds; only the function that
    // reads a member's rect differs. No member is changed here.
    if (m_drawMode == KRVGroupDrawModeClip) {
        const std::shared_ptr<KRVShape> last = lastShape();
        return last ? boundsOf(*last) : KRVRect{};
    }
    KRVRect bounds;
    // While the result is still the zero rect, the next member's rect replaces it instead of being
    // united with it. For members with bounds zero, A and B the result goes zero, A, then the
    // union of A and B. A zero rect that comes after A is passed to the union like any other.
    for (const std::shared_ptr<KRVShape>& child : m_children)
        bounds = KRVEqualRects(bounds, KRVRect{}) ? boundsOf(*child)
                                                  : KRVUnionRect(bounds, boundsOf(*child));
    return bounds;
}

KRVRect KRVGroup::transformBounds() const
{
    return boundsOfMembers([](const KRVShape& shape) { return shape.transformBounds(); });
}

std::optional<pf::BezierPath> KRVGroup::bezierPathWithRatio(float ratio)
{
    // The first successful call fixes the path for later ones. A result of none is not cached, so
    // a group without area members walks them again at each call.
    if (drawPath())
        return drawPath();
    pf::BezierPath outline;
    bool any = false;
    for (const std::shared_ptr<KRVShape>& child : m_children) {
        // For a member that is a group, this test already builds and caches its outline at ratio
        // 1, so the call below gets that path whatever ratio it passes.
        if (!child->isArea())
            continue;
        if (const std::optional<pf::BezierPath> path = child->bezierPathWithRatio(ratio)) {
            outline.appendBezierPath(*path);
            any = true;
        }
    }
    // The flag tells "no member is an area" from an area whose path happens to be empty; only the
    // first answers none.
    if (!any)
        return std::nullopt;
    setDrawPath(outline);
    return outline;
}

// Fills the outline cache as a side effect, as the outline itself does.
bool KRVGroup::isArea() const
{
    return const_cast<KRVGroup*>(this)->bezierPathWithRatio(1.0f).has_value();
}

double KRVGroup::areaOfShape() const
{
    // A plain sum in every draw mode: two members of area 10 that overlap give 20, and in clip
    // mode the members that are clipped count in full.
    double area = 0;
    for (const std::shared_ptr<KRVShape>& child : m_children)
        area += child->areaOfShape();
    return area;
}

double KRVGroup::lengthOfShape() const
{
    double length = 0;
    for (const std::shared_ptr<KRVShape>& child : m_children)
        length += child->lengthOfShape();
    return length;
}

void KRVGroup::clearCacheValue()
{
    // Only the group's own caches are dropped here. The members are not visited and keep theirs.
    setDrawPath(std::nullopt);
    setMaskedImageRep(std::nullopt);
    KRVShape::clearCacheValue();
}

std::shared_ptr<KRVShape> KRVGroup::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShape::copy();
    auto* group = dynamic_cast<KRVGroup*>(shape.get());
    if (!group)
        return shape;
    // The copy list names "drawMode" and "blendMode", whose setters register undo. Making a copy
    // must not leave such steps behind, so registration is paused until the function returns.
    const pf::UndoRegistrationPause pause(group->undoManager());
    group->applyProperties(keysForCopyProperties(), *this);
    // The clip switch too, which the list leaves out.
    group->setIsClipValue(m_isClip);
    // The base's copy took the attributes as the getters answer them, the last member's in
    // clip mode: the copy keeps the group's own, as the group does.
    group->KRVShape::setFillColor(KRVShape::fillColor());
    // The qualified setters avoid the routing. The draw mode has been applied by now and the
    // members join only below, so in clip mode the group's own setters would find no last member
    // and drop the values.
    group->KRVShape::setStrokeColor(KRVShape::strokeColor());
    group->KRVShape::setLineWidthItem(KRVShape::lineWidthItem());
    group->KRVShape::setDashItem(KRVShape::dashItem());
    group->KRVShape::setHatchItem(KRVShape::hatchItem());
    // Members are copied in order and in depth, a member group copying its own members the same
    // way. addChild links each copy to the new group, not to this one.
    for (const std::shared_ptr<KRVShape>& child : m_children)
        group->addChild(child->copy());
    // Each member's copy made its own bounds: the copy's are theirs, as the group's are.
    group->setRealBounds(group->boundsOfMembers());
    return shape;
}

std::shared_ptr<KRVShape> KRVGroup::makeShapeOfSameClass() const
{
    return std::make_shared<KRVGroup>();
}

QStringList KRVGroup::keysForStoreProperties()
{
    // The mode keys here are the plain number forms, which store without undo or cache work, while
    // the copy list below uses the undoable ones.
    return {QStringLiteral("children"), QStringLiteral("groupName"),
            QStringLiteral("drawModeValue"), QStringLiteral("blendModeValue")};
}

QStringList KRVGroup::keysForCopyProperties()
{
    return {QStringLiteral("groupName"), QStringLiteral("blendMode"), QStringLiteral("drawMode")};
}

QStringList KRVGroup::keysForEditProperties()
{
    return {QStringLiteral("blendMode"), QStringLiteral("drawMode")};
}

bool KRVGroup::isOrContains(const KRVShape& shape) const
{
    // Walked without recursion: a damaged archive may nest groups deeply.
    std::vector<const KRVShape*> pending{&shape};
    // The visited set keeps a shape reachable by several ways from being searched twice, and ends
    // the walk if the nesting already contains a loop.
    std::unordered_set<const KRVShape*> visited;
    while (!pending.empty()) {
        const KRVShape* current = pending.back();
        pending.pop_back();
        // The search runs down from the candidate, looking for this group. If group H holds G,
        // then adding H to G walks from H to G, finds this and refuses. A shape that is already a
        // direct member is not refused by this test.
        if (current == this)
            return true;
        if (!visited.insert(current).second)
            continue;
        if (const auto* group = dynamic_cast<const KRVGroup*>(current)) {
            for (const std::shared_ptr<KRVShape>& child : group->m_children)
                pending.push_back(child.get());
        }
    }
    return false;
}

const pf::PropertyTable& KRVGroup::staticPropertyTable()
{
    // Built once, on first use, on top of the base class's table. The key lists above name
    // properties by these strings, so a renamed key must be changed in both places.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVGroup>(KRVShape::staticPropertyTable()))
            .property("children", &KRVGroup::childrenValue, &KRVGroup::setChildrenValue)
            .property("groupName", &KRVGroup::groupName, &KRVGroup::setGroupName)
            .property("drawMode", &KRVGroup::drawMode, &KRVGroup::setDrawMode)
            .property("blendMode", &KRVGroup::blendMode, &KRVGroup::setBlendMode)
            .property("isClip", &KRVGroup::isClip, &KRVGroup::setIsClip)
            .property("drawModeValue", &KRVGroup::drawModeValue, &KRVGroup::setDrawModeValue)
            .property("blendModeValue", &KRVGroup::blendModeValue, &KRVGroup::setBlendModeValue)
            .property("isClipValue", &KRVGroup::isClipValue, &KRVGroup::setIsClipValue)
            .readOnly("isArea", &KRVGroup::isArea)
            .readOnly("areaOfShape", &KRVGroup::areaOfShape)
            .readOnly("lengthOfShape", &KRVGroup::lengthOfShape);
    return table;
}

void KRVGroup::checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary)
{
    // A member reaches its layer through the group that holds it, so only an outermost group
    // reports one.
    if (!isChild())
        general.checkUsedLayer(layerItem().get(), dictionary);
    for (const std::shared_ptr<KRVShape>& child : m_children)
        child->checkUsedValuesAtGeneral(general, dictionary);
    KRVGeneralManager::appendUsedItem(dictionary, QStringLiteral("KRVGroupArray"),
                                      pf::objectVariant(sharedShape()));
}

void KRVGroup::setAttributesFromSVGGraphic(SVGParse_graphic& element, KRVGeneralManager& general)
{
    takeSVGAttributes(element, general, true);
}

QVariant KRVGroup::nameOfHatch() const
{
    // Whole names: a name that only contains an earlier one ("AB" before "A") is its own.
    QStringList names;
    QString joined(QLatin1String(""));
    for (const std::shared_ptr<KRVShape>& child : m_children) {
        // The getter is virtual: a member group in clip mode answers its last member's hatch, in
        // other modes its own. Members with hatches "AB", "A", "AB" give "AB, A, ".
        const std::shared_ptr<KRVHatchItem> hatch = child ? child->hatchItem() : nullptr;
        if (!hatch || names.contains(hatch->hatchName()))
            continue;
        names.append(hatch->hatchName());
        joined += hatch->hatchName() + QLatin1String(", ");
    }
    return joined;
}

void KRVGroup::refreshFromMembers()
{
    // The caches go first and the announcement comes last, so that whoever reacts to it finds the
    // new bounds and no old outline or picture.
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

// Only the group's caches and bounds: the member made its own bounds before it told.
void KRVGroup::memberDidChange(bool boundsChanged)
{
    // A count, not a flag, so that holds can nest: after an inner one ends the count goes from 2
    // to 1 and reports are still ignored. Whoever holds them must refresh the group afterwards.
    if (m_heldChanges > 0)
        return;
    clearCacheValue();
    // A change that leaves the bounds alone, such as a new colour, may still alter the masked
    // picture, so the caches are dropped before this test.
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
    // The action keeps the replaced member alive and knows its place by index alone, so it relies
    // on undo restoring the order of the list first. Running it swaps the two back and registers
    // the opposite swap for redo. A bad index or a null shape has already returned, registering
    // nothing.
    registerUndo([index, current = m_children[index]](KRVShape& group) {
        static_cast<KRVGroup&>(group).replaceChildAtIndex(index, current);
    });
    // The new member is linked before the bounds are made, so that it can reach the section
    // through the group. The one it replaces keeps its flag and parent, and is adopted again if
    // undo brings it back.
    adopt(shape);
    m_children[index] = shape;
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}
