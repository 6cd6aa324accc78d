#pragma once

#include "curves/KRVSETLine.h"
#include "platform/IndexSet.h"

#include <memory>
#include <vector>

// The loops of a self-crossing offset outline, traced by walks along its chords once the
// crossings are recorded on them; shared by the curve outline and the polyline.

enum class KRVOverlapWalk {
    Kept,    // a loop of the orientation the caller keeps
    Dropped, // a loop of the other orientation, or none
    Failed,  // the crossing structure is broken: the walk would never come back
};

// Whether a traced loop is kept: while an outline is offset, the loops that turn against
// it (the holes it pinches off); while an inner line is offset, those that turn with it.
inline bool KRVKeepsOverlapLoop(bool isOutLine, bool sourceClockwise, bool loopClockwise)
{
    const bool sameTurn = sourceClockwise == loopClockwise;
    return isOutLine ? !sameTurn : sameTurn;
}

// Walks from the leftmost chord into outer (when an outline is offset: the new outline), then
// at most 100 walks, each from the first chord of the first position not used yet, each kept
// loop appended to insides. walk(loop, used, startLine) traces one loop and adds to used the
// positions it took; lineOf(position) is the index of the chord that starts at a position,
// or KRVNotFound. Answers the number of insides, or -1 when a walk failed or positions were
// left after 100 walks, and then insides is as it was on entry.
template <class Loop, class Walk, class LineOf>
long KRVWalkOverlappedLoops(const std::vector<std::shared_ptr<KRVSETLine>>& lines,
                            unsigned long positions, bool isOutLine, Loop& outer,
                            std::vector<Loop>& insides, Walk walk, LineOf lineOf)
{
    constexpr int maxInnerLoopWalks = 100;
    unsigned long startLine = 0;
    for (unsigned long i = 1; i < lines.size(); ++i) {
        if (lines[i]->start().x < lines[startLine]->start().x)
            startLine = i;
    }
    pf::IndexSet remaining = pf::IndexSet::fromRange(0, positions);
    pf::IndexSet used;
    const std::size_t insidesBefore = insides.size();
    const auto giveUp = [&] {
        insides.resize(insidesBefore);
        return -1L;
    };
    const auto removeUsed = [&] {
        for (const pf::IndexSet::Range& range : used.ranges())
            remaining.removeIndexesInRange(range.first, range.second - range.first);
    };

    if (isOutLine) {
        if (walk(outer, used, startLine) == KRVOverlapWalk::Failed)
            return giveUp();
        removeUsed();
    }
    for (int w = 0; w < maxInnerLoopWalks && !remaining.isEmpty(); ++w) {
        const unsigned long first = remaining.firstIndex();
        const long line = lineOf(first);
        if (line == KRVNotFound) {
            // The last position of an open list starts no chord, so no loop starts there.
            remaining.removeIndex(first);
            continue;
        }
        used.removeAllIndexes();
        Loop loop;
        switch (walk(loop, used, static_cast<unsigned long>(line))) {
        case KRVOverlapWalk::Failed:
            return giveUp();
        case KRVOverlapWalk::Kept:
            insides.push_back(std::move(loop));
            break;
        case KRVOverlapWalk::Dropped:
            break;
        }
        removeUsed();
    }
    if (!remaining.isEmpty())
        return giveUp();
    return long(insides.size());
}
