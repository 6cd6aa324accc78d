#pragma once

#include "commands/core/KRVCommand.h"

class KRVDimension;
class KRVRadiusDimension;
struct KRVSnappedShape;

// Dimensions the radius of the circle or arc under the press: the dimension takes its
// centre and radius and turns towards the mouse until the next click fixes it. Only a shape
// of exactly the circle class that is no ellipse, or of exactly the arc class, is taken: an
// ellipse, an ellipse arc or any other shape is refused with a beep.
//
// The diameter tool runs the same two clicks and overrides the steps below.
class KRVCreateRadiusDimensionByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateRadiusDimensionByMouseCommand"); }

    KRVCreateRadiusDimensionByMouseCommand();

    QString commandViewName() const override { return QStringLiteral("createDimensionView"); }

    // The centre and radius of the record's shape; false when the shape is refused.
    static bool createRadiusDimension(KRVRadiusDimension& dimension, const KRVSnappedShape& picked);
    // The dimension points from its centre towards the cursor; the flag plays no part.
    virtual void setObjectValue(KRVDimension& dimension, KRVPoint cursor, bool flag) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

    virtual QString dimensionClassName() const;
    // The dimension's centre and size from the picked shape; false when it is refused.
    virtual bool takeShape(KRVDimension& dimension, const KRVSnappedShape& picked) const;
    // What the status line says when the picked shape is refused.
    virtual QString refusedShapeReason() const;
};
