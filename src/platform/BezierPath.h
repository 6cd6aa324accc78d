#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVarLengthArray>

#include <array>
#include <optional>
#include <span>
#include <vector>

class QRawFont;

namespace pf {

class AffineTransform;
class PathChunks;

// An outline of move, line, cubic curve and close elements with the stroke
// attributes that go with it, following the desktop platform's path object:
// coordinates are y up, angles in degrees counter-clockwise, dash lengths and
// phase in the same units as the coordinates. A plain value: copies are
// independent.
//
// Every subpath starts with a move. A line or curve drawn after a close starts
// a new subpath at the closed one's first point (an implicit move is added),
// and the current point after a close is that first point. Lines and curves
// need a current point: without one they are ignored with a warning.
//
// Cap, join, flatness and winding rule follow the class-wide defaults until a
// path sets its own (the application sets the defaults once at start-up); line
// width starts at 1 and miter limit at 10.
class BezierPath {
public:
    enum class ElementType { MoveTo = 0, LineTo = 1, CurveTo = 2, ClosePath = 3 };
    enum class LineCapStyle { Butt = 0, Round = 1, Square = 2 };
    enum class LineJoinStyle { Miter = 0, Round = 1, Bevel = 2 };
    enum class WindingRule { NonZero = 0, EvenOdd = 1 };

    BezierPath() = default;

    static BezierPath bezierPathWithRect(const QRectF& rect);
    static BezierPath bezierPathWithOvalInRect(const QRectF& rect);
    static BezierPath bezierPathWithRoundedRect(const QRectF& rect, double xRadius, double yRadius);
    // The corner radii a rounded rectangle is drawn with: each clamped to half the side it
    // runs along (of the normalised rectangle). None where the corners are drawn square: a
    // radius that is not a positive number, or a rectangle without width or height.
    static std::optional<QSizeF> roundedRectRadii(const QRectF& rect, double xRadius,
                                                  double yRadius);

    // Class-wide defaults, process-wide state for the main thread. The default
    // flatness starts at 0.6; setting a flatness that is not a positive finite
    // number is ignored with a warning.
    static double defaultFlatness();
    static void setDefaultFlatness(double flatness);
    static LineCapStyle defaultLineCapStyle();
    static void setDefaultLineCapStyle(LineCapStyle style);
    static LineJoinStyle defaultLineJoinStyle();
    static void setDefaultLineJoinStyle(LineJoinStyle style);
    static WindingRule defaultWindingRule();
    static void setDefaultWindingRule(WindingRule rule);

    void moveToPoint(QPointF point);
    void lineToPoint(QPointF point);
    // The end point first, then the two control points.
    void curveToPoint(QPointF endPoint, QPointF controlPoint1, QPointF controlPoint2);
    // Closes the current subpath with a straight line back to its first point.
    // Nothing happens on an empty path or right after another close.
    void closePath();
    // Offsets from the current point (all three points of a curve).
    void relativeMoveToPoint(QPointF offset);
    void relativeLineToPoint(QPointF offset);
    void relativeCurveToPoint(QPointF endOffset, QPointF controlOffset1, QPointF controlOffset2);

    // Appends the other path's elements (not its attributes).
    void appendBezierPath(const BezierPath& other);
    // Appends the other path's lines, curves and closes but none of its moves,
    // so that they continue this path's current subpath (needs a current point).
    void appendBezierElementFromPath(const BezierPath& other);
    // A polyline: a line to each point, starting with a move when the path has
    // no current point. A null array or a count below 1 appends nothing.
    void appendBezierPathWithPoints(const QPointF* points, long count);
    // Move to the minimum corner, three lines counter-clockwise, close. The rect
    // is taken as given (a negative size runs the other way).
    void appendBezierPathWithRect(const QRectF& rect);
    // A move to the rightmost point and four quarter curves counter-clockwise,
    // then a close.
    void appendBezierPathWithOvalInRect(const QRectF& rect);
    // Radii are clamped to half the width and height; a radius that is not
    // positive gives the plain rectangle. Starts on the bottom edge next to the
    // minimum corner and runs counter-clockwise; straight sides of zero length
    // (radius at its clamp) are left out. A negative size is normalised first.
    void appendBezierPathWithRoundedRect(const QRectF& rect, double xRadius, double yRadius);
    // An arc from startAngle to endAngle (degrees), counter-clockwise unless
    // clockwise is set; the end angle is moved by whole turns so the sweep runs
    // that way (0 to 90 clockwise sweeps 270 degrees), and a sweep of more than
    // one turn is cut to one turn. Starts with a line to the arc's first point
    // when the path has a current point, with a move otherwise, then one cubic
    // for every 90 degrees from the start and one for the remainder.
    void appendBezierPathWithArcWithCenter(QPointF center, double radius, double startAngle,
                                           double endAngle, bool clockwise = false);
    // The arc of the given radius tangent to the line from the current point to
    // point1 and to the line from point1 to point2, preceded by a line to its
    // first tangent point. Collinear points, a point on top of point1 or a
    // radius that is not positive give a line to point1.
    void appendBezierPathWithArcFromPoint(QPointF point1, QPointF point2, double radius);
    // The outlines of the glyphs of the font (pixel size = path units), the
    // first placed with its origin at the current point, each next one moved on
    // by the previous glyph's advance; ends with a move to the point after the
    // last glyph. Needs a current point.
    void appendBezierPathWithGlyphs(const QList<quint32>& glyphs, const QRawFont& font);

