/*
 * Replaces each selected part by a group built from its definition. The selection helper hands
 * each selected shape to a callback, which passes parts on to placedGroup and refuses the rest.
 * placedGroup copies the definition's shapes, applies the part's transform to the copies and makes
 * them the group's children; its frontLast argument is the sole difference between the tool's
 * result and that of convertPart.
 */
#include "commands/modify/KRVConvertPartToGroupCommand.h"

#include "app/KRVDocument.h"
#include "commands/modify/KRVSelectionConversion.h"
#include "platform/UndoManager.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"

#include <algorithm>

std::shared_ptr<KRVGroup>
KRVConvertPartToGroupCommand::convertPart(KRVPart& part,
                                          const std::shared_ptr<KRVDocument>& document)
{
    return placedGroup(part, document, false);
}

void KRVConvertPartToGroupCommand::convertGroupFromPart(
    KRVPart& part, std::vector<std::shared_ptr<KRVShape>>& list) const
{
    list.push_back(placedGroup(part, document(), true));
}

std::shared_ptr<KRVGroup> KRVConvertPartToGroupCommand::placedGroup(
    KRVPart& part, const std::shared_ptr<KRVDocument>& document, bool frontLast)
{
    // Without a document the part's own undo manager is paused instead. The pause lasts until the
    // function returns, so it covers the copying, the placing and the filling of the group.
    const pf::UndoRegistrationPause pause(document ? document->undoManager() : part.undoManager());
    auto group = std::make_shared<KRVGroup>();
    group->setSectionItem(part.sectionItem());
    group->setLayerItem(part.layerItem());
    group->setGroupName(QStringLiteral("group"));
    const std::shared_ptr<KRVPartItem>& item = part.partItem();
    if (!item)
        return group;
    const pf::AffineTransform placement = part.regularTransform();
    // For a definition listing A, B, C, the children are A, B, C without frontLast and C, B, A
    // with it, which leaves A drawn last and on top.
    KRVGroup::Children copies;
    for (const std::shared_ptr<KRVShape>& shape : item->shapes()) {
        if (!shape)
            continue;
        // The transform goes to the copy alone, since the definition's own shape must keep its
        // coordinates.
        std::shared_ptr<KRVShape> placed = shape->copy();
        placed->transformate(placement, KRVTransformModeGeneral);
        copies.push_back(std::move(placed));
    }
    // The definition draws its list from the last shape to the first; a group draws first to
    // last.
    if (frontLast)
        std::reverse(copies.begin(), copies.end());
    group->setChildren(std::move(copies));
    group->makeRealBounds();
    return group;
}

void KRVConvertPartToGroupCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                        KRVDrawingView* view)
{
    KRVReplaceSelectedShapesByConversion(*this, view,
                                         [this](const std::shared_ptr<KRVShape>& shape,
                                                std::vector<std::shared_ptr<KRVShape>>& made) {
                                             auto part = std::dynamic_pointer_cast<KRVPart>(shape);
                                             // False is returned before anything is added to the
                                             // made list.
                                             if (!part)
                                                 return false;
                                             convertGroupFromPart(*part, made);
                                             return true;
                                         });
}
