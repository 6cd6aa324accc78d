#pragma once

#include "geometry/KRVDashPattern.h"

#include "platform/BezierPath.h"

// Putting a document's dash on a platform path. The path's dash takes the first segment()
// lengths of the pattern (at most ten; a negative count counts as 0) and its phase. No
// pattern, or a segment count of 0, gives a solid line.

void KRVSetDash(pf::BezierPath& path, const KRVDashPattern* dash);
// The same with every length and the phase multiplied by scale: a view's zoom and a
// section's scale turn the paper lengths into drawing units.
void KRVSetDash(pf::BezierPath& path, const KRVDashPattern* dash, double scale);
