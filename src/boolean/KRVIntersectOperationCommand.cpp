/*
 * Starts the overlap as operation "int" and passes on the type that boOperationResponce brings,
 * with the same removal count and alert text on both paths.
 */
#include "boolean/KRVIntersectOperationCommand.h"

namespace {
constexpr int intersectSourcesRemoved = 2;
const QString intersectAlertMessage = QStringLiteral("fail to excute intersect command");
} // namespace

void KRVIntersectOperationCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                        KRVDrawingView* view)
{
    runOperation(QStringLiteral("int"), intersectSourcesRemoved, intersectAlertMessage, view);
}

// The type comes from the caller here, not from the fixed "int".
void KRVIntersectOperationCommand::boOperationResponce(const QString& type, KRVDrawingView* view)
{
    runBOOperation(type, intersectSourcesRemoved, intersectAlertMessage, view);
}
