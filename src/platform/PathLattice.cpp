#include "platform/PathLattice.h"

#include "platform/AffineTransform.h"

#include <QPainterPath>

#include <vector>

namespace pf {

BezierPath PathLattice::toBezierPath() const
{
    AffineTransform up, across;
    up.translateXBy(rowStep.x(), rowStep.y());
    across.translateXBy(columnStep.x(), columnStep.y());
    const long perCopy = firstCopy.elementCount();
    BezierPath copy = firstCopy, column, result;
    column.reserve((rows + 1) * perCopy);
    result.reserve(long(rows + 1) * (columns + 1) * perCopy);
    for (int i = 0; i <= rows; ++i) {
        column.appendBezierPath(copy);
        copy.transformUsingAffineTransform(up);
    }
    for (int j = 0; j <= columns; ++j) {
        result.appendBezierPath(column);
        column.transformUsingAffineTransform(across);
    }
    return result;
}

PathChunks PathLattice::toPathChunks() const
{
    QPainterPath copy = firstCopy.toQPainterPath();
    const int perCopy = copy.elementCount();
    std::vector<QPainterPath> column;
    QPainterPath chunk;
    for (int i = 0; i <= rows; ++i) {
        if (chunk.elementCount() > 0 &&
            chunk.elementCount() + perCopy > PathChunks::chunkElements) {
            column.push_back(std::move(chunk));
            chunk = QPainterPath();
        }
        chunk.addPath(copy);
        copy.translate(rowStep);
    }
    column.push_back(std::move(chunk));
    for (QPainterPath& each : column)
        each.setFillRule(copy.fillRule());
    PathChunks chunks;
    for (int j = 0; j <= columns; ++j) {
        for (QPainterPath& each : column) {
            chunks.append(each);
            each.translate(columnStep);
        }
    }
    return chunks;
}

} // namespace pf
