#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <optional>
#include <vector>

// Tidies the place where two double lines (each two parallel lines) meet, picked by a dragged
// rectangle that must meet exactly four lines. How many of them end in the rectangle tells
// the junction: none, they cross (X) and both are opened so that no line runs inside the
// crossing; two, one runs into the other (T), the ending pair is cut or extended to the
// nearer line of the other pair, which is opened between them; four, a corner (L), each line
// is cut or extended to its partner in the other pair. Anything else, four lines that are not
// two parallel pairs, or a junction whose points do not all exist (a T whose ending pair meets
// neither line of the other, a line that cannot be opened where the junction needs it) is
// refused with a beep, nothing changed and nothing registered with the undo.
class KRVAdjustDoubleLineByMouseRectCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVAdjustDoubleLineByMouseRectCommand"); }

    // One of the four lines with its ends as the junction reads them: for a line ending in
    // the rectangle the outer end and the inner one (in the rectangle); for a line running
    // through, its first and last point.
    struct JunctionLine {
        std::shared_ptr<KRVPolygon> line;
        KRVPoint outer;
        KRVPoint inner;
        // Whether the inner end is the line's first point; the line is turned before its inner
        // end moves, so that the end in the rectangle becomes its last point.
        bool innerIsFirst = false;
    };
    using LineList = std::vector<JunctionLine>;

    // What a junction changes, worked out before anything is: the new places of the inner ends
    // of lines ending in the rectangle, and the lines opened between two of their points.
    struct Junction {
        struct InnerEnd {
            JunctionLine line;
            KRVPoint point;
        };
        struct Opening {
            std::shared_ptr<KRVPolygon> line;
            KRVPoint a;
            KRVPoint b;
        };
        std::vector<InnerEnd> innerEnds;
        std::vector<Opening> openings;
    };

    KRVAdjustDoubleLineByMouseRectCommand();

    // Sorts the four lines into two parallel pairs, lines 0 and 1 and lines 2 and 3, whose
    // lines cross the other pair's at points that exist. The first endingCount lines (those
    // ending in the rectangle) stay in front. False, the order left as it may be, when they
    // form no such pairs.
    static bool arrangeTwoGroupsWithArray(LineList& lines, long endingCount);

    // The junctions, on lines so grouped; none when a point they need does not exist or a line
    // would be opened at a point off it.
    static std::optional<Junction> arrangeDoubleLinePattanXWithArray(const LineList& lines);
    static std::optional<Junction> arrangeDoubleLinePattanTWithArray(const LineList& lines);
    static std::optional<Junction> arrangeDoubleLinePattanLWithArray(const LineList& lines);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // A line that takes the far part of a divided line, added nowhere.
    std::shared_ptr<KRVPolygon> newLinePart(KRVDrawingView* view);
    // Makes the junction's changes, the new parts added in one step; false, nothing changed,
    // when a part cannot be made.
    bool applyJunction(const Junction& junction, KRVDrawingView* view);
};
