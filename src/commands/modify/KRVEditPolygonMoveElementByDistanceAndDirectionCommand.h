#pragma once

#include "commands/core/KRVCommand.h"

// Moves the selected points of the polygon or spline edited in the view along the element of
// a polygon, rectangle, dimension or spline clicked next, by the distance of the direction
// palette: toward the element's end for its end button, the other way for its start button.
// A click on anything else beeps.
class KRVEditPolygonMoveElementByDistanceAndDirectionCommand : public KRVCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVEditPolygonMoveElementByDistanceAndDirectionCommand");
    }

    KRVEditPolygonMoveElementByDistanceAndDirectionCommand();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // The left click that picks the element; none when the event stream ended.
    std::optional<pf::Event> waitForClick(KRVDrawingView& view);
};
