#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

class KRVGroup;

// Ungroups the selected groups (exactly of the group class) one level: free copies of their
// children go back to the layers they came from and become the selection; other selected
// shapes are left alone. With no group selected the selection is emptied, silently. Beeps
// while nothing is selected.
class KRVCreateDisGroupCommand : public KRVCommand {
public:
    KRVCreateDisGroupCommand();

    // Appends a free copy of each child of the group, on the document's layer of the child's
    // remembered layer name, or the current layer when no layer has that name; stops at the
    // first child that gives no copy.
    void disGroup(const KRVGroup& group, std::vector<std::shared_ptr<KRVShape>>& list,
                  KRVDrawingView* view);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
