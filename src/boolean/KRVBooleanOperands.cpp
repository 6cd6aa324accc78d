/*
 * Turns operands into the closed shapes and outlines that the boolean commands combine, and takes
 * replaced shapes out of the drawing. A group is flattened into its closed members, and both the
 * curved test and the look are answered from that list. Removal marks every replaced shape first,
 * finds the outermost group holding each, and then either thins that group in place or removes it
 * whole.
 */
#include "boolean/KRVBooleanOperands.h"

#include "commands/core/KRVCommand.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"

#include <algorithm>
#include <set>

namespace {

using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;
using Replaced = std::set<const KRVShape*>;

void appendClosedShapes(const std::shared_ptr<KRVShape>& shape, ShapeArray& shapes)
{
    if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get())) {
        for (const std::shared_ptr<KRVShape>& member : group->children())
            if (member)
                appendClosedShapes(member, shapes);
        return;
    }
    if (shape->isArea())
        shapes.push_back(shape);
}

// Whether anything of the shape stays once the replaced shapes go. A group that was empty
// before stays as it was: only a group the replacement empties goes.
bool keepsSomething(const KRVShape& shape, const Replaced& replaced)
{
    // Tested before the members are, so a replaced group counts as gone even when its members are
    // not marked.
    if (replaced.count(&shape))
        return false;
    const auto* group = dynamic_cast<const KRVGroup*>(&shape);
    if (!group || group->children().empty())
        return true;
    // Null members count as nothing kept, so a group holding only nulls goes, unlike one with no
    // entries.
    return std::any_of(group->children().begin(), group->children().end(), [&](const auto& member) {
        return member && keepsSomething(*member, replaced);
    });
}

// Takes the replaced members out of the group and of the groups inside it, each group left
// with what it keeps in its own order.
void takeOutOfGroup(KRVGroup& group, const Replaced& replaced)
{
    KRVGroup::Children kept;
    for (const std::shared_ptr<KRVShape>& member : group.children()) {
        if (!member || !keepsSomething(*member, replaced))
            continue;
        // An inner group is thinned in place and stays the same object in the kept list, so the
        // outer count does not change on its account.
        if (auto* inner = dynamic_cast<KRVGroup*>(member.get()))
            takeOutOfGroup(*inner, replaced);
        kept.push_back(member);
    }
    // Members are only dropped here, so equal counts mean that this group lost none and its list
    // can stay.
    if (kept.size() != group.children().size())
        group.replaceChildren(std::move(kept));
}

// The shape of the sheet that holds the shape: its outermost group, or itself.
std::shared_ptr<KRVShape> sheetShapeHolding(std::shared_ptr<KRVShape> shape)
{
    while (shape->isChild()) {
        std::shared_ptr<KRVShape> group = shape->parents();
        if (!group)
            break;
        shape = std::move(group);
    }
    return shape;
}

} // namespace

std::vector<std::shared_ptr<KRVShape>>
KRVClosedShapesOfOperand(const std::shared_ptr<KRVShape>& shape)
{
    ShapeArray shapes;
    if (!shape)
        return shapes;
    // A single shape is returned even when it encloses no area; the isArea test applies to group
    // members alone.
    if (!dynamic_cast<const KRVGroup*>(shape.get())) {
        shapes.push_back(shape);
        return shapes;
    }
    appendClosedShapes(shape, shapes);
    return shapes;
}

bool KRVIsCurvedOperand(const std::shared_ptr<KRVShape>& shape)
{
    const ShapeArray shapes = KRVClosedShapesOfOperand(shape);
    return std::any_of(shapes.begin(), shapes.end(), [](const auto& s) { return s->isCurved(); });
}

std::shared_ptr<KRVShape> KRVLookOfOperand(const std::shared_ptr<KRVShape>& shape)
{
    // With no closed member the shape itself is the fallback, null included.
    const ShapeArray shapes = KRVClosedShapesOfOperand(shape);
    return shapes.empty() ? shape : shapes.front();
}

std::optional<pf::BezierPath> KRVBezierPathForGB(KRVShape& shape)
{
    if (auto* ellipseArc = dynamic_cast<KRVEllipseArc*>(&shape))
        return ellipseArc->fillPath();
    if (auto* arc = dynamic_cast<KRVArc*>(&shape))
        return arc->fillPath();
    if (auto* circle = dynamic_cast<KRVCircle*>(&shape))
        return circle->bezierPathWithRatio(1.0f);
    if (auto* rectangle = dynamic_cast<KRVRectangle*>(&shape)) {
        if (rectangle->radiusOfX() != 0 || rectangle->radiusOfY() != 0)
            return rectangle->bezierPathWithRatio(1.0f);
    }
    const KRVFourPoints& p = shape.p();
    pf::BezierPath path;
    path.moveToPoint({p[0].x, p[0].y});
    for (int i : {1, 2, 3, 0})
        path.lineToPoint({p[i].x, p[i].y});
    path.closePath();
    return path;
}

void KRVRemoveReplacedShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    // All shapes are marked before any group is changed, so two members of one group go in a
    // single pass and their holder is listed once.
    Replaced replaced;
    ShapeArray holders;
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        replaced.insert(shape.get());
        std::shared_ptr<KRVShape> holder = sheetShapeHolding(shape);
        if (std::find(holders.begin(), holders.end(), holder) == holders.end())
            holders.push_back(std::move(holder));
    }
    for (const std::shared_ptr<KRVShape>& holder : holders) {
        auto* group = dynamic_cast<KRVGroup*>(holder.get());
        // With a and b replaced, a group of a, b and an open line keeps the line; with all three
        // replaced the group itself is removed.
        if (group && keepsSomething(*group, replaced))
            takeOutOfGroup(*group, replaced);
        else
            KRVCommand::removeShapes({holder});
    }
}
