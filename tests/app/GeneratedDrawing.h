#pragma once

#include <cstdint>
#include <memory>

class KRVDocument;

namespace roundtrip {

// A new drawing with its window, made from the seed alone: the same seed makes the same
// drawing. Several layers and sheets hold shapes of every kind (lines, polylines, polygons
// with holes, splines with holes, rounded and turned rectangles, circles, ellipses, arcs,
// ellipse arcs, pictures, point markers, one-line texts, text areas, every kind of dimension,
// leader notes and balloons with their texts off their lines, groups in groups, placed part
// items), each with every attribute it keeps set away from a new shape's: colours, fills and
// gradients, line widths, dashes, hatches, shadows and switches. Values lie on a grid that
// every stored form holds exactly: lengths and angles on sixteenths, colours on quarters (the
// colour text form keeps two decimals). The drawing has no undo steps and the first sheet is the
// window's current tab.
std::shared_ptr<KRVDocument> generatedDrawing(std::uint32_t seed);

} // namespace roundtrip
