#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>

class KRVGroup;
class KRVText;

// Replaces each selected text area by a group of its frame and one letter shape per laid-out
// line, which draws the text where and as the area drew it; other selected shapes are left
// alone, and one undo brings the text areas back. A text of the Text tool is one line of
// letters already and has nothing to convert: the tool's menu item is unavailable while the
// selection holds no text area, and run otherwise (its button, a short-cut) it beeps and
// changes nothing. The SXF write reaches it by its name, "convertTextToLetters", to write a
// text area as outlines, so the conversion depends on nothing but the text: not on a view, the
// selection or the tool's state.
class KRVConvertTextToLettersCommand : public KRVCommand {
public:
    // A new group in the text's section (not in its shape lists), on the text's layer: first
    // the frame when the text has a stroke colour and draws its stroke (a spline of the
    // rounded rectangle whose corner radius is radiusOfX × the section's scale factor, else a
    // polygon of the rectangle) with the text's layer, line width, dash, stroke colour, hatch
    // and fill; then the text's letters in line order (KRVText::letters). Bounds made.
    std::shared_ptr<KRVGroup> convertGroupFromText(KRVText& text) const;

    // True when a text area is among the selected shapes.
    bool hasSomethingToActOnInSelection(const KRVSelectManager& selection) const override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
