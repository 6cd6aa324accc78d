#pragma once

#include "commands/core/KRVCommand.h"

class KRVCreationLoop;
class KRVStraightDimension;

// Dimensions the true distance between two clicked points: the first click (the press that
// starts the tool) and the second fix the measured points, the third places the dimension
// line, which follows the mouse on either side of them. Meta held keeps the mouse point
// unsnapped. The dimension shows from the first move after the second click; no key ends
// the tool.
//
// The horizontal-or-vertical and right-angle tools run the same three clicks and differ in
// what they measure: they override the steps below.
class KRVCreateStraightDimensionByMouseCommand : public KRVCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVCreateStraightDimensionByMouseCommand");
    }

    KRVCreateStraightDimensionByMouseCommand();

    QString commandViewName() const override { return QStringLiteral("createDimensionView"); }

    // Lays the dimension out for the cursor (section coordinates). A side flag set keeps the
    // measured points in their order; cleared, they swap and the direction turns by 180°.
    // The dimension line lies on the cursor's side at the cursor's distance from them.
    virtual void setObjectValue(KRVStraightDimension& dimension, KRVPoint cursor, bool flag);

    // The measured points and their direction as the last use left them.
    KRVPoint point0() const { return m_point0; }
    KRVPoint point1() const { return m_point1; }
    double angle() const { return m_angle; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

    // What the press must find before anything is made; false refuses it with a beep.
    virtual bool pickBeforeCreating(KRVDrawingView*) { return true; }
    // The first measured point from the press.
    virtual void takeStart(KRVCreationLoop& loop, const pf::Event& press);
    // The modifier keys that keep the mouse point unsnapped.
    virtual quint64 unsnappingKeys() const;
    // Each mouse point before the second click.
    virtual void followBeforeSecondClick(KRVPoint) {}
    // The second click at the point, after it became point 1.
    virtual void takeSecondPoint(KRVStraightDimension& dimension);
    // The direction when the measured points are swapped.
    virtual double swappedAngle() const;

    KRVPoint m_point0;
    KRVPoint m_point1;
    double m_angle = 0;
};
