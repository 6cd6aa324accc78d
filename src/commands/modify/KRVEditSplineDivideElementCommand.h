#pragma once

#include "commands/core/KRVCommand.h"

// Cuts the spline edited in the view at the selected anchors of its curve into open splines,
// which take its place as the selection; the editing ends. The curve counts as closed only
// when a curve segment joins its last anchor to the first. A spline with holes, no selected
// anchor or only an end of an open curve selected: nothing happens.
class KRVEditSplineDivideElementCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVEditSplineDivideElementCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
