#pragma once

#include "commands/core/KRVCommand.h"

#include <cmath>
#include <memory>
#include <vector>

class KRVArc;
class KRVCircle;
class KRVEllipseArc;
class KRVLetter;
class KRVRectangle;
class KRVSpline;

// Replaces the selected shapes by polygons, curves flattened into straight segments: plain
// rectangles, arcs, circles and ellipses, ellipse arcs, splines and letters (their glyph
// outlines, counters as holes). Other shapes, subclasses of the rectangle included, stay. The
// flatness is asked only when a selected shape is curved; it is a length on paper, so a
// section at scale 100 flattens with a hundred times the figure.
class KRVConvertShapeToPolygonCommand : public KRVCommand {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;

    // In hundredths of a millimetre, as the dialog speaks.
    long flatness() const { return long(std::lround(m_flatness * 100)); }
    void setFlatness(long hundredths) { m_flatness = double(hundredths) / 100.0; }
    // The flatness on paper, in millimetres; -1 until a dialog or setFlatness gives one.
    double flatnessOnPaper() const { return m_flatness; }

    // Appends the polygons of the shape; whether its class has a converter.
    bool convertShape(KRVShape& shape, ShapeArray& polygons) const;
    bool convertRectangle(KRVRectangle& rectangle, ShapeArray& polygons) const;
    bool convertArc(KRVArc& arc, ShapeArray& polygons) const;
    bool convertCircle(KRVCircle& circle, ShapeArray& polygons) const;
    bool convertEllipseArc(KRVEllipseArc& arc, ShapeArray& polygons) const;
    bool convertSpline(KRVSpline& spline, ShapeArray& polygons) const;
    bool convertLetter(KRVLetter& letter, ShapeArray& polygons) const;

    // Whether any of the shapes needs a flatness to convert.
    static bool hasCurveShapes(const ShapeArray& shapes);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // Runs the dialog; whether it ended with OK.
    bool showRequestFlatnessPalette();
    // The flatness in the section coordinates of the shape.
    double flatnessFor(const KRVShape& shape) const;

    double m_flatness = -1.0;
};
