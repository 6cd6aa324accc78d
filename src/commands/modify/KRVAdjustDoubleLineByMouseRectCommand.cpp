#include "commands/modify/KRVAdjustDoubleLineByMouseRectCommand.h"

#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"
#include "view/KRVDrawingView.h"

#include <algorithm>

namespace {

KRVPoint junctionFirst(const KRVPolygon& line)
{
    return line.outLine()->pointAtIndex(0);
}

KRVPoint junctionLast(const KRVPolygon& line)
{
    return line.outLine()->pointAtIndex(line.outLine()->lastIndex());
}

void junctionMoveLast(KRVPolygon& line, KRVPoint point)
{
    KRVMoveLinePoint(line, line.outLine()->lastIndex(), point);
}

} // namespace

KRVAdjustDoubleLineByMouseRectCommand::KRVAdjustDoubleLineByMouseRectCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

bool KRVAdjustDoubleLineByMouseRectCommand::arrangeTwoGroupsWithArray(LineList& lines,
                                                                      long endingCount)
{
    if (lines.size() != 4)
        return false;
    // Two ending lines are one double line already; otherwise line 0 finds its partner.
    if (endingCount != 2) {
        const auto partner = std::find_if(lines.begin() + 1, lines.end(), [&](const auto& line) {
            return KRVLinesAreParallel(*lines[0], *line);
        });
        if (partner == lines.end())
            return false;
        std::iter_swap(lines.begin() + 1, partner);
    }
    if (!KRVLinesAreParallel(*lines[0], *lines[1]) || !KRVLinesAreParallel(*lines[2], *lines[3]))
        return false;
    // Every pattern crosses lines of one pair with lines of the other.
    for (const auto& [a, b] : {std::pair{0, 2}, std::pair{1, 3}, std::pair{0, 3}, std::pair{1, 2}})
        if (!KRVLineCrossing(*lines[a], *lines[b]))
            return false;
    return true;
}

std::shared_ptr<KRVPolygon> KRVAdjustDoubleLineByMouseRectCommand::newLinePart(KRVDrawingView* view)
{
    auto part = std::dynamic_pointer_cast<KRVPolygon>(
        createShapeFromClassName(KRVPolygon::className(), view));
    if (!part)
        return nullptr;
    // Placeholders the division replaces; a line not yet in the drawing records no undo.
    const pf::UndoRegistrationPause pause(part->undoManager());
    part->outLine()->appendPoint(KRVPoint{});
    part->outLine()->appendPoint(KRVPoint{});
    return part;
}

void KRVAdjustDoubleLineByMouseRectCommand::divideLineBetween(KRVPolygon& line, KRVPoint a,
                                                              KRVPoint b, LineList& parts,
                                                              KRVDrawingView* view)
{
    const std::shared_ptr<KRVPolygon> part = newLinePart(view);
    if (!part)
        return;
    if (!divideLine(line, *part, a, b))
        return;
    line.makeRealBounds();
    line.didChangeBounds();
    part->makeRealBounds();
    part->setShapeCondition(32);
    parts.push_back(part);
}

void KRVAdjustDoubleLineByMouseRectCommand::addParts(const LineList& parts, KRVDrawingView* view)
{
    if (!parts.empty())
        setUpShapes(std::vector<std::shared_ptr<KRVShape>>(parts.begin(), parts.end()), view);
}

bool KRVAdjustDoubleLineByMouseRectCommand::arrangeDoubleLinePattanXWithArray(const LineList& lines,
                                                                              KRVDrawingView* view)
{
    const KRVPolygon &l0 = *lines[0], &l1 = *lines[1], &l2 = *lines[2], &l3 = *lines[3];
    const std::optional<KRVPoint> c02 = KRVLineCrossing(l0, l2), c13 = KRVLineCrossing(l1, l3),
                                  c03 = KRVLineCrossing(l0, l3), c12 = KRVLineCrossing(l1, l2);
    if (!c02 || !c13 || !c03 || !c12)
        return false;
    LineList parts;
    divideLineBetween(*lines[0], *c02, *c03, parts, view);
    divideLineBetween(*lines[1], *c13, *c12, parts, view);
    divideLineBetween(*lines[2], *c02, *c12, parts, view);
    divideLineBetween(*lines[3], *c13, *c03, parts, view);
    addParts(parts, view);
    return true;
}

