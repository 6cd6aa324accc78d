/*
 * Ties a sweep event to its chord by comparing the point with the chord's ends, and crosses two
 * events through their chords.
 */
#include "curves/KRVSETEvent.h"

KRVSETEvent::KRVSETEvent() : m_eventPoint(KRVNoPoint) {}

KRVSETEvent::KRVSETEvent(KRVPoint p, std::shared_ptr<KRVSETLine> line) : m_eventPoint(p)
{
    if (!line)
        return;
    // The start is tested first, so a chord whose two ends are equal counts as new.
    if (KRVEqualPoints(p, line->start())) {
        m_line = std::move(line);
        m_isNew = true;
    } else if (KRVEqualPoints(p, line->end())) {
        m_line = std::move(line);
    }
}

KRVPoint KRVSETEvent::crossPointWithNearEvent(const KRVSETEvent& other) const
{
    if (!m_line)
        return {};
    if (!other.m_line)
        return KRVNoPoint;
    return m_line->corssPointFromSETLine(*other.m_line);
}
