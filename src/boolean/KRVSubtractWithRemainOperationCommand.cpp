#include "boolean/KRVSubtractWithRemainOperationCommand.h"

void KRVSubtractWithRemainOperationCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    runOperation(QStringLiteral("sub"), 1,
                 QStringLiteral("fail to excute subtract(remain) command"), view);
}
