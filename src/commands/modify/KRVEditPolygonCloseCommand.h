#pragma once

#include "commands/core/KRVCommand.h"

// Closes the outline and every hole of the polygon edited in the view; beeps for any other
// edited shape. The editing goes on.
class KRVEditPolygonCloseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVEditPolygonCloseCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
