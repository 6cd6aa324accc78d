#pragma once

#include "support/StoredShapeForms.h"

#include <regex>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KRVDocument;
class KRVSectionItem;

// What a drawing holds, for the round trips that must give it back: the shapes of its sheets
// in both stored forms with the values scripts read of them, the sheets' placement on the
// layout, the resources (layers, line widths, dashes, hatches, part items, styles…) and the
// document's own values, and the first difference of two such records within what the road
// may lose.
namespace roundtrip {

using storedforms::StoredShape;
using storedforms::StoredValue;

// A loss a road may bring to the numbers of some values, as the guide lists it for the forms
// the drawing goes through: each number of a value whose place matches `where` may differ by
// up to `within` (millimetres, degrees; for colours, of a channel of 0 to 1, which scripts
// read in sixteen bits) or by `relative` of its size; with a period, by a whole number of
// periods more (an angle a whole turn apart). A value the form does not keep at all is
// `dropped`: it may be gone.
struct Loss {
    std::string where;
    double within = 0;
    double relative = 0;
    bool colour = false;
    double period = 0;
    bool dropped = false;
};
// The losses of a road; none for the roads that must give every value back exactly.
using Limits = std::vector<Loss>;

// A shape: both its stored forms and what scripts read of it and of its members.
struct ShapeRecords {
    StoredShape stored;
    std::vector<StoredValue> readable;
};

// What a sheet stores of itself (its name, scale and place on the layout) and of its shapes:
// the layers that hold any, in the order of the document's layer list, each with its shapes
// in drawing order.
struct SheetRecords {
    std::string name;
    std::vector<StoredValue> placement;
    std::vector<std::pair<std::string, std::vector<ShapeRecords>>> layers;
};

struct DrawingRecords {
    std::vector<SheetRecords> sheets;
    // Each resource list's stored forms (and the paper form's), and what scripts read of the
    // layers, line widths, dashes and hatches; empty unless asked for.
    std::vector<std::pair<std::string, StoredShape>> resources;
    std::vector<StoredValue> readableResources;
    // What scripts read of the document: its values, paper and current attributes; empty
    // unless asked for.
    std::vector<StoredValue> document;
};

// What to record beside the sheets' shapes.
struct Recorded {
    bool resources = true;
    bool document = true;
};

// The records of the sheets (the layout sheet among them when given) and what else is asked,
// the positional records made with an empty colour list (the keyed forms hold the colours). The
// document is left as it was: its colour list is put back.
DrawingRecords recordsOf(KRVDocument& document,
                         const std::vector<std::shared_ptr<KRVSectionItem>>& sheets,
                         Recorded what = {});

// The document's sheets, the layout sheet first.
std::vector<std::shared_ptr<KRVSectionItem>> sheetsOf(const KRVDocument& document);

// How two records compare: `layerOrderCounts` also compares the order of the layers that hold
// shapes; numbers may differ within the limits.
struct Comparison {
    bool layerOrderCounts = true;
    Limits limits;
};

// The first difference, as "where: before → after"; none when the records are alike.
std::optional<std::string> firstDifference(const DrawingRecords& before,
                                           const DrawingRecords& after,
                                           const Comparison& how = {});

} // namespace roundtrip
