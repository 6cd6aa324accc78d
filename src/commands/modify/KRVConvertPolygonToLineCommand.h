#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

// Breaks the selected polygons (outline, then each hole) and plain rectangles into two-point
// lines, one per segment, in one undo step. Other shapes stay.
class KRVConvertPolygonToLineCommand : public KRVCommand {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;

    // The lines of the polygon: each segment of the outline in order (the closing one when it
    // is closed), then each hole's likewise; with its section and attributes.
    void convertLineFromShape(const KRVPolygon& polygon, ShapeArray& lines);
    // The four sides between the rectangle's corner points, corner radii ignored.
    void convertLineFromRectangle(const KRVRectangle& rectangle, ShapeArray& lines);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    void appendLines(const std::vector<KRVPoint>& points, bool closed, const KRVShape& source,
                     ShapeArray& lines);
};
