#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

// Tidies the place where two double lines (each two parallel lines) meet, picked by a dragged
// rectangle that must meet exactly four lines. How many of them end in the rectangle tells
// the junction: none, they cross (X) and both are opened so that no line runs inside the
// crossing; two, one runs into the other (T), the ending pair is cut or extended to the
// nearer line of the other pair, which is opened between them; four, a corner (L), each line
// is cut or extended to its partner in the other pair. Anything else, or four lines that are
// not two parallel pairs, is refused with a beep and nothing changed.
class KRVAdjustDoubleLineByMouseRectCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVAdjustDoubleLineByMouseRectCommand"); }
    using LineList = std::vector<std::shared_ptr<KRVPolygon>>;

    KRVAdjustDoubleLineByMouseRectCommand();

    // Sorts the four lines into two parallel pairs, lines 0 and 1 and lines 2 and 3, whose
    // lines cross the other pair's at points that exist. The first endingCount lines (those
    // ending in the rectangle) stay in front. False, the order left as it may be, when they
    // form no such pairs.
    static bool arrangeTwoGroupsWithArray(LineList& lines, long endingCount);

    // The junctions, on lines so grouped, ending lines turned so that their last point is the
    // end in the rectangle. False, nothing changed, when a crossing they need does not exist.
    bool arrangeDoubleLinePattanXWithArray(const LineList& lines, KRVDrawingView* view);
    bool arrangeDoubleLinePattanTWithArray(const LineList& lines, KRVDrawingView* view);
    bool arrangeDoubleLinePattanLWithArray(const LineList& lines, KRVDrawingView* view);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // A line that takes the far part of a divided line, added nowhere.
    std::shared_ptr<KRVPolygon> newLinePart(KRVDrawingView* view);
    // Takes the stretch between the two points out of the line; the far part is appended to
    // the parts.
    void divideLineBetween(KRVPolygon& line, KRVPoint a, KRVPoint b, LineList& parts,
                           KRVDrawingView* view);
    void addParts(const LineList& parts, KRVDrawingView* view);
};
