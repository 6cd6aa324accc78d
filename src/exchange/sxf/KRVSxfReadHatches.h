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

// The line hatches an SXF read makes. A file names no line hatch: a hatch is its families of
// lines, so one the document has already (one of a new drawing's, or one the file gave
// before) is taken again, and any other is named "Hatch n".

// Whether two line hatches draw the same families, in the same order: angle, pitch, offset
// (the same lines whichever one is the first), colour, line type and width.
bool KRVSxfHasSameLines(const KRVHatchItem& a, const KRVHatchItem& b);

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

// Takes out of the manager the listed hatches that no shape of the drawing uses, in its
// sections, groups and part items.
void KRVSxfDropUnusedHatches(KRVGeneralManager& general,
                             const std::set<const KRVHatchItem*>& candidates);
