#include "boolean/KRVIntersectOperationCommand.h"

void KRVIntersectOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                        KRVDrawingView* view)
{
    runOperation(QStringLiteral("int"), 2, QStringLiteral("fail to excute intersect command"),
                 view);
}
