#pragma once

#include "geometry/KRVPoint.h"

#include <memory>

class GBSegment;

// One end of one crossing of two outlines, recorded on one segment: the parameter on that
// segment, the crossing point and how often the walk may still pass it. The other end, on
// the other operand's segment, is the partner. The segment owns its edges; both links back
// are weak, and whoever follows them gets KRVBooleanFailure when the target is gone.
class GBEdge {
public:
    // cross = the crossing point, para 0 until the maker sets it, refCount 1.
    GBEdge(KRVPoint cross, const std::shared_ptr<GBSegment>& owner);
    // From a parameter alone: cross = KRVNoPoint until a point is set.
    GBEdge(double para, const std::shared_ptr<GBSegment>& owner);

    double para() const { return m_para; }
    void setPara(double para) { m_para = para; }
    // Passes left: 1 when made, 2 for a touch that may be passed twice; 0 no longer counts.
    unsigned long long refCount() const { return m_refCount; }
    void setRefCount(unsigned long long count) { m_refCount = count; }
    KRVPoint cross() const { return m_cross; }
    void setCross(KRVPoint cross) { m_cross = cross; }
    // Whether the crossing point lies off a segment's own point at its parameter by more
    // than the point tolerance (an end point taken to lie on a cubic): the pieces cut there
    // have an end moved onto it.
    bool placedApart() const { return m_placedApart; }
    void setPlacedApart(bool apart) { m_placedApart = apart; }

    // The links may be empty (an edge not yet placed); the checked forms throw then.
    std::shared_ptr<GBSegment> mySeg() const { return m_mySeg.lock(); }
    std::shared_ptr<GBSegment> mySegChecked() const;
    void setMySeg(const std::shared_ptr<GBSegment>& segment) { m_mySeg = segment; }
    std::shared_ptr<GBEdge> partner() const { return m_partner.lock(); }
    std::shared_ptr<GBEdge> partnerChecked() const;
    void setPartner(const std::shared_ptr<GBEdge>& partner) { m_partner = partner; }

    // Makes a and b partners of each other.
    static void link(const std::shared_ptr<GBEdge>& a, const std::shared_ptr<GBEdge>& b);

private:
    double m_para = 0;
    unsigned long long m_refCount = 1;
    bool m_placedApart = false;
    KRVPoint m_cross = KRVNoPoint;
    std::weak_ptr<GBSegment> m_mySeg;
    std::weak_ptr<GBEdge> m_partner;
};
