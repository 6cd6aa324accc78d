#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

// Trims or extends lines to a foundation line picked by a dragged rectangle: the one line
// running through the rectangle with no end in it is the foundation, and every line with one
// end in it gets that end moved onto the foundation's line. Anything else in the rectangle, a
// line with both ends in it, or no foundation or more than one, is refused with a beep and
// nothing changed.
class KRVTrueUpTheEdgesByMouseRectCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVTrueUpTheEdgesByMouseRectCommand"); }

    KRVTrueUpTheEdgesByMouseRectCommand();

    // Moves each line's last point onto its crossing with the foundation's line; a line
    // parallel to the foundation keeps its points.
    static void cutOffLinesAtFoundation(const KRVPolygon& foundation,
                                        const std::vector<std::shared_ptr<KRVPolygon>>& lines);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
