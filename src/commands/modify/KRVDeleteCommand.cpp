#include "commands/modify/KRVDeleteCommand.h"

#include "app/KRVDocument.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

bool KRVDeleteCommand::removeSelectedShapesAtView(KRVDrawingView& view, pf::UndoManager* undo,
                                                  const QString& actionName)
{
    KRVSelectManager* selection = view.selectManager();
    if (!selection || !selection->isSelectedShapes())
        return false;
    // Copied: the selection is emptied once they are out.
    const KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    {
        const pf::UndoGroup step(undo, actionName);
        removeShapes(shapes);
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