bool KRVAdjustDoubleLineByMouseRectCommand::arrangeDoubleLinePattanTWithArray(const LineList& lines,
                                                                              KRVDrawingView* view)
{
    const KRVPolygon &l0 = *lines[0], &l1 = *lines[1], &l2 = *lines[2], &l3 = *lines[3];
    const std::optional<KRVPoint> x02 = KRVLineCrossing(l0, l2), x13 = KRVLineCrossing(l1, l3);
    if (!x02 || !x13)
        return false;
    const KRVPoint f0 = junctionFirst(l0), f1 = junctionFirst(l1);
    LineList parts;
    // L3 is the nearer line when L0 meets it on its way from its outer end to L2's line.
    if (const std::optional<KRVPoint> s =
            KRVSegmentCrossing(f0, *x02, junctionFirst(l3), junctionLast(l3))) {
        junctionMoveLast(*lines[0], *s);
        junctionMoveLast(*lines[1], *x13);
        divideLineBetween(*lines[3], *s, *x13, parts, view);
    } else if (const std::optional<KRVPoint> s2 =
                   KRVSegmentCrossing(f1, *x13, junctionFirst(l2), junctionLast(l2))) {
        junctionMoveLast(*lines[0], *x02);
        junctionMoveLast(*lines[1], *s2);
        divideLineBetween(*lines[2], *x02, *s2, parts, view);
    }
    addParts(parts, view);
    return true;
}

bool KRVAdjustDoubleLineByMouseRectCommand::arrangeDoubleLinePattanLWithArray(const LineList& lines,
                                                                              KRVDrawingView*)
{
    const KRVPolygon &l0 = *lines[0], &l1 = *lines[1], &l2 = *lines[2], &l3 = *lines[3];
    const std::optional<KRVPoint> x02 = KRVLineCrossing(l0, l2), x13 = KRVLineCrossing(l1, l3);
    if (!x02 || !x13)
        return false;
    const KRVPoint f0 = junctionFirst(l0), f1 = junctionFirst(l1), f2 = junctionFirst(l2),
                   f3 = junctionFirst(l3);
    // The way from each outer end to its corner must not cross the other corner's ways:
    // crossing ways mean L0 pairs with L3 and L1 with L2.
    const bool crossed =
        KRVSegmentCrossing(f0, *x02, f3, *x13) || KRVSegmentCrossing(f1, *x13, f2, *x02);
    if (!crossed) {
        junctionMoveLast(*lines[0], *x02);
        junctionMoveLast(*lines[2], *x02);
        junctionMoveLast(*lines[1], *x13);
        junctionMoveLast(*lines[3], *x13);
        return true;
    }
    const std::optional<KRVPoint> x03 = KRVLineCrossing(l0, l3), x12 = KRVLineCrossing(l1, l2);
    if (!x03 || !x12)
        return false;
    junctionMoveLast(*lines[0], *x03);
    junctionMoveLast(*lines[3], *x03);
    junctionMoveLast(*lines[1], *x12);
    junctionMoveLast(*lines[2], *x12);
    return true;
}

void KRVAdjustDoubleLineByMouseRectCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    const std::optional<KRVRectPick> pick = KRVPickShapesMeetingDraggedRect(event, view);
    if (!pick)
        return;
    const KRVRect rect = pick->rect;
    const std::vector<std::shared_ptr<KRVShape>>& picked = pick->shapes;
    if (picked.size() != 4) {
        pf::beep();
        return;
    }
    // Lines ending in the rect first, each in front of those found before it; the others
    // after them in the order found. Nothing is turned yet: a refusal must change nothing.
    LineList lines;
    std::vector<std::shared_ptr<KRVPolygon>> toTurn;
    long ending = 0;
    for (const std::shared_ptr<KRVShape>& shape : picked) {
        const std::shared_ptr<KRVPolygon> line = KRVLineOf(shape);
        bool firstInside = false;
        const int ends = line ? KRVClassifyLine(*line, rect, firstInside) : -1;
        if (ends < 0) {
            pf::beep();
            return;
        }
        if (ends == 1) {
            lines.insert(lines.begin(), line);
            ++ending;
            if (firstInside)
                toTurn.push_back(line);
        } else {
            lines.push_back(line);
        }
    }
    if ((ending != 0 && ending != 2 && ending != 4) || !arrangeTwoGroupsWithArray(lines, ending)) {
        pf::beep();
        return;
    }
    // The grouping has found every crossing the patterns need, so the turns stay.
    const auto turn = [&toTurn] {
        for (const std::shared_ptr<KRVPolygon>& line : toTurn)
            KRVTurnLine(*line);
    };
    bool done = false;
    switch (ending) {
    case 0:
        done = arrangeDoubleLinePattanXWithArray(lines, view);
        break;
    case 2:
        turn();
        done = arrangeDoubleLinePattanTWithArray(lines, view);
        break;
    default:
        turn();
        done = arrangeDoubleLinePattanLWithArray(lines, view);
        break;
    }
    if (!done)
        pf::beep();
}