    // Room for this many elements in all, for a builder that knows about how many it adds
    // (a count below 1 does nothing).
    void reserve(long elementCount)
    {
        if (elementCount > 0)
            m_elements.reserve(qsizetype(elementCount));
    }
    bool isEmpty() const { return m_elements.empty(); }
    long elementCount() const { return static_cast<long>(m_elements.size()); }
    // The element's kind; with points, also its points: one for a move or a
    // line, control 1, control 2 and end for a curve, none for a close (points
    // are left as they were). An index out of range answers ClosePath with a
    // warning.
    ElementType elementAtIndex(long index) const;
    ElementType elementAtIndex(long index, std::array<QPointF, 3>& points) const;
    // Replaces the points of the element (as many as it has; a close takes
    // none). Too few points or an index out of range: ignored with a warning.
    void setAssociatedPoints(std::span<const QPointF> points, long index);
    // The end of the last element, or the subpath's first point after a close;
    // none for an empty path.
    std::optional<QPointF> currentPoint() const;
    // The current point, (0, 0) for an empty path: where path data that has not
    // moved yet draws from.
    QPointF lastPoint() const { return currentPoint().value_or(QPointF()); }

    // The tight box of the outline: line ends, curve ends and curve extrema, and
    // the points of moves. The zero rect for an empty path.
    QRectF bounds() const;
    // The box of every point, control points included.
    QRectF controlPointBounds() const;
    // Whether the point is inside the filled outline under the winding rule;
    // every subpath counts as closed.
    bool containsPoint(QPointF point) const;

    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    LineCapStyle lineCapStyle() const;
    void setLineCapStyle(LineCapStyle style) { m_lineCapStyle = style; }
    LineJoinStyle lineJoinStyle() const;
    void setLineJoinStyle(LineJoinStyle style) { m_lineJoinStyle = style; }
    double miterLimit() const { return m_miterLimit; }
    void setMiterLimit(double limit);
    // The path's own flatness is stored and answered, nothing more: QPainter
    // flattens by its own measure, and bezierPathByFlatteningPath() uses the
    // class-wide default, as the platform's flattening does.
    double flatness() const;
    void setFlatness(double flatness);
    WindingRule windingRule() const;
    void setWindingRule(WindingRule rule) { m_windingRule = rule; }
    // Dash lengths (alternately drawn and skipped) and the phase into the
    // pattern, in path units. A null array or a count below 1 removes the dash;
    // a negative or non-finite length or phase is refused with a warning.
    void setLineDash(const double* lengths, long count, double phase);
    void getLineDash(std::vector<double>& lengths, double& phase) const;

    // A copy in which every curve is replaced by lines such that every point of
    // the curve lies within the class-wide default flatness of the lines, as
    // the platform does; the other elements and the attributes are kept.
    [[nodiscard]] BezierPath bezierPathByFlatteningPath() const;
    // The same with an explicit tolerance (a tolerance that is not a positive
    // finite number falls back to the default flatness, with a warning).
    [[nodiscard]] BezierPath bezierPathByFlatteningPath(double flatness) const;
    // Every subpath run backwards: it starts with a move to its last point,
    // each line and curve is reversed (a curve's control points swapped), and a
    // closed subpath stays closed. Attributes are kept.
    [[nodiscard]] BezierPath bezierPathByReversingPath() const;
    void transformUsingAffineTransform(const AffineTransform& transform);

