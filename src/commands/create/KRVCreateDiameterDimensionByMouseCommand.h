#pragma once

#include "commands/create/KRVCreateRadiusDimensionByMouseCommand.h"

class KRVDiameterDimension;

// Dimensions the diameter of the circle under the press: any circle, ellipses and ellipse
// arcs included, whose real bounds' width is the diameter. Other shapes are refused.
class KRVCreateDiameterDimensionByMouseCommand : public KRVCreateRadiusDimensionByMouseCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVCreateDiameterDimensionByMouseCommand");
    }

    static bool createDiameterDimension(KRVDiameterDimension& dimension,
                                        const KRVSnappedShape& picked);
    void setObjectValue(KRVDimension& dimension, KRVPoint cursor, bool flag) const override;

protected:
    QString dimensionClassName() const override;
    bool takeShape(KRVDimension& dimension, const KRVSnappedShape& picked) const override;
    QString refusedShapeReason() const override;
};
