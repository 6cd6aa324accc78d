#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

class AnalyzeString;
class KRVCurves;
class KRVGLCommand;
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

    // Containment of ring b in ring a: b's bounds lie inside a's (edges included, within the
    // tolerance), and b's points (a curve list's anchor points; handles are not tested) lie
    // inside a, leaving out those within the tolerance of a's boundary, with at least one
    // left. When every point is on a's boundary, points along b's pieces between them decide
    // the same way. So a hole that touches its outline at a vertex, or at every vertex (a
    // circle inscribed in a square), is inside it, and a ring is not inside its twin.
    static bool isContainsBounds(const KRVVertexes& a, const KRVVertexes& b,
                                 double boundaryTolerance = defaultBoundaryTolerance);
    static bool isContainsBoundsAtCurves(const KRVCurves& a, const KRVCurves& b,
                                         double boundaryTolerance = defaultBoundaryTolerance);

    // The undo manager of the document whose window is in front; none without one.
    static pf::UndoManager* undoManager();

    // The external boolean tool, the user default "externalBooleanTool": its program and the
    // arguments that lead every run (a list, or a single program path); empty when not set.
    static QStringList externalTool();
    // The most the tool may write, and how long it may run before it is killed.
    static constexpr qint64 answerLimitBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::milliseconds defaultRunLimit{60000};
    void setRunLimit(std::chrono::milliseconds limit) { m_runLimit = limit; }

    // Runs the tool on the arguments (the operation and the two path strings) with its
    // program's folder as the working directory, no shell between; the answer goes to the
    // replayer's glOperationResponce once the tool has ended, or a failure (the tool missing,
    // failing, silent, too slow or too talkative) to its glOperationFailed. While a run is
    // going the request is not run: the running tool is interrupted and its answer dropped,
    // and the requester is told.
    void glOperationArguments(const QStringList& args,
                              const std::shared_ptr<KRVGLCommand>& replayer);
    bool isRunning() const { return m_task != nullptr; }

    // Builds the shapes of an answer: its first character "Y" for polygons (any other for
    // splines), then at most five parts separated by "/", each a pair of groups ending in
    // ";". The parts are built from the last to the first, each nested on its own. An answer
    // that does not read whole gives no shapes, -1 and the reason.
    long createShapesToArray(ShapeArray& result, const QString& answer, QString& error);
    // The rings of a read part; a type other than "m", "l" or "c" is skipped.
    long createPolygons(ShapeArray& result, const AnalyzeString& analyzed);
    long createSplines(ShapeArray& result, const AnalyzeString& analyzed);

private:
    struct Task;

    KRVGLOperationController();
    ~KRVGLOperationController();

    void gotData();
    void taskTerminated();
    // Stops the running tool for the reason, which its end then reports.
    void stopTask(const QString& reason);

    std::unique_ptr<Task> m_task;
    std::chrono::milliseconds m_runLimit = defaultRunLimit;
};
