#pragma once

#include "commands/core/KRVCommand.h"
#include "geometry/KRVPoint.h"

class KRVLayoutView;

// The select tool, the default tool: a click picks the shape under the pointer, a dragged
// rectangle picks the shapes in it; Shift adds, Option removes, neither replaces. In the
// layout view a click also picks the placed section under it. The graphic view handles
// presses on the selection itself (knobs, moves) before the tool is asked.
class KRVSelectCommand : public KRVCommand {
public:
    KRVSelectCommand();

    // Point selection at a view point (display coordinates).
    void selectionWithEventByPoint(const pf::Event& event, NSPoint point, KRVDrawingView* view);
    // The section pick of the layout view at a view point.
    void selectionWithEventByPointLayoutView(const pf::Event& event, NSPoint point,
                                             KRVLayoutView* view);
    // Rectangle selection (display coordinates): with fullContain only the shapes wholly
    // inside, otherwise also those with an element over the rectangle.
    void selectionWithEventByRect(const pf::Event& event, NSRect rect, KRVDrawingView* view,
                                  bool fullContain);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
