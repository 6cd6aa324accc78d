#pragma once

#include "commands/create/KRVCreateInRectByMouseCommand.h"

// Draws the circle or ellipse inscribed in the rectangle that two clicks span, with the
// width ("width") and height ("height") in the value view.
class KRVCreateCircleByMouseOnRectCommand : public KRVCreateInRectByMouseCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateCircleByMouseOnRectCommand"); }

    KRVCreateCircleByMouseOnRectCommand();

    QString commandViewName() const override { return QStringLiteral("createRectangleView"); }

protected:
    QString shapeClassName() const override;
    // Return and Enter end the circle at once: a field being edited keeps its text.
    bool passesEndKeyOn() const override { return false; }
};
