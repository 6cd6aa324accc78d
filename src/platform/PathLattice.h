#pragma once

#include "platform/BezierPath.h"
#include "platform/PathChunks.h"

#include <QPointF>

namespace pf {

// Copies of one path laid on a lattice: the first copy sits at the origin, and the copy
// (row i, column j) is the first moved by i row steps and j column steps, for i from 0 to
// rows and j from 0 to columns. A pattern over a large area holds millions of elements, so the
// lattice is kept and the copies are laid only when a path of them is asked for.
struct PathLattice {
    BezierPath firstCopy;
    QPointF origin;
    QPointF rowStep, columnStep;
    int rows = 0, columns = 0;

    // The copies up a column, then the next column's: (rows + 1) × (columns + 1) copies.
    [[nodiscard]] BezierPath toBezierPath() const;
    // The same copies in the same order as the painter's chunks of whole copies: a column's
    // chunks, then the next column's, which are the same chunks shifted. Laying them so is far
    // faster than converting the laid path element by element.
    [[nodiscard]] PathChunks toPathChunks() const;
};

} // namespace pf
