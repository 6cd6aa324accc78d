/*
 * Works out which point indexes each piece of a divided line holds, and swaps the finished pieces
 * in for the edited shape. The first half is pure index arithmetic: selected points are paired up,
 * and each pair becomes a run, with extra runs for the ends or the closing segment. Neighbouring
 * runs share their cut point, so the pieces still touch.
 */
#include "commands/modify/KRVElementDivision.h"

#include "commands/core/KRVCommand.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVSelectManager.h"

namespace {

using Run = std::vector<unsigned long>;

// Both ends are included; from greater than to gives an empty run.
Run runFromTo(unsigned long from, unsigned long to)
{
    Run run;
    for (unsigned long i = from; i <= to; ++i)
        run.push_back(i);
    return run;
}

// from … last, then 0 … to: the run across the closing segment.
Run runAcrossClosing(unsigned long count, unsigned long from, unsigned long to)
{
    Run run = runFromTo(from, count - 1);
    const Run rest = runFromTo(0, to);
    run.insert(run.end(), rest.begin(), rest.end());
    return run;
}

// Selected indexes i1 < i2 < … < ik as the pairs [i1, i2] … [ik-1, ik]; one index alone.
std::vector<Run> divisionGroups(const Run& indexes)
{
    if (indexes.size() == 1)
        return {indexes};
    std::vector<Run> groups;
    for (std::size_t i = 1; i < indexes.size(); ++i)
        groups.push_back({indexes[i - 1], indexes[i]});
    return groups;
}

void singleCut(std::vector<Run>& runs, unsigned long count, bool closed, unsigned long i)
{
    const unsigned long last = count - 1;
    if (closed) {
        // With count 4 and i 2 the run is 2, 3, 0, 1, 2: the cut point appears twice, as start and
        // as end.
        runs.push_back(runAcrossClosing(count, i, i));
    } else if (i > 0 && i < last) {
        // The part behind the cut comes first, then the part before it. At either end of the line
        // one part would be a single point, so nothing is cut there.
        runs.push_back(runFromTo(i, last));
        runs.push_back(runFromTo(0, i));
    }
}

void firstPiece(std::vector<Run>& runs, bool closed, unsigned long a)
{
    if (!closed && a > 0)
        runs.push_back(runFromTo(0, a));
}

void lastPiece(std::vector<Run>& runs, unsigned long count, bool closed, unsigned long b,
               unsigned long firstSelected)
{
    if (closed)
        runs.push_back(runAcrossClosing(count, b, firstSelected));
    else if (b < count - 1)
        runs.push_back(runFromTo(b, count - 1));
}

} // namespace

std::vector<std::vector<unsigned long>> KRVDivisionRuns(unsigned long count, bool closed,
                                                        const pf::IndexSet& selected)
{
    Run indexes;
    for (const unsigned long i : selected)
        if (i < count)
            indexes.push_back(i);
    std::vector<Run> runs;
    // This also covers a count of zero, for which no index passes the filter, so count - 1 further
    // down cannot wrap around.
    if (indexes.empty())
        return runs;
    // For count 5 with 1 and 3 selected, an open line gives 0-1, 1-2-3 and 3-4; a closed one gives
    // 1-2-3 and 3-4-0-1.
    const std::vector<Run> groups = divisionGroups(indexes);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Run& group = groups[g];
        if (group.size() == 1) {
            singleCut(runs, count, closed, group[0]);
            continue;
        }
        if (g == 0)
            firstPiece(runs, closed, group[0]);
        runs.push_back(runFromTo(group[0], group[1]));
        // Not an else of the first test: with two selected points the one pair is both first and
        // last.
        if (g + 1 == groups.size())
            lastPiece(runs, count, closed, group[1], indexes.front());
    }
    return runs;
}

void KRVReplaceEditedShapeByPieces(KRVCommand& command, KRVDrawingView& view,
                                   const std::shared_ptr<KRVShape>& edited,
                                   const std::vector<std::shared_ptr<KRVShape>>& pieces)
{
    if (!edited || pieces.empty())
        return;
    // The edited shape serves as the model for the attributes, and its editing ends before it is
    // removed.
    command.applyPropertiesToShapes(pieces, *edited);
    view.endEditingOfShape(*edited);
    command.setUpShapes(pieces, &view);
    if (KRVSelectManager* selection = view.selectManager())
        selection->replaceSelectedShapes(pieces);
    KRVCommand::removeShapes({edited});
}
