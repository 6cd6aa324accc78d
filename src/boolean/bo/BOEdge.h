#pragma once

#include "geometry/KRVPoint.h"

#include <cstdint>
#include <memory>

class BOSegment;

// One side of a crossing of two segments: the crossing's parameter on the segment that holds
// it (as found before splitting; a piece that takes the edge over keeps it), how many passes
// of the walk it has left, its kind, and the crossing point in original coordinates. The
// segment and the partner edge on the other segment are not owned.
class BOEdge {
public:
    BOEdge(KRVPoint cross, const std::shared_ptr<BOSegment>& owner);

    double para() const { return m_para; }
    void setPara(double para) { m_para = para; }
    // 0 means used up; the walk lowers it through BOSegment::removeEdge.
    std::uint64_t refCount() const { return m_refCount; }
    void setRefCount(std::uint64_t count) { m_refCount = count; }
    std::uint64_t crossType() const { return m_crossType; }
    void setCrossType(std::uint64_t type) { m_crossType = type; }
    KRVPoint cross() const { return m_cross; }
    void setCross(KRVPoint cross) { m_cross = cross; }
    std::shared_ptr<BOSegment> mySeg() const { return m_mySeg.lock(); }
    void setMySeg(const std::shared_ptr<BOSegment>& segment) { m_mySeg = segment; }
    std::shared_ptr<BOEdge> partner() const { return m_partner.lock(); }
    void setPartner(const std::shared_ptr<BOEdge>& partner) { m_partner = partner; }

private:
    double m_para = 0;
    std::uint64_t m_refCount = 1;
    std::uint64_t m_crossType = 0;
    KRVPoint m_cross;
    std::weak_ptr<BOSegment> m_mySeg;
    std::weak_ptr<BOEdge> m_partner;
};
