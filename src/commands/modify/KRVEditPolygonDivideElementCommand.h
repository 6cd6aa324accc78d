#pragma once

#include "commands/core/KRVCommand.h"

// Cuts the polygon edited in the view at the selected points of its outline into open
// polylines, which take its place as the selection; the editing ends. A polygon with holes,
// no selected point or only an end of an open line selected: nothing happens.
class KRVEditPolygonDivideElementCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVEditPolygonDivideElementCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
