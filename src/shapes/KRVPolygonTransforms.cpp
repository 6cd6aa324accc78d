#include "shapes/KRVPolygon.h"

#include "curves/KRVOffsetManager.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"

#include <cmath>

namespace {

// A new open list of the offset points, with the stroke attributes and the closed flag of the
// list it stands for. Points that are no finite place (a corner between neighbours in one
// direction has none) are left out rather than drawn far off the sheet.
std::shared_ptr<KRVVertexes> polygonOffsetLine(const QVariantList& points, const KRVVertexes& model)
{
    auto line = std::make_shared<KRVVertexes>();
    for (const QVariant& value : points) {
        const KRVPoint p = KRVPointValue(value);
        if (std::isfinite(p.x) && std::isfinite(p.y) && !KRVEqualPoints(p, KRVNoPoint))
            line->vertexes().push_back(p);
    }
    line->setAttributesFromObject(model);
    line->setIsPathClosed(model.isPathClosed());
    return line;
}

} // namespace

void KRVPolygon::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        line->offsetByX(delta.width, delta.height);
    refreshGeometry();
}

// The undo names the vertexes that moved, list by list, and moves exactly those back. Undoing
// by a second element move over the shifted rect would also take vertexes that only came to
// lie in it (a neighbour the move did not touch), and miss those moved out of it.
long KRVPolygon::moveElementBySize(KRVSize delta, KRVRect rect)
{
    const std::optional<KRVRect> extent = outlineExtent();
    if (extent && KRVContainsRect(rect, *extent)) {
        registerUndo([back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) {
            shape.moveBySize(back);
        });
        const pf::UndoRegistrationPause pause(undoManager());
        moveBySize(delta);
        return KRVMoveElementWhole;
    }

    std::vector<MovedVertexes> moves;
    long answer = KRVMoveElementNone;
    bool isOutline = true;
    for (const std::shared_ptr<KRVVertexes>& line : allLines()) {
        const std::vector<KRVPoint>& points = line->vertexes();
        std::vector<unsigned long> inRect;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (KRVPointInRect(points[i], rect))
                inRect.push_back(i);
        }
        const unsigned long code = line->moveElementBySize(delta, rect);
        MovedVertexes moved{line, {}};
        if (code == 0) {
            for (std::size_t i = 0; i < points.size(); ++i)
                moved.indexes.push_back(i);
        } else if (code == 1) {
            moved.indexes = std::move(inRect);
        }
        if (isOutline)
            answer = static_cast<long>(code);
        isOutline = false;
        if (!moved.indexes.empty())
            moves.push_back(std::move(moved));
    }
    if (!moves.empty()) {
        registerUndo([moves, back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) {
            static_cast<KRVPolygon&>(shape).moveVertexesBySize(moves, back);
        });
    }
    refreshGeometry();
    return answer;
}

void KRVPolygon::moveVertexesBySize(const std::vector<MovedVertexes>& moves, KRVSize delta)
{
    registerUndo([moves, back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) {
        static_cast<KRVPolygon&>(shape).moveVertexesBySize(moves, back);
    });
    for (const MovedVertexes& moved : moves) {
        std::vector<KRVPoint>& points = moved.line->vertexes();
        for (unsigned long index : moved.indexes) {
            if (index < points.size()) {
                points[index].x += delta.width;
                points[index].y += delta.height;
            }
        }
    }
    refreshGeometry();
}

void KRVPolygon::transformate(const pf::AffineTransform& transform, unsigned long)
{
    registerGeometryRestore();
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        line->usingTransform(transform);
    refreshGeometry();
}

std::vector<KRVPolygon::VertexesSnapshot> KRVPolygon::snapshotOfLines() const
{
    std::vector<VertexesSnapshot> snapshots;
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        snapshots.push_back({line, line->vertexes()});
    return snapshots;
}

KRVShape::GeometryRestore KRVPolygon::geometryRestore() const
{
    return [lines = snapshotOfLines()](KRVShape& shape) {
        static_cast<KRVPolygon&>(shape).restoreLines(lines);
    };
}

void KRVPolygon::restoreLines(const std::vector<VertexesSnapshot>& snapshots)
{
    std::vector<VertexesSnapshot> now;
    for (const VertexesSnapshot& snapshot : snapshots)
        now.push_back({snapshot.line, snapshot.line->vertexes()});
    registerUndo([now = std::move(now)](KRVShape& shape) {
        static_cast<KRVPolygon&>(shape).restoreLines(now);
    });
    for (const VertexesSnapshot& snapshot : snapshots)
        snapshot.line->vertexes() = snapshot.points;
    refreshGeometry();
}

// The side of the outline comes from the picked point: for a closed outline whether the
// point lies in the polygon's material, turned into "left of the direction of travel" by the
// direction the outline runs; for an open one the side of its nearest segment. Every hole is
// offset to the other side of the material, so a point in the material shrinks the outline
// and widens the holes, whichever way each list runs.
//
// The overlap removal of a hole hands the hole's resulting rings over with the cut-off loops
// (an inner line that keeps its direction); those rings are the hole's result, so they are
// not made into holes a second time. Without such rings the hole's offset points are its
// result. A hole left with fewer than two points (no path) is dropped; an outline left so is
// no offset: the answer is false and nothing changes.
bool KRVPolygon::offsetTransformate(double distance, KRVPoint sidePoint)
{
    const std::shared_ptr<KRVVertexes> outline = outLine();
    if (outline->count() < 2 || !std::isfinite(distance) || !std::isfinite(sidePoint.x) ||
        !std::isfinite(sidePoint.y))
        return false;

    KRVOffsetManager manager;
    QVariantList points;
    QList<QVariantList> cutOff;

    const bool inside = isContainsPoint(sidePoint);
    const bool outlineLeft =
        outline->isPathClosed() ? inside != outline->isClockwise() : isLeftSidePoint(sidePoint);
    manager.setIsLeftSide(outlineLeft);
    manager.setOffsetRadius(distance);
    manager.setCurrentScale(scaleFactor());
    manager.setIsOutLine(true);
    outline->offsetVertexesWithManager(manager, points);
    outline->handleOverlappedAreaWithManager(manager, points, cutOff);
    const std::shared_ptr<KRVVertexes> newOutline = polygonOffsetLine(points, *outline);
    if (newOutline->count() < 2)
        return false;

    KRVVertexesArray newHoles;
    if (hasInside()) {
        manager.setIsOutLine(false);
        for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines) {
            manager.resetIndexes();
            manager.setIsLeftSide(!(inside != hole->isClockwise()));
            points.clear();
            hole->offsetVertexesWithManager(manager, points);
            const qsizetype before = cutOff.size();
            hole->handleOverlappedAreaWithManager(manager, points, cutOff);
            QList<QVariantList> rings = cutOff.mid(before);
            cutOff.remove(before, cutOff.size() - before);
            if (rings.isEmpty())
                rings.append(points);
            for (const QVariantList& ring : rings) {
                const std::shared_ptr<KRVVertexes> newHole = polygonOffsetLine(ring, *hole);
                if (newHole->count() < 2)
                    continue;
                link(newHole);
                newHoles.push_back(newHole);
            }
        }
    }
    for (const QVariantList& loop : cutOff) {
        const std::shared_ptr<KRVVertexes> newHole = polygonOffsetLine(loop, *newOutline);
        link(newHole);
        newHoles.push_back(newHole);
    }

    link(newOutline);
    setOutLine(newOutline);
    setInsideLines(std::move(newHoles));
    // The path cached since the outline was set has the old holes.
    clearCacheValue();
    return true;
}
