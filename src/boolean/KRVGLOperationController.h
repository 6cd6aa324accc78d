#pragma once

#include <memory>
#include <vector>

class KRVCurves;
class KRVShape;
class KRVVertexes;
namespace pf {
class BezierPath;
class UndoManager;
} // namespace pf

// The one builder of result shapes from closed rings: each ring inside no other becomes the
// outline of a new polygon (or spline), each ring directly inside such an outline one of its
// holes, a ring inside a hole the outline of a further shape (an island), and so on. It only
// arranges rings; it never joins, splits, reorders or turns one. The boolean commands feed it
// engine results, the path builders rings they make from a path.
//
// The shapes it makes have default attributes and no section: building them registers no
// undo, and the caller places them. Every entry answers 0 (-1 for a missing path) and
// appends to the caller's array, which it never clears.
class KRVGLOperationController {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;
    using VertexesArray = std::vector<std::shared_ptr<KRVVertexes>>;
    using CurvesArray = std::vector<std::shared_ptr<KRVCurves>>;

    // A point of a ring this close (mm) to the boundary of another lies on it, for the
    // containment of rings: the point tolerance of the outline engine at scale 1.
    static constexpr double defaultBoundaryTolerance = 0.002;

    static KRVGLOperationController& sharedGLOperationController();

    // Nests the rings in their order and appends the shapes. The boundary tolerance is that
    // of whoever made the rings (the engine's at the section's scale).
    long createPolygons(ShapeArray& result, const VertexesArray& rings,
                        double boundaryTolerance = defaultBoundaryTolerance);
    long createSplines(ShapeArray& result, const CurvesArray& rings,
                       double boundaryTolerance = defaultBoundaryTolerance);

    // Rings from a path's subpaths. Straight paths: move-to and line-to (curves ignored);
    // a line back to the start closes the ring, doubled points are merged.
    long createPolygonsFromBezierPath(ShapeArray& result, const pf::BezierPath* path);
    // Every element kind; a segment that ends on the start closes the ring by itself (a
    // smooth end, no anchor at the start twice), straight segments give break anchors.
    long createSplinesFromSVGBezierPath(ShapeArray& result, const pf::BezierPath* path);
    // Glyph outlines: only subpaths a close-path ends are built, so a glyph's counters
    // become holes.
    long createSplinesFromGlyphPath(ShapeArray& result, const pf::BezierPath& path);
    // The same flattened with the flatness given (nothing process-wide changes).
    long createPolygonsFromGlyphPath(ShapeArray& result, const pf::BezierPath& path,
                                     double flatness);

    // Containment of ring b in ring a: b's bounds lie inside a's (edges included), and b's
    // points (a curve list's anchor points; handles are not tested) lie inside a, leaving
    // out those within the tolerance of a's boundary, with at least one left. So a hole
    // that touches its outline at a vertex is inside it, and a ring is not inside its twin.
    static bool isContainsBounds(const KRVVertexes& a, const KRVVertexes& b,
                                 double boundaryTolerance = defaultBoundaryTolerance);
    static bool isContainsBoundsAtCurves(const KRVCurves& a, const KRVCurves& b,
                                         double boundaryTolerance = defaultBoundaryTolerance);

    // The undo manager of the document whose window is in front; none without one.
    static pf::UndoManager* undoManager();

private:
    KRVGLOperationController() = default;
};
