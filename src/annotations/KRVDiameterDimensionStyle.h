#pragma once

#include "annotations/KRVRadiusDimensionStyle.h"

struct DiameterDim_StructDF;
class KRVGeneralManager;

// The style of a diameter dimension: one line through the centre from corner2 past the
// circle on the far side (angle + 180) to corner1 past it on the near side (angle), with
// arrowhead 1 on the near crossing and arrowhead 2 on the far one. Position 1 puts an
// arrowhead inside the circle pointing out, any other position outside pointing in. The
// spaces, extras and support lines draw nothing.
class KRVDiameterDimensionStyle : public KRVDimensionStyle {
public:
    static std::shared_ptr<KRVDimensionStyle> make()
    {
        return std::make_shared<KRVDiameterDimensionStyle>();
    }
    static QString className() { return QStringLiteral("KRVDiameterDimensionStyle"); }
    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override;

    // The base style's record and copy hold all of this style: its own lists are empty.
    static QStringList keysForStoreProperties() { return {}; }
    static QStringList keysForCopyProperties() { return {}; }

    unsigned long dimensionPointsFromCenter(KRVPoint center, double diameter, double angle,
                                            KRVPoint (&q)[2]) const;
    std::optional<pf::BezierPath> dimensionPathFromCenter(KRVPoint center, double diameter,
                                                          double angle);
    std::optional<pf::BezierPath> arrow1BezierPathFromCenter(KRVPoint center, double diameter,
                                                             double angle, double scaleFactor);
    std::optional<pf::BezierPath> arrow2BezierPathFromCenter(KRVPoint center, double diameter,
                                                             double angle, double scaleFactor);

    // The SXF record's lines and arrows of the dimension (KRVDimensionSXFExport.cpp), moved by
    // the dimension's export offset.
    void archiveDDimensionStyleToSXFStruct(DiameterDim_StructDF& record,
                                           KRVGeneralManager& general) const;

protected:
    std::shared_ptr<KRVDimensionStyle> makeStyleOfSameClass() const override { return make(); }
};
