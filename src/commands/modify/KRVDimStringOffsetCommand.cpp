#include "commands/modify/KRVDimStringOffsetCommand.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "geometry/KRVSinglePrecision.h"

void KRVDimStringOffsetCommand::stepShape(KRVShape& shape)
{
    auto* dimension = dynamic_cast<KRVDimension*>(&shape);
    if (!dimension || !dimension->isFollowingLine())
        return;
    const int arrangement = dimension->stringArrangement();
    if (m_vertical ? (arrangement >= 4 && arrangement <= 6)
                   : ((arrangement - 1) % 3 == 1 && !dynamic_cast<KRVLeaderNote*>(dimension)))
        return;
    const double space =
        KRVRoundedToFloat(m_vertical ? dimension->strSpaceHeight() : dimension->strSpaceWidth());
    if (!m_larger && !(space >= step))
        return;
    const double stepped = m_larger ? space + step : space - step;
    if (m_vertical)
        dimension->setStrSpaceHeight(stepped);
    else
        dimension->setStrSpaceWidth(stepped);
    dimension->clearCacheStringRect();
    dimension->makeRealBounds();
    dimension->didChangeBounds();
}
