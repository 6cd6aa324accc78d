#pragma once

#include <functional>
#include <memory>
#include <vector>

class KRVCommand;
class KRVDrawingView;
class KRVShape;

using KRVShapeConverter =
    std::function<bool(KRVShape& source, std::vector<std::shared_ptr<KRVShape>>& results)>;

// The one walk of the converting tools: the selection, last selected first, goes through the
// converter; each shape that yields at least one result is replaced by its results (which
// take its section and attributes) in one undo step, and the results become the selection.
// A shape the converter refuses, or one it turns into nothing (a letter of blanks), stays
// in the drawing and leaves the selection. Beeps and changes nothing without a selection.
void KRVReplaceSelectionByConversions(KRVCommand& command, KRVDrawingView* view,
                                      const KRVShapeConverter& convert);

// Appends the new shape with its bounds made, as every converter leaves its results.
void KRVAppendWithBounds(const std::shared_ptr<KRVShape>& shape,
                         std::vector<std::shared_ptr<KRVShape>>& results);
