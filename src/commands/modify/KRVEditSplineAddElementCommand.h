#pragma once

#include "commands/core/KRVCommand.h"

#include <QVariantMap>

// Adds anchors to the spline edited in the view, one per click on a segment of its outer
// curve or of a hole, without changing the curve's course, until a click misses it. Any
// other edited shape ends the tool silently.
class KRVEditSplineAddElementCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVEditSplineAddElementCommand"); }

    // Splits the recorded segment in the middle of the sampling step under the click and
    // inserts the new anchor, in one undo step with the two shortened neighbouring handles;
    // false (nothing changed) when the segment cannot be split there.
    bool addAnchorUnderPoint(const QVariantMap& record, KRVDrawingView* view, KRVPoint point);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
