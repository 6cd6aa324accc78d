#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

class KRVAttachArrowPaletteController;
class KRVDocument;

// Puts arrowheads on the open lines and curves (without holes) of the selection: a sheet asks
// for the start and end arrows, and on OK each line is replaced by a group of the line, as the
// sheet shows it, and one filled polygon or spline per arrow. One undo brings the lines back;
// Cancel changes nothing. A selection without such a line gets an alert.
class KRVShowAttachArrowPaletteCommand : public KRVCommand {
public:
    // The selected shapes the sheet offers, in selection order: polygons and splines with an
    // open outline and no holes.
    static std::vector<std::shared_ptr<KRVShape>>
    applicableShapes(const std::vector<std::shared_ptr<KRVShape>>& selected);

    // The sheet's end: 1 for OK, anything else for Cancel. It needs nothing of the tool, which
    // may be gone by then.
    static void sheetDidEnd(KRVAttachArrowPaletteController& controller, int returnCode,
                            const std::shared_ptr<KRVDocument>& owner, KRVDrawingView* view);

    // The group of a line (the sheet's copy) with the controller's arrows; none when both
    // types are 0.
    static std::shared_ptr<KRVShape>
    groupWithArrows(const KRVAttachArrowPaletteController& controller, const KRVShape& line,
                    const std::shared_ptr<KRVDocument>& owner);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
