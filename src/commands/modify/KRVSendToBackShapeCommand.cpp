/*
 * Hands the shared restacking walk the SendToBack order and a backward direction.
 */
#include "commands/modify/KRVSendToBackShapeCommand.h"

#include "resources/KRVSectionItem.h"

KRVSendToBackShapeCommand::KRVSendToBackShapeCommand()
    : KRVStackingOrderCommand(KRVSectionItem::SendToBack, true)
{
}
