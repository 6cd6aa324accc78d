#pragma once

#include <memory>

class KRVDashManager;
class KRVHatchManager;
class KRVLineWidthManager;

// What a new drawing draws with. The lists hold the SXF predefined line widths and line types
// in the order of their codes, since the exchange codes of both go by list position: the
// widths of the ISO 128 / JIS series (SXF codes 1 to 9) and the fifteen ISO 128 line types
// under their SXF names (codes 1 to 15). Widths and line types users add follow them and get
// the user codes. The first of each, the thinnest width and the continuous line, is what
// layers, hatch parts and new shapes start with.
void KRVAddStandardLineWidths(const std::shared_ptr<KRVLineWidthManager>& widths);
void KRVAddStandardLineTypes(const std::shared_ptr<KRVDashManager>& dashes);
// Section hatches of the first width and line type: lines at 45 degrees, a cross-hatch and a
// concrete of scattered aggregate (a pattern of the built-in symbol). None is current: new
// shapes stay without a hatch.
void KRVAddSectionHatches(const std::shared_ptr<KRVHatchManager>& hatches);
