/*
 * Ties a new crossing point to its segment.
 */
#include "boolean/bo/BOEdge.h"

// partner() returns null until setPartner is called.
BOEdge::BOEdge(KRVPoint cross, const std::shared_ptr<BOSegment>& owner)
    : m_cross(cross), m_mySeg(owner)
{
}
