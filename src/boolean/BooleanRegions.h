#pragma once

#include <QString>

#include <memory>
#include <vector>

class KRVShape;

// A selected shape as the boolean commands take it: a group stands for the closed areas
// among its members at any depth, in drawing order (members that enclose no area are passed
// over, and so is a group's own outline); any other shape stands for itself.
std::vector<std::shared_ptr<KRVShape>>
closedShapesOfOperand(const std::shared_ptr<KRVShape>& shape);
// Whether the results made from the operand are curved: one of its closed shapes is.
bool isCurvedOperand(const std::shared_ptr<KRVShape>& shape);
// The shape whose attributes the results made from the operand take: the shape itself, or
// for a group its first closed member, which is what shows where the group is cut.
std::shared_ptr<KRVShape> lookOfOperand(const std::shared_ptr<KRVShape>& shape);

// The boolean operations of one engine (GBArea or BOArea) on operands that stand for any
// number of closed shapes, which may overlap: an operand is the union of its shapes. The
// engine combines one shape with one other, so the operations go piece by piece: each
// operand first becomes pieces that do not overlap, and every piece the engine makes is a
// polygon or spline with its holes, built by the shared result builder. Two operands of one
// shape each that overlap take the one run of the engine on the shapes themselves.
//
// No source shape is ever handed back: a result is always a shape made here. A failure of
// the engine propagates as KRVBooleanFailure.
template <class Area> class BooleanRegions {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;

    // The section's scale for the engine's areas; whether results are splines (else
    // polygons); the tolerance of the engine's points at that scale, with which the results
    // are nested and pieces are known to lie apart.
    BooleanRegions(double scale, bool curve, double tolerance);

    // The results of the operation named by the type ("add", "sub", "int", "exc", "div"),
    // group after group as each command lists them, a being the first selected operand's
    // shapes (the cutter of a subtraction). Holes are nested within a group, never across.
    // A subtraction whose cutter takes nothing away (it lies apart, or only touches) gives
    // nothing: the command that does nothing changes nothing.
    ShapeArray resultOf(const QString& type, const ShapeArray& a, const ShapeArray& b);
    // The union of the shapes as pieces that do not overlap.
    ShapeArray unionOf(const ShapeArray& shapes);

private:
    struct Piece {
        std::shared_ptr<KRVShape> shape;
        // Made here from the engine's rings, rather than a source shape.
        bool built = false;
    };
    using Region = std::vector<Piece>;
    enum class Operation { Add, Subtract, Intersect };

    // A polygon or a spline enters the engine as it is, any other closed shape by its
    // outline.
    std::shared_ptr<Area> areaOf(const std::shared_ptr<KRVShape>& shape) const;
    Region built(const Area& area) const;
    // The piece itself when it was made here, else the pieces made from its rings.
    Region asBuilt(const Piece& piece) const;
    ShapeArray shapesOf(const Region& region) const;
    // Whether the bounds of the two come within the tolerance of each other.
    bool meet(const Piece& a, const Piece& b) const;
    // One run of the engine, x being the receiver (the cutter of a subtraction).
    Region run(Operation operation, const Piece& x, const Piece& y);

    Region regionOf(const ShapeArray& shapes);
    Region unionWith(Region pieces, const Piece& added);
    // The pieces less every cutter.
    Region difference(Region pieces, const Region& cutters);
    Region intersection(const Region& a, const Region& b);

    double m_scale;
    bool m_curve;
    double m_tolerance;
    // Whether a subtraction since resultOf began took any area away.
    bool m_tookAway = false;
};

class GBArea;
class BOArea;
extern template class BooleanRegions<GBArea>;
extern template class BooleanRegions<BOArea>;
