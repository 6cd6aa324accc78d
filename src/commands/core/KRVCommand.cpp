#include "commands/core/KRVCommand.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVCommandManager.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawingView.h"

#include <QScopeGuard>

KRVCommand::KRVCommand() = default;

KRVCommand::~KRVCommand() = default;

bool KRVCommand::acceptCurrentCommandAtView(KRVDrawingView*)
{
    return true;
}

void KRVCommand::willBecomeCurrentCommandAtView(KRVDrawingView*) {}

void KRVCommand::willLeaveCurrentCommandAtView(KRVDrawingView*) {}

void KRVCommand::actionInternalCommandMethodWithEvent(QInputEvent*, KRVDrawingView*) {}

void KRVCommand::actionCommandWithEvent(QInputEvent* event, KRVDrawingView* view)
{
    KRVCommandManager& manager = KRVAppDelegate::sharedAppDelegate().commandManager();
    if (view) {
        const auto section = view->sectionItem();
        setDocument(section ? section->document() : nullptr);
    }
    m_actionDoing = true;
    manager.setActionCommand(this);
    // Runs nest (a pan inside a running tool): the inner run leaves no running command behind.
    const auto done = qScopeGuard([&] {
        manager.setActionCommand(nullptr);
        m_actionDoing = false;
        if (view)
            setDocument(nullptr);
    });
    actionInternalCommandMethodWithEvent(event, view);
}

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