    // The one place where paths cross to Qt. Winding rule ↔ fill rule
    // (non-zero ↔ Qt::WindingFill, even-odd ↔ Qt::OddEvenFill). QPainterPath has
    // no close element, so on the way back a subpath whose last point equals its
    // first is taken as closed, and a final straight line onto the first point
    // as its closing line; a move directly followed by another move is lost.
    QPainterPath toQPainterPath() const;
    // The same into a path that is cleared first, keeping its memory.
    void toQPainterPath(QPainterPath& path) const;
    // The same cut at subpaths into chunks of about PathChunks::chunkElements elements.
    PathChunks toPathChunks() const;
    static BezierPath fromQPainterPath(const QPainterPath& path);

    // A pen with the path's width, cap, join, miter limit and dash, for
    // QPainter::strokePath with toQPainterPath(). QPen measures dashes in pen
    // widths, so the absolute lengths and phase are divided by the line width.
    // A line width of 0 is a hairline: a cosmetic pen one device pixel wide,
    // whose dash lengths are then taken in device pixels. Qt also measures the
    // dashes of any line thinner than a device pixel in device pixels, so the
    // lengths are scaled by deviceScale (device pixels per user unit) then. An
    // odd number of lengths is repeated once so that drawn and skipped pieces
    // alternate, and a pattern of zeros only draws a solid line.
    QPen pen(const QColor& colour, double deviceScale = 1.0) const;

    // Painting into the current graphics context (nothing happens when no
    // context is current): stroke in its stroke colour with this path's stroke
    // attributes, fill in its fill colour under this path's winding rule.
    // addClip intersects the context's clip with the path; setClip replaces it.
    void stroke() const;
    // Strokes `converted`, a path converted once (toPathChunks) and kept, with this path's
    // stroke attributes, as stroke() would stroke the path itself: a caller that draws a path
    // of many thousand elements again and again keeps its conversion, and sets the attributes
    // on an empty path rather than on a copy of the whole.
    void strokeConverted(const PathChunks& converted) const;
    void fill() const;
    // Fills the rect in the current context's fill colour.
    static void fillRect(const QRectF& rect);
    void addClip() const;
    void setClip() const;

private:
    // A move's or line's point, a curve's end; a curve's two control points lie in m_controls
    // from `controls` on. Keeping them apart makes an element less than half the size it
    // would be with room for a curve's three points in each.
    struct Element {
        QPointF point;
        ElementType type;
        quint32 controls = 0;
    };

    QPen makePen(const QColor& colour, double deviceScale) const;
    Qt::FillRule qtFillRule() const;
    void addElementTo(QPainterPath& path, const Element& e) const;
    // The points of a path that is one run of straight lines, closed by its first point again
    // when it ends by closing; false for any other path.
    bool polylinePoints(QVarLengthArray<QPointF, 32>& points) const;
    static int pointCount(ElementType type);
    // The element's points in the order the interface gives them (see elementAtIndex); the
    // count of them.
    int pointsOf(const Element& e, std::array<QPointF, 3>& points) const;
    void pushElement(ElementType type, QPointF point = {}) { m_elements.push_back({point, type}); }
    void pushCurve(QPointF controlPoint1, QPointF controlPoint2, QPointF endPoint);
    // Adds a move to the closed subpath's first point when the path ends with a
    // close; false when there is no current point.
    bool prepareSegment(const char* caller);
    void appendArcPiece(QPointF center, double radius, double fromRad, double toRad);
    void appendQPainterPath(const QPainterPath& path, QPointF origin, double ySign);
    int windingNumber(QPointF point) const;

    // A path of up to five elements (a rectangle's outline) keeps them in itself: the outline a
    // shape keeps then lies with the shape, so that a redraw of many shapes reads no block of
    // memory of its own for each, and a copy of it allocates nothing.
    QVarLengthArray<Element, 5> m_elements;
    // One curve's control points lie in the path itself: most short curved paths (the segments
    // boolean operations cut, a short arc) have one curve.
    QVarLengthArray<QPointF, 2> m_controls;
    double m_lineWidth = 1.0;
    double m_miterLimit = 10.0;
    std::optional<LineCapStyle> m_lineCapStyle;
    std::optional<LineJoinStyle> m_lineJoinStyle;
    std::optional<WindingRule> m_windingRule;
    std::optional<double> m_flatness;
    std::vector<double> m_dash;
    double m_dashPhase = 0;
};

} // namespace pf
