#include "commands/core/KRVCommand.h"

#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "shapes/KRVShape.h"

KRVCommand::KRVCommand() = default;

KRVCommand::~KRVCommand() = default;

void KRVCommand::applyPropertiesToShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                         const KRVShape& source)
{
    const std::shared_ptr<KRVDocument> owner = document();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        shape->setSectionItem(source.sectionItem());
        shape->applyProperties(KRVShape::keysForAttributeProperties(), source);
        shape->makeRealBounds();
    }
}
