#pragma once

#include "commands/create/KRVCreateInRectByMouseCommand.h"

// Draws a rectangle with rounded corners: click, move, click. The value view shows the
// width ("wF") and height ("hF") while the mouse moves and takes typed ones; the corner
// radius ("rF") applies to the rectangle under creation and to the next ones.
class KRVCreateRectangleByMouseCommand : public KRVCreateInRectByMouseCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateRectangleByMouseCommand"); }

    KRVCreateRectangleByMouseCommand();

    QString commandViewName() const override
    {
        return QStringLiteral("createRectangleWithRadiusView");
    }

    double cornerRadius() const;
    void setCornerRadius(double radius);

protected:
    QString shapeClassName() const override;
    void setUpShape(KRVRectangle& shape) override;
    // A value typed in a field being edited is applied before Return ends the rectangle.
    bool passesEndKeyOn() const override { return true; }
    void applyTypedValue(const QString& key, double value) override;
};
