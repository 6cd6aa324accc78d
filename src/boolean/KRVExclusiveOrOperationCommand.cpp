#include "boolean/KRVExclusiveOrOperationCommand.h"

void KRVExclusiveOrOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    runOperation(QStringLiteral("exc"), 2, QStringLiteral("fail to excute exclusiveOr command"),
                 view);
}
