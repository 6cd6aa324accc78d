#pragma once

#include "platform/BezierPath.h"
#include "platform/PathLattice.h"

namespace pf {

// On screen a lattice of many copies (a pattern hatch over a large area) is drawn from a tile:
// the copies of a few whole cells of the lattice, drawn once for the device's scale and turn,
// with the copies of the neighbouring cells that reach into it, laid over the clip as a
// pattern (a strip of rows at a time where the lattice's rows lean, so that the tile's pixels
// stay square to the device's). Each stroke of a copy restarts its dash, so a tile repeats
// what the copies show exactly, but for the resampling of the tile, which may shift a line by
// part of a pixel.
// Where the copies the view shows cost less to stroke than the tiles would to make (few
// copies, long motifs, cells far zoomed in), those copies are stroked instead; the tiles kept
// for later drawings are bounded in bytes.

// How strokeLatticeOnScreen drew the copies.
enum class LatticeStroke {
    // Not at all: the caller is to stroke the laid path itself.
    Declined,
    FromTiles,
    // The copies the clip shows, stroked.
    CopiesInView,
};

// Strokes the lattice's copies with the attributes' width, cap, join and dash in the current
// context's stroke colour, as strokeConverted of its laid path would show them inside the clip.
// Declines, with nothing drawn, where the caller is to stroke the laid path itself: drawing
// without screen shortcuts (printers, PDF, pictures of a drawing keep the exact lines), without
// a clip, and where neither tiles nor a part of the copies can stand for them (a lattice skewed
// so far, or with cells so small, that a tile would not show it, with most of its copies in
// view).
LatticeStroke strokeLatticeOnScreen(const PathLattice& lattice, const BezierPath& attributes);

} // namespace pf
