#pragma once

#include "platform/IndexSet.h"

#include <memory>
#include <vector>

class KRVCommand;
class KRVDrawingView;
class KRVShape;

// What the two divide tools share: where a line of count points is cut at its selected points
// and how the pieces take the place of the shape edited in the view.

// The runs of point indexes the pieces hold, in the order the pieces are made. Each selected
// point ends one piece and starts the next. A closed line is a ring: one selected point opens
// it there (the run ends where it starts), several give one piece between each two and the
// last across the closing segment. An open line gives the pieces before the first and after
// the last selected point as well; one selected point at either end gives nothing. Indexes
// not below count are passed over.
std::vector<std::vector<unsigned long>> KRVDivisionRuns(unsigned long count, bool closed,
                                                        const pf::IndexSet& selected);

// Ends the editing of the shape and puts the pieces, which take its section and attributes,
// in its place as the selection, undoably. Nothing happens without pieces.
void KRVReplaceEditedShapeByPieces(KRVCommand& command, KRVDrawingView& view,
                                   const std::shared_ptr<KRVShape>& edited,
                                   const std::vector<std::shared_ptr<KRVShape>>& pieces);
