/*
 * Runs the same "sub" operation as the plain subtraction, but with a removal count of 1, so that
 * one source stays. The count goes along on the start, on boOperationResponce and on the tool's
 * answer.
 */
#include "boolean/KRVSubtractWithRemainOperationCommand.h"

namespace {
constexpr int subtractWithRemainSourcesRemoved = 1;
const QString subtractWithRemainAlertMessage =
    QStringLiteral("fail to excute subtract(remain) command");
} // namespace

void KRVSubtractWithRemainOperationCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    runOperation(QStringLiteral("sub"), subtractWithRemainSourcesRemoved,
                 subtractWithRemainAlertMessage, view);
}

void KRVSubtractWithRemainOperationCommand::boOperationResponce(const QString& type,
                                                                KRVDrawingView* view)
{
    runBOOperation(type, subtractWithRemainSourcesRemoved, subtractWithRemainAlertMessage, view);
}

// Overridden so that the count of 1 also reaches the handling of the tool's answer.
void KRVSubtractWithRemainOperationCommand::glOperationResponce(
    const QString& answer, KRVGLOperationController& controller)
{
    glOperationResponceRemoving(answer, controller, subtractWithRemainSourcesRemoved);
}
