#pragma once

#include "commands/core/KRVCommand.h"

// Moves the selected points of the polygon or spline edited in the view by the x and y
// distances the element move palette asks; its cancel moves nothing.
class KRVEditPolygonMoveElementByNumberCommand : public KRVCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVEditPolygonMoveElementByNumberCommand");
    }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
