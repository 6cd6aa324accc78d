#pragma once

#include "commands/core/KRVCommand.h"

#include <QString>

namespace pf {
class UndoManager;
}

// Takes the selected shapes of the view out of their sections as one undo step that marks the
// document changed, and empties the selection. Nothing happens while nothing is selected.
class KRVDeleteCommand : public KRVCommand {
public:
    // The removal itself, shared with Cut: the view's selected shapes leave their sections in
    // one undo step of the given name, then the selection is emptied. False, and nothing done,
    // while nothing is selected.
    static bool removeSelectedShapesAtView(KRVDrawingView& view, pf::UndoManager* undo,
                                           const QString& actionName);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
