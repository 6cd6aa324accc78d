#pragma once

#include "commands/create/KRVCreateStraightDimensionByMouseCommand.h"

// Dimensions the horizontal or the vertical distance between two clicked points. The two
// diagonals of the box the points span cut the plane into four sectors about its centre:
// the cursor in the left or right sector gives a vertical dimension on that side, in the
// upper or lower one a horizontal dimension.
class KRVCreateStraightDimensionVorHByMouseCommand
    : public KRVCreateStraightDimensionByMouseCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVCreateStraightDimensionVorHByMouseCommand");
    }

    // The side flag plays no part here.
    void setObjectValue(KRVStraightDimension& dimension, KRVPoint cursor, bool flag) override;

    // The sector of the cursor b seen from the centre a: 0 vertical on the right,
    // 1 horizontal above, 2 vertical on the left, 3 horizontal below.
    unsigned long directionFromPoint(KRVPoint a, KRVPoint b) const;

    // Measures between these points from now on, as the first two clicks do.
    void setMeasuredPoints(KRVPoint point0, KRVPoint point1);

protected:
    quint64 unsnappingKeys() const override { return 0; }
    void takeSecondPoint(KRVStraightDimension& dimension) override;

private:
    KRVPoint m_center;
};
