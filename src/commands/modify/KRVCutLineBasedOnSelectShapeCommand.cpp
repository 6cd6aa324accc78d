#include "commands/modify/KRVCutLineBasedOnSelectShapeCommand.h"

#include "view/KRVCursor.h"

KRVCutLineBasedOnSelectShapeCommand::KRVCutLineBasedOnSelectShapeCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}
