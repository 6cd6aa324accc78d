/*
 * Runs the union through the base class: the event entry starts runOperation with "add", the
 * response entry passes its type to runBOOperation, both with the same source count and alert.
 */
#include "boolean/KRVAddGLOperationCommand.h"

namespace {
constexpr int addSourcesRemoved = 2;
const QString addAlertMessage = QStringLiteral("fail to excute add command");
} // namespace

void KRVAddGLOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                    KRVDrawingView* view)
{
    runOperation(QStringLiteral("add"), addSourcesRemoved, addAlertMessage, view);
}

void KRVAddGLOperationCommand::boOperationResponce(const QString& type, KRVDrawingView* view)
{
    runBOOperation(type, addSourcesRemoved, addAlertMessage, view);
}
