#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

class KRVDimension;
class KRVLetter;

// Explodes the selected dimensions, leader notes and balloons into plain geometry: one group
// of polygons and splines for the lines and arrowheads and a letter for the text, looking as
// the dimension did but no longer measuring or following its style. Other selected shapes are
// left alone, and one undo brings the dimensions back.
class KRVConvertDimensionToShapesCommand : public KRVCommand {
public:
    // The one group made from the dimension, children in the order: the dimension line (an
    // angle dimension's arc as a spline; a balloon's leader polygon and circle spline), the
    // two extension lines, the two arrowheads (splines for the round style codes 3, 4, 7 and
    // 8), the text. A part the dimension does not have is left out; none of them gives an
    // empty group. Nothing is registered with the document's undo.
    std::vector<std::shared_ptr<KRVShape>> convertShapesFromDimension(KRVDimension& dimension);

    // Section, layer (and its name), line width, dash and stroke colour of the dimension.
    static void applyAttributes(KRVShape& shape, const KRVDimension& dimension);
    // Section, layer and line width, no dash; the fill by the dimension's arrow fill code (1
    // white, 2 the stroke colour, any other none), then the dimension's stroke colour.
    static void applyArrowAttributes(KRVShape& arrow, const KRVDimension& dimension,
                                     unsigned long arrowCode);
    // Section, layer, font name and size, kerning, expansion and slant; the letter keeps its
    // own colours.
    static void applyStringAttributes(KRVLetter& letter, const KRVDimension& dimension);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
