#include "boolean/KRVCutAndDivideOperationCommand.h"

void KRVCutAndDivideOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                           KRVDrawingView* view)
{
    runOperation(QStringLiteral("div"), 2, QStringLiteral("fail to excute divide command"), view);
}
