/*
 * Steps one shape at a time, passing over anything but a dimension that follows its line, and
 * refreshes the text rectangle and bounds afterwards.
 */
#include "commands/modify/KRVChangeStringArrangementCommand.h"

#include "annotations/KRVDimension.h"

void KRVChangeStringArrangementCommand::stepShape(KRVShape& shape)
{
    auto* dimension = dynamic_cast<KRVDimension*>(&shape);
    if (!dimension || !dimension->isFollowingLine())
        return;
    const int arrangement = dimension->stringArrangement();
    // 8 still steps to 9; 9 wraps to 1.
    dimension->setStringArrangement(arrangement <= 8 ? arrangement + 1 : 1);
    dimension->clearCacheStringRect();
    dimension->makeRealBounds();
    dimension->didChangeBounds();
}
