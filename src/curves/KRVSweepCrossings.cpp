/*
 * Walks chord events in the order given and tests each event's chord against its neighbours in a
 * list of active events sorted by KRVCompareSweepLines. A beginning event joins the list before
 * its test, and an ending one removes its chord after it. Each crossing moves the start of both
 * chords, which changes the keys of later sorts. The events are not sorted here;
 * KRVCompareSweepEvents puts the greater y first.
 */
#include "curves/KRVSweepCrossings.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN sorts after everything, so that the comparison stays a strict weak order.
int compareSweepCoordinates(double a, double b)
{
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

KRVPoint sweepLineStart(const KRVSETEvent& e)
{
    return e.line() ? e.line()->start() : KRVPoint{};
}

KRVPoint sweepLineEnd(const KRVSETEvent& e)
{
    return e.line() ? e.line()->end() : KRVPoint{};
}

} // namespace

int KRVCompareSweepEvents(const KRVSETEvent& e1, const KRVSETEvent& e2)
{
    const double y1 = e1.eventPoint().y, y2 = e2.eventPoint().y;
    if (y1 > y2)
        return -1;
    if (y2 > y1)
        return 1;
    if (e1.isNew() == e2.isNew())
        return 0;
    // At the same y an end ranks before a beginning, so in that order a chord ending at y 5 has
    // left the active list before one beginning at y 5 joins.
    return e1.isNew() ? 1 : -1;
}

int KRVCompareSweepLines(const KRVSETEvent& e1, const KRVSETEvent& e2)
{
    const int byStart = compareSweepCoordinates(sweepLineStart(e1).x, sweepLineStart(e2).x);
    if (byStart != 0)
        return byStart;
    return compareSweepCoordinates(sweepLineEnd(e1).x, sweepLineEnd(e2).x);
}

long KRVFindCrossingsBySweep(const std::vector<std::shared_ptr<KRVSETEvent>>& events,
                             std::vector<KRVSweepCrossing>& crossings)
{
    std::vector<std::shared_ptr<KRVSETEvent>> active;
    long count = 0;
    const auto crossWith = [&](const std::shared_ptr<KRVSETEvent>& event,
                               const std::shared_ptr<KRVSETEvent>& near) {
        const KRVPoint cross = event->crossPointWithNearEvent(*near);
        if (KRVEqualPoints(cross, KRVNoPoint))
            return;
        // The chords are shared with the events, so the new start remains after the sweep, and a
        // chord crossed twice ends up starting at the later crossing.
        if (event->line())
            event->line()->setStart(cross);
        if (near->line())
            near->line()->setStart(cross);
        crossings.push_back({cross, near, event});
        ++count;
    };
    for (const std::shared_ptr<KRVSETEvent>& event : events) {
        if (!event)
            continue;
        std::size_t index = active.size();
        if (event->isNew()) {
            active.push_back(event);
            // The whole list is sorted again because crossings may have moved the starts of chords
            // already in it; placing only the new event would trust an outdated order.
            std::stable_sort(
                active.begin(), active.end(),
                [](const std::shared_ptr<KRVSETEvent>& a, const std::shared_ptr<KRVSETEvent>& b) {
                    return KRVCompareSweepLines(*a, *b) < 0;
                });
            index = std::size_t(std::find(active.begin(), active.end(), event) - active.begin());
        } else {
            // An ending event is looked up by its chord, as the list holds the beginning event,
            // which is a different object.
            index = std::size_t(std::find_if(active.begin(), active.end(),
                                             [&event](const std::shared_ptr<KRVSETEvent>& e) {
                                                 return e->isEqual(*event);
                                             }) -
                                active.begin());
        }
        if (index < active.size() && active.size() > 1) {
            if (index == 0) {
                crossWith(event, active[1]);
            } else if (index + 1 == active.size()) {
                crossWith(event, active[index - 1]);
            } else {
                crossWith(event, active[index - 1]);
                // If the test before found a crossing, this one already uses the chord shortened
                // to that point.
                crossWith(event, active[index + 1]);
            }
        }
        // Removal waits until here because the tests above need the chord's place in the list to
        // find its neighbours.
        if (!event->isNew()) {
            std::erase_if(active, [&event](const std::shared_ptr<KRVSETEvent>& e) {
                return e->isEqual(*event);
            });
        }
    }
    return count;
}
