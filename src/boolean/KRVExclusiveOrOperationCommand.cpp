/*
 * Runs the exclusive or of the two selected shapes: runOperation computes it with the outline
 * engine or comes back through boOperationResponce for the other one.
 */
#include "boolean/KRVExclusiveOrOperationCommand.h"

namespace {
// replaceNewShapes takes any count but 1 as both sources.
constexpr int exclusiveOrSourcesRemoved = 2;
const QString exclusiveOrAlertMessage = QStringLiteral("fail to excute exclusiveOr command");
} // namespace

void KRVExclusiveOrOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    runOperation(QStringLiteral("exc"), exclusiveOrSourcesRemoved, exclusiveOrAlertMessage, view);
}

void KRVExclusiveOrOperationCommand::boOperationResponce(const QString& type, KRVDrawingView* view)
{
    runBOOperation(type, exclusiveOrSourcesRemoved, exclusiveOrAlertMessage, view);
}
