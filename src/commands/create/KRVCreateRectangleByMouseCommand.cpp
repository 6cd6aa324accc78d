/*
 * Supplies the rectangle's class and corner radii to the base tool. The radius has no member of
 * its own here: the command panel holds it under one key, and both setting up a new shape and
 * applying a typed value go through that key.
 */
#include "commands/create/KRVCreateRectangleByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "shapes/KRVRectangle.h"

namespace {

const QString rectangleRadiusKey = QStringLiteral("rF");

} // namespace

KRVCreateRectangleByMouseCommand::KRVCreateRectangleByMouseCommand()
    : KRVCreateInRectByMouseCommand(QStringLiteral("wF"), QStringLiteral("hF"))
{
}

double KRVCreateRectangleByMouseCommand::cornerRadius() const
{
    return KRVCommandViewController::sharedCommandViewController().doubleForKey(rectangleRadiusKey);
}

void KRVCreateRectangleByMouseCommand::setCornerRadius(double radius)
{
    KRVCommandViewController::sharedCommandViewController().setDouble(radius, rectangleRadiusKey);
}

QString KRVCreateRectangleByMouseCommand::shapeClassName() const
{
    return KRVRectangle::className();
}

void KRVCreateRectangleByMouseCommand::setUpShape(KRVRectangle& shape)
{
    shape.setRadiusOfX(cornerRadius());
    shape.setRadiusOfY(cornerRadius());
}

void KRVCreateRectangleByMouseCommand::applyTypedValue(const QString& key, double value)
{
    if (key != rectangleRadiusKey)
        return;
    // Kept in the panel, so the next rectangle starts with it too.
    setCornerRadius(value);
    // Runs after the panel is updated because setUpShape reads the radius back from there; with no
    // rectangle under way there is nothing to change.
    if (const std::shared_ptr<KRVRectangle>& shape = creatingShape())
        setUpShape(*shape);
}
