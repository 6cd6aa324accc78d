#pragma once

#include "geometry/KRVPoint.h"

#include <QString>

#include <memory>
#include <set>

class KRVGeneralManager;
class KRVHatchItem;
class KRVHatchManager;
namespace pf {
class AffineTransform;
} // namespace pf

// The hatches an SXF read makes. A file names no line hatch or tiling: a hatch is its families
// of lines or its pattern, so one the document has already (one of a new drawing's, or one the
// file gave before) is taken again, and any other is named "Hatch n".

// Whether two line hatches draw the same families, in the same order: angle, pitch, offset
// (the same lines whichever one is the first), colour, line type and width.
bool KRVSxfHasSameLines(const KRVHatchItem& a, const KRVHatchItem& b);

// Whether two pattern hatches lay the same copies of the same symbol: symbol, colour, origin
// (the same point to the read's precision), steps, angles, the symbol's scales and turn, line
// type and width.
bool KRVSxfHasSamePattern(const KRVHatchItem& a, const KRVHatchItem& b);

// The first name "word n" (n from 1) that no hatch of the manager has.
QString KRVSxfNewHatchName(const QString& word, const KRVHatchManager& hatches);

// The manager's line hatch with the same lines as the item, or else the item, added to the
// manager under the first name "Hatch n" (n from 1) no hatch has.
std::shared_ptr<KRVHatchItem> KRVSxfAdoptLineHatch(std::shared_ptr<KRVHatchItem> item,
                                                   KRVHatchManager& hatches);

// The line hatch of a figure's area after the placement turned and scaled the area: each
// family's angle, pitch and a point of its lines mapped as the outline was, its offset then
// measured from the area's new centre. `before` and `after` are the centres the area's
// hatch is drawn about before and after the placement.
std::shared_ptr<KRVHatchItem> KRVSxfPlacedLineHatch(const KRVHatchItem& item,
                                                    const pf::AffineTransform& placement,
                                                    NSPoint before, NSPoint after);

// A tiling the read made for each area is one pattern hatch of the drawing: every shape of the
// drawing (its sections, groups and part items) whose pattern hatch is one of `made` takes the
// manager's first hatch of the same pattern, one the drawing had before or else the first made.
// Once the origins are where they end up, as the read's last step; the made hatches no shape
// takes any more are left for KRVSxfDropUnusedHatches, and those kept are named "Hatch n" as
// the line hatches the read makes are.
void KRVSxfShareReadPatterns(KRVGeneralManager& general, const std::set<const KRVHatchItem*>& made);

// Takes out of the manager the listed hatches that no shape of the drawing uses, in its
// sections, groups and part items.
void KRVSxfDropUnusedHatches(KRVGeneralManager& general,
                             const std::set<const KRVHatchItem*>& candidates);
