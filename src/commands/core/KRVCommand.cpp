#include "commands/core/KRVCommand.h"

#include "app/KRVDocument.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"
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

std::shared_ptr<KRVPolygon> KRVCommand::createNewShapeByMoveElementFromShape(const KRVShape& shape)
{
    auto polygon = std::make_shared<KRVPolygon>();
    {
        const std::shared_ptr<KRVDocument> owner = document();
        const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
        const std::shared_ptr<KRVVertexes>& outline = polygon->outLine();
        for (const KRVPoint& point : shape.p())
            outline->appendPoint(point);
        outline->setIsPathClosed(true);
    }
    applyPropertiesToShapes({polygon}, shape);
    return polygon;
}
