/*
 * Runs operation "sub" through the base class, with a removal count of 2 for both the start and
 * boOperationResponce.
 */
#include "boolean/KRVSubtractOperationCommand.h"

namespace {
// Shared by both calls below, so that the two paths cannot differ in what they remove.
constexpr int subtractSourcesRemoved = 2;
const QString subtractAlertMessage = QStringLiteral("fail to excute subtract command");
} // namespace

void KRVSubtractOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                       KRVDrawingView* view)
{
    runOperation(QStringLiteral("sub"), subtractSourcesRemoved, subtractAlertMessage, view);
}

void KRVSubtractOperationCommand::boOperationResponce(const QString& type, KRVDrawingView* view)
{
    runBOOperation(type, subtractSourcesRemoved, subtractAlertMessage, view);
}
