/*
 * Builds crossing records and turns their weak links into owning pointers, throwing when the
 * target has expired or was never set.
 */
#include "boolean/gb/GBEdge.h"

#include "boolean/KRVBooleanFailure.h"

GBEdge::GBEdge(KRVPoint cross, const std::shared_ptr<GBSegment>& owner)
    : m_cross(cross), m_mySeg(owner)
{
}

GBEdge::GBEdge(double para, const std::shared_ptr<GBSegment>& owner) : m_para(para), m_mySeg(owner)
{
}

std::shared_ptr<GBSegment> GBEdge::mySegChecked() const
{
    // Locking before the test keeps the segment alive until the caller drops the returned pointer.
    auto segment = m_mySeg.lock();
    if (!segment)
        throw KRVBooleanFailure("a crossing record has lost its segment");
    return segment;
}

std::shared_ptr<GBEdge> GBEdge::partnerChecked() const
{
    auto partner = m_partner.lock();
    if (!partner)
        throw KRVBooleanFailure("a crossing record has lost its partner");
    return partner;
}

// Both must be non-null; a former partner of either keeps its stale link.
void GBEdge::link(const std::shared_ptr<GBEdge>& a, const std::shared_ptr<GBEdge>& b)
{
    a->setPartner(b);
    b->setPartner(a);
}
