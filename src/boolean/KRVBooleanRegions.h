#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class KRVShape;

// A piece of a union and the shapes it was made from, by their places in the list united.
struct KRVUnitedPiece {
    std::shared_ptr<KRVShape> shape;
    std::vector<std::size_t> sources;
};

// The boolean operations of one engine (GBArea or BOArea) on operands that stand for any
// number of closed shapes, which may overlap: an operand is the union of its shapes. The
// engine combines one shape with one other, so the operations go piece by piece: each
// operand first becomes pieces that do not overlap, and every piece the engine makes is a
// polygon or spline with its holes, built by the shared result builder. Two operands of one
// shape each that overlap take the one run of the engine on the shapes themselves.
//
// No source shape is ever handed back: a result is always a shape made here. A failure of
// the engine propagates as KRVBooleanFailure.
template <class Area> class KRVBooleanRegions {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;

    // The section's scale for the engine's areas; whether results are splines (else
    // polygons); the tolerance of the engine's points at that scale, with which the results
    // are nested and pieces are known to lie apart.
    KRVBooleanRegions(double scale, bool curve, double tolerance);

    // The results of the operation named by the type ("add", "sub", "int", "exc", "div"),
    // group after group as each command lists them, a being the first selected operand's
    // shapes (the cutter of a subtraction). Holes are nested within a group, never across.
    // A subtraction whose cutter takes nothing away (it lies apart, or only touches) gives
    // nothing: the command that does nothing changes nothing.
    ShapeArray resultOf(const QString& type, const ShapeArray& a, const ShapeArray& b);
    // The union of the shapes as pieces that do not overlap, each with the places of the
    // shapes that went into it (a shape the engine makes into pieces apart, such as an
    // outline that crosses itself, went into each of them).
    std::vector<KRVUnitedPiece> unionOf(const ShapeArray& shapes);

private:
    struct Piece {
        std::shared_ptr<KRVShape> shape;
        // Made here from the engine's rings, rather than a source shape.
        bool built = false;
        // The places of the shapes united into it, where a union keeps them.
        std::vector<std::size_t> sources;
    };
    using Region = std::vector<Piece>;
    enum class Operation { Add, Subtract, Intersect };

    // A polygon or a spline enters the engine as it is, any other closed shape by its
    // outline.
    std::shared_ptr<Area> areaOf(const std::shared_ptr<KRVShape>& shape) const;
    Region built(const Area& area) const;
    // The piece itself when it was made here, else the pieces made from its rings, which hold
    // its sources.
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
extern template class KRVBooleanRegions<GBArea>;
extern template class KRVBooleanRegions<BOArea>;
