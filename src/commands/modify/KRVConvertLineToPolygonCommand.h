#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

// A click on a straight segment of an open polygon joins it with the open polygons that
// meet it end to end, following the chain from both ends, into one polygon, closed when the
// chain comes back to its start. The joined polygons leave the drawing in the same undo
// step. A click beside every shape, on a curve, on anything but a plain open polygon, or on
// one that meets nothing beeps and changes nothing.
class KRVConvertLineToPolygonCommand : public KRVCommand {
public:
    KRVConvertLineToPolygonCommand();

    // Follows the chain from the shape's last point: the first candidate (open, not yet
    // linked) that starts there, or else ends there, has its points appended after the
    // junction (backwards when it ends there), and the search starts again from the new end.
    // Stops when none meets the end, or when the end comes back to the first point: then the
    // doubled point goes, the outline is closed and `closed` is set. Each candidate linked is
    // appended to `linked`, and linked only once.
    void addPointsToNewShape(KRVPolygon& newShape,
                             const std::vector<std::shared_ptr<KRVPolygon>>& candidates,
                             bool& closed, std::vector<std::shared_ptr<KRVPolygon>>& linked);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
