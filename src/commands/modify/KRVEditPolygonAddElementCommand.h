#pragma once

#include "commands/core/KRVCommand.h"

#include <QVariantMap>

// Adds points to the polygon edited in the view, one per click on a segment of its outline or
// of a hole, until a click misses it. Any other edited shape ends the tool silently.
class KRVEditPolygonAddElementCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVEditPolygonAddElementCommand"); }

    // Inserts, undoably, the point of the recorded segment nearest to the click between the
    // segment's two ends; false (nothing changed) when the segment has no length or the
    // nearest point is one of its ends.
    bool addPointUnderPoint(const QVariantMap& record, KRVDrawingView* view, KRVPoint point);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
