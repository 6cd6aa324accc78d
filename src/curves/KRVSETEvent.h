#pragma once

#include "curves/KRVSETLine.h"
#include "geometry/KRVPoint.h"

#include <memory>

// One event of a sweep over chords: a chord begins or ends at its point.
class KRVSETEvent {
public:
    // KRVNoPoint, no line.
    KRVSETEvent();
    // The event takes the line when p is its start (isNew) or else its end (KRVEqualPoints);
    // a point on neither end leaves the event without a line.
    KRVSETEvent(KRVPoint p, std::shared_ptr<KRVSETLine> line);

    KRVPoint eventPoint() const { return m_eventPoint; }
    void setEventPoint(KRVPoint p) { m_eventPoint = p; }
    const std::shared_ptr<KRVSETLine>& line() const { return m_line; }
    void setLine(std::shared_ptr<KRVSETLine> line) { m_line = std::move(line); }
    bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew) { m_isNew = isNew; }

    // Both events hold the same line object (or both none); the points play no part.
    bool isEqual(const KRVSETEvent& other) const { return m_line == other.m_line; }
    // The crossing of the two events' lines; (0, 0, 0) when this event has no line,
    // KRVNoPoint when only the other has none.
    KRVPoint crossPointWithNearEvent(const KRVSETEvent& other) const;

private:
    KRVPoint m_eventPoint;
    std::shared_ptr<KRVSETLine> m_line;
    bool m_isNew = false;
};
