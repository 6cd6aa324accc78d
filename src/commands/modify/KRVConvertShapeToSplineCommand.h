#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

class KRVArc;
class KRVCircle;
class KRVEllipseArc;
class KRVLetter;
class KRVPolygon;
class KRVRectangle;

// Replaces the selected shapes by splines whose curves stay exact: plain rectangles, arcs,
// circles and ellipses, ellipse arcs, polygons (straight segments as corner anchors, holes
// kept) and letters (their glyph outlines, counters as holes). Other shapes stay.
class KRVConvertShapeToSplineCommand : public KRVCommand {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;

    // Appends the splines of the shape; whether its class has a converter.
    bool convertShape(KRVShape& shape, ShapeArray& splines) const;
    bool convertRectangle(KRVRectangle& rectangle, ShapeArray& splines) const;
    bool convertArc(KRVArc& arc, ShapeArray& splines) const;
    bool convertCircle(KRVCircle& circle, ShapeArray& splines) const;
    bool convertEllipseArc(KRVEllipseArc& arc, ShapeArray& splines) const;
    bool convertPolygon(KRVPolygon& polygon, ShapeArray& splines) const;
    bool convertLetter(KRVLetter& letter, ShapeArray& splines) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
