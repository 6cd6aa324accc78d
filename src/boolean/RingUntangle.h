#pragma once

#include "geometry/KRVPoint.h"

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
