#pragma once

#include "geometry/KRVPoint.h"

#include <cstddef>
#include <vector>

// The simple loops a closed ring of points falls into where it crosses itself. Where two
// outlines run within the tolerance of each other, a traced ring can take pieces of both that
// cross by less than the tolerance (the tip of a thin crescent, say): split at each such
// crossing, it gives one loop the ring's own way round and, beyond the crossing, a loop the
// other way round. Dropped: a loop turned the other way and nowhere wider than `narrow`; any
// loop nowhere wider than half that; and a loop the ring's own way round inside another such
// loop (a curl: the ring went round that part twice, and it is filled once). Every other loop
// is kept. A ring that crosses itself nowhere comes back as it is, and so does one that
// crosses itself too often to be a ring traced past a few such tips. Each crossing point is
// `place`d where given (onto a grid, say), and loops that then cross again are split again.
std::vector<std::vector<KRVPoint>> untangledLoops(const std::vector<KRVPoint>& ring, double narrow,
                                                  KRVPoint (*place)(KRVPoint) = nullptr);

// Rings of one way round (the outlines of an answer, say) of which some cross each other by
// less than the tolerance, where two laps took pieces of outlines that ran that close: the
// rings that cross another are joined where they cross and split into loops, as one ring is
// above (the strip where two outlines overlap comes out as a curl, filled once). `replaced`
// names the rings the loops stand for, in order; none when no two rings cross, or they cross
// too often.
struct UntangledRings {
    std::vector<std::size_t> replaced;
    std::vector<std::vector<KRVPoint>> loops;
};
UntangledRings untangledRings(const std::vector<std::vector<KRVPoint>>& rings, double narrow,
                              KRVPoint (*place)(KRVPoint) = nullptr);
