#pragma once

#include <cstdint>
#include <memory>

class KRVDocument;

namespace roundtrip {

// A new drawing with its window, made from the seed alone: the same seed makes the same
// drawing. Several layers with attributes of their own and sheets placed on the layout hold
// shapes of every kind (lines, polylines, polygons with holes, splines with holes, plain,
// rounded and turned rectangles, circles, ellipses, arcs, ellipse arcs, pictures, point
// markers, one-line texts, text areas, every kind of dimension, leader notes and balloons with
// their texts off their lines or switched off, groups in groups, placed part items), each with
// every attribute it keeps set away from a new shape's: colours, fills and gradients, line
// widths and dashes (the user's own among them), hatches, shadows and switches; the layout
// sheet has shapes of its own, and the document its values. Values are what a user types or a
// script gives: lengths and angles with a few decimals or with every digit a double holds,
// colours of sixteen bits a channel. The drawing has no undo steps, nothing to save, and the
// first sheet is the window's current tab.
std::shared_ptr<KRVDocument> generatedDrawing(std::uint32_t seed);

} // namespace roundtrip
