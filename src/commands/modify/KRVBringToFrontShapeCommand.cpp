/*
 * Hands KRVStackingOrderCommand the BringToFront code and leaves the work to it.
 */
#include "commands/modify/KRVBringToFrontShapeCommand.h"

#include "resources/KRVSectionItem.h"

KRVBringToFrontShapeCommand::KRVBringToFrontShapeCommand()
    : KRVStackingOrderCommand(KRVSectionItem::BringToFront, false)
{
}
