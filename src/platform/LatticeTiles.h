#pragma once

#include "platform/BezierPath.h"
#include "platform/PathLattice.h"

namespace pf {

// On screen a lattice of many copies (a pattern hatch over a large area) is drawn from a tile:
// the copies of a few whole cells of the lattice, drawn once for the device's scale and turn,
// with the copies of the neighbouring cells that reach into it, laid over the clip as a
// pattern. Each stroke of a copy restarts its dash, so a tile repeats what the copies show
// exactly, but for the resampling of the tile, which may shift a line by part of a pixel.
//
// Strokes the lattice's copies with the attributes' width, cap, join and dash in the current
// context's stroke colour, as strokeConverted of its laid path would show them inside the clip,
// and answers true; answers false, with nothing drawn, where a tile cannot stand for them:
// drawing without screen shortcuts (printers, PDF, pictures of a drawing keep the exact lines),
// without a clip, on a lattice skewed on the device (a pen would come out skewed in the tile),
// with cells too large or too small for a tile, or with a clip reaching where a copy missing
// from the lattice's rows and columns would show.
bool strokeLatticeByTiles(const PathLattice& lattice, const BezierPath& attributes);

// Drops the tiles kept for later drawings.
void forgetLatticeTiles();

} // namespace pf
