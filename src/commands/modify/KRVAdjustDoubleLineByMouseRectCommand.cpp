#include "commands/modify/KRVAdjustDoubleLineByMouseRectCommand.h"

#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVLineGeometry.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"

#include <algorithm>

namespace {

// mm: how far off a line a point where it is opened may lie, as crossings computed on it do.
constexpr double junctionOnLineTolerance = 1e-5;

using JunctionLine = KRVAdjustDoubleLineByMouseRectCommand::JunctionLine;
using Junction = KRVAdjustDoubleLineByMouseRectCommand::Junction;

std::optional<KRVPoint> junctionCrossing(const JunctionLine& a, const JunctionLine& b)
{
    return KRVLineCrossing(*a.line, *b.line);
}

// The line's own segment, whichever way round the junction reads it.
std::optional<KRVPoint> junctionSegmentCrossing(KRVPoint from, KRVPoint to, const JunctionLine& b)
{
    return KRVSegmentCrossing(from, to, b.outer, b.inner);
}

// An opening of the line between the points, or none when either lies off it: opening a
// line outside its own stretch would draw it where it never ran.
bool addOpening(Junction& junction, const JunctionLine& line, KRVPoint a, KRVPoint b)
{
    if (!KRVPointOnSegment(junctionOnLineTolerance, a, line.outer, line.inner) ||
        !KRVPointOnSegment(junctionOnLineTolerance, b, line.outer, line.inner))
        return false;
    junction.openings.push_back({line.line, a, b});
    return true;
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
    const auto parallel = [](const JunctionLine& a, const JunctionLine& b) {
        return KRVLinesAreParallel(*a.line, *b.line);
    };
    // Two ending lines are one double line already; otherwise line 0 finds its partner.
    if (endingCount != 2) {
        const auto partner = std::find_if(lines.begin() + 1, lines.end(), [&](const auto& line) {
            return parallel(lines[0], line);
        });
        if (partner == lines.end())
            return false;
        std::iter_swap(lines.begin() + 1, partner);
    }
    if (!parallel(lines[0], lines[1]) || !parallel(lines[2], lines[3]))
        return false;
    // Every pattern crosses lines of one pair with lines of the other.
    for (const auto& [a, b] : {std::pair{0, 2}, std::pair{1, 3}, std::pair{0, 3}, std::pair{1, 2}})
        if (!junctionCrossing(lines[a], lines[b]))
            return false;
    return true;
}

std::optional<Junction>
KRVAdjustDoubleLineByMouseRectCommand::arrangeDoubleLinePattanXWithArray(const LineList& lines)
{
    const JunctionLine &l0 = lines[0], &l1 = lines[1], &l2 = lines[2], &l3 = lines[3];
    const std::optional<KRVPoint> c02 = junctionCrossing(l0, l2), c13 = junctionCrossing(l1, l3),
                                  c03 = junctionCrossing(l0, l3), c12 = junctionCrossing(l1, l2);
    if (!c02 || !c13 || !c03 || !c12)
        return std::nullopt;
    Junction junction;
    if (!addOpening(junction, l0, *c02, *c03) || !addOpening(junction, l1, *c13, *c12) ||
        !addOpening(junction, l2, *c02, *c12) || !addOpening(junction, l3, *c13, *c03))
        return std::nullopt;
    return junction;
}

std::optional<Junction>
KRVAdjustDoubleLineByMouseRectCommand::arrangeDoubleLinePattanTWithArray(const LineList& lines)
{
    const JunctionLine &l0 = lines[0], &l1 = lines[1], &l2 = lines[2], &l3 = lines[3];
    const std::optional<KRVPoint> x02 = junctionCrossing(l0, l2), x13 = junctionCrossing(l1, l3);
    if (!x02 || !x13)
        return std::nullopt;
    Junction junction;
    // L3 is the nearer line when L0 meets it on its way from its outer end to L2's line.
    if (const std::optional<KRVPoint> s = junctionSegmentCrossing(l0.outer, *x02, l3)) {
        junction.innerEnds = {{l0, *s}, {l1, *x13}};
        if (!addOpening(junction, l3, *s, *x13))
            return std::nullopt;
        return junction;
    }
    if (const std::optional<KRVPoint> s2 = junctionSegmentCrossing(l1.outer, *x13, l2)) {
        junction.innerEnds = {{l0, *x02}, {l1, *s2}};
        if (!addOpening(junction, l2, *x02, *s2))
            return std::nullopt;
        return junction;
    }
    // The ending pair meets neither line of the other: nothing to join.
    return std::nullopt;
}

std::optional<Junction>
KRVAdjustDoubleLineByMouseRectCommand::arrangeDoubleLinePattanLWithArray(const LineList& lines)
{
    const JunctionLine &l0 = lines[0], &l1 = lines[1], &l2 = lines[2], &l3 = lines[3];
    const std::optional<KRVPoint> x02 = junctionCrossing(l0, l2), x13 = junctionCrossing(l1, l3);
    if (!x02 || !x13)
        return std::nullopt;
    // The way from each outer end to its corner must not cross the other corner's ways:
    // crossing ways mean L0 pairs with L3 and L1 with L2.
    const bool crossed = KRVSegmentCrossing(l0.outer, *x02, l3.outer, *x13) ||
                         KRVSegmentCrossing(l1.outer, *x13, l2.outer, *x02);
    Junction junction;
    if (!crossed) {
        junction.innerEnds = {{l0, *x02}, {l2, *x02}, {l1, *x13}, {l3, *x13}};
        return junction;
    }
    const std::optional<KRVPoint> x03 = junctionCrossing(l0, l3), x12 = junctionCrossing(l1, l2);
    if (!x03 || !x12)
        return std::nullopt;
    junction.innerEnds = {{l0, *x03}, {l3, *x03}, {l1, *x12}, {l2, *x12}};
    return junction;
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

bool KRVAdjustDoubleLineByMouseRectCommand::applyJunction(const Junction& junction,
                                                          KRVDrawingView* view)
{
    // Every new part is made before the first line changes, so that a part that cannot be
    // made refuses the whole junction.
    std::vector<std::shared_ptr<KRVPolygon>> parts;
    for (std::size_t i = 0; i < junction.openings.size(); ++i) {
        parts.push_back(newLinePart(view));
        if (!parts.back())
            return false;
    }
    for (const Junction::InnerEnd& end : junction.innerEnds) {
        KRVPolygon& line = *end.line.line;
        if (end.line.innerIsFirst)
            KRVTurnLine(line);
        KRVMoveLinePoint(line, line.outLine()->lastIndex(), end.point);
    }
    std::vector<std::shared_ptr<KRVShape>> added;
    for (std::size_t i = 0; i < junction.openings.size(); ++i) {
        const Junction::Opening& opening = junction.openings[i];
        KRVPolygon& part = *parts[i];
        // The lines are lines of two points and the parts have two: the division is made.
        divideLine(*opening.line, part, opening.a, opening.b);
        opening.line->makeRealBounds();
        opening.line->didChangeBounds();
        part.makeRealBounds();
        part.setShapeCondition(32);
        added.push_back(parts[i]);
    }
    if (!added.empty())
        setUpShapes(added, view);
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
    // after them in the order found. Nothing is turned or moved before the whole junction is
    // known: a refusal must change nothing.
    LineList lines;
    long ending = 0;
    for (const std::shared_ptr<KRVShape>& shape : picked) {
        const std::shared_ptr<KRVPolygon> line = KRVLineOf(shape);
        bool firstInside = false;
        const int ends = line ? KRVClassifyLine(*line, rect, firstInside) : -1;
        if (ends < 0) {
            pf::beep();
            return;
        }
        const KRVPoint first = line->outLine()->pointAtIndex(0);
        const KRVPoint last = line->outLine()->pointAtIndex(line->outLine()->lastIndex());
        if (ends == 1) {
            lines.insert(lines.begin(), firstInside ? JunctionLine{line, last, first, true}
                                                    : JunctionLine{line, first, last, false});
            ++ending;
        } else {
            lines.push_back({line, first, last, false});
        }
    }
    if ((ending != 0 && ending != 2 && ending != 4) || !arrangeTwoGroupsWithArray(lines, ending)) {
        pf::beep();
        return;
    }
    const std::optional<Junction> junction = ending == 0 ? arrangeDoubleLinePattanXWithArray(lines)
                                             : ending == 2
                                                 ? arrangeDoubleLinePattanTWithArray(lines)
                                                 : arrangeDoubleLinePattanLWithArray(lines);
    if (!junction || !applyJunction(*junction, view))
        pf::beep();
}
