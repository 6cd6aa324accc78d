#include "boolean/KRVSubtractOperationCommand.h"

void KRVSubtractOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                       KRVDrawingView* view)
{
    runOperation(QStringLiteral("sub"), 2, QStringLiteral("fail to excute subtract command"), view);
}
