#pragma once

#include "curves/KRVSETEvent.h"
#include "geometry/KRVPoint.h"

#include <memory>
#include <vector>

// A sweep over chord events, kept beside the pair search that the overlap removal uses
// (KRVRecordCrossingsOfLines); nothing in the program calls it.

struct KRVSweepCrossing {
    KRVPoint cross;
    std::shared_ptr<KRVSETEvent> nearEvent;
    std::shared_ptr<KRVSETEvent> event;
};

// Three-way order of events down the sweep: -1 when e1's point lies higher (greater y), 1 when
// e2's does; at equal y an event where a chord ends comes before one where a chord begins,
// and two events of the same kind compare equal (0).
int KRVCompareSweepEvents(const KRVSETEvent& e1, const KRVSETEvent& e2);
// Three-way order of the events' lines: by the x of their start, then of their end. A
// missing line reads as (0, 0, 0); a coordinate that is not a number orders after all others.
int KRVCompareSweepLines(const KRVSETEvent& e1, const KRVSETEvent& e2);

// Runs the events in their order, keeping the events of the chords begun and not yet ended
// in a list ordered by KRVCompareSweepLines. A beginning event joins the list; an ending
// event stands for its chord's entry in the list (the event of the same line). Each event is
// crossed with its neighbours in the list (the next when first, the previous when last, the
// previous then the next in between); every crossing found moves the start of both lines to
// it and is appended to crossings. An ending event then takes its chord's entry out of the
// list. Answers the number of crossings appended.
long KRVFindCrossingsBySweep(const std::vector<std::shared_ptr<KRVSETEvent>>& events,
                             std::vector<KRVSweepCrossing>& crossings);
