/*
 * Gives the two-click rectangle tool its value field names and the class of shape to create.
 */
#include "commands/create/KRVCreateCircleByMouseOnRectCommand.h"

#include "shapes/KRVCircle.h"

KRVCreateCircleByMouseOnRectCommand::KRVCreateCircleByMouseOnRectCommand()
    : KRVCreateInRectByMouseCommand(QStringLiteral("width"), QStringLiteral("height"))
{
}

QString KRVCreateCircleByMouseOnRectCommand::shapeClassName() const
{
    return KRVCircle::className();
}
