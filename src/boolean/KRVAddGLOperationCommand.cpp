#include "boolean/KRVAddGLOperationCommand.h"

void KRVAddGLOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                    KRVDrawingView* view)
{
    runOperation(QStringLiteral("add"), 2, QStringLiteral("fail to excute add command"), view);
}
