/*
 * Runs the division through the base class: the event entry starts runOperation with "div", the
 * response entry passes on the type it is given, and both use the same source count and alert
 * text.
 */
#include "boolean/KRVCutAndDivideOperationCommand.h"

namespace {
constexpr int cutAndDivideSourcesRemoved = 2;
const QString cutAndDivideAlertMessage = QStringLiteral("fail to excute divide command");
} // namespace

void KRVCutAndDivideOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                           KRVDrawingView* view)
{
    runOperation(QStringLiteral("div"), cutAndDivideSourcesRemoved, cutAndDivideAlertMessage, view);
}

void KRVCutAndDivideOperationCommand::boOperationResponce(const QString& type, KRVDrawingView* view)
{
    runBOOperation(type, cutAndDivideSourcesRemoved, cutAndDivideAlertMessage, view);
}
