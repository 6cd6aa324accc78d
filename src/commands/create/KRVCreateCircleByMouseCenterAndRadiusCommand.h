#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>

// Draws a circle by its centre (the first click) and a radius (the distance to the mouse),
// shown in the value view ("radius"). A radius typed while a circle is under creation applies
// at once; between creations it only stays in the field.
class KRVCreateCircleByMouseCenterAndRadiusCommand : public KRVCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVCreateCircleByMouseCenterAndRadiusCommand");
    }

    KRVCreateCircleByMouseCenterAndRadiusCommand();

    QString commandViewName() const override { return QStringLiteral("createWithRadiusView"); }
    void willBecomeCurrentCommandAtView(KRVDrawingView* view) override;
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    double radius() const;
    void setRadius(double radius);
    // The circle gets the square of side twice the radius around the centre.
    void makeCircleRealBounds(KRVCircle& circle, KRVPoint center) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    std::shared_ptr<KRVCircle> m_newObject;
    KRVPoint m_oCenterPoint;
};
