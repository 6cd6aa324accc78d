#include "commands/modify/KRVDeleteCommand.h"

#include "app/KRVDocument.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "view/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

bool KRVDeleteCommand::removeSelectedShapesAtView(KRVDrawingView& view, pf::UndoManager* undo,
                                                  const QString& actionName)
{
    KRVSelectManager* selection = view.selectManager();
    if (!selection || !selection->isSelectedShapes())
        return false;
    // A copy: the removals change what the selection holds.
    const KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    if (undo)
        undo->beginUndoGrouping();
    removeShapes(shapes);
    if (undo) {
        undo->setActionName(actionName);
        undo->endUndoGrouping();
    }
    selection->clearSelectedShapes();
    return true;
}

void KRVDeleteCommand::actionInternalCommandMethodWithEvent(const pf::Event*, KRVDrawingView* view)
{
    const std::shared_ptr<KRVDocument> owner = document();
    if (!view || !owner)
        return;
    removeSelectedShapesAtView(
        *view, owner->undoManager(),
        pf::StringTable::localizedString(QStringLiteral("Delete"), QStringLiteral("UndoStrings")));
}
