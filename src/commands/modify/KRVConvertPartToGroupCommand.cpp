#include "commands/modify/KRVConvertPartToGroupCommand.h"

#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"

std::shared_ptr<KRVGroup>
KRVConvertPartToGroupCommand::convertPart(KRVPart& part,
                                          const std::shared_ptr<KRVDocument>& document)
{
    const pf::UndoRegistrationPause pause(document ? document->undoManager() : part.undoManager());
    auto group = std::make_shared<KRVGroup>();
    group->setSectionItem(part.sectionItem());
    group->setLayerItem(part.layerItem());
    group->setGroupName(QStringLiteral("group"));
    const std::shared_ptr<KRVPartItem>& item = part.partItem();
    if (!item)
        return group;
    const pf::AffineTransform placement = part.regularTransform();
    for (const std::shared_ptr<KRVShape>& shape : item->shapes()) {
        if (!shape)
            continue;
        std::shared_ptr<KRVShape> placed = shape->copy();
        placed->transformate(placement, KRVTransformModeGeneral);
        group->addChild(placed);
    }
    group->makeRealBounds();
    return group;
}
