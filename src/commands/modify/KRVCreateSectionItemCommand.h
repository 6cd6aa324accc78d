#pragma once

#include "commands/core/KRVCommand.h"

#include <QString>

class KRVSectionManager;

// Adds a new section at the end of the document's sections, named by newSectionName, and
// shows its tab at the end of the document window's tabs, as one undo step that marks the
// document changed.
class KRVCreateSectionItemCommand : public KRVCommand {
public:
    // "untitled" (localized) when no section has that name, else the first free name of the
    // localized form "untitled-%d" for 1, 2, 3, …
    static QString newSectionName(const KRVSectionManager& sections);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
