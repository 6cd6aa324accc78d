#pragma once

#include "annotations/KRVDimensionStyle.h"
#include "geometry/KRVPoint.h"

struct RadiusDim_StructDF;
class KRVGeneralManager;

// The style of a radius dimension: one line from near the centre out along the angle to
// corner1 past the circle, and arrowhead 1 on the circle. space1 is the line's start from the
// centre; a negative space starts it on the far side, so that the line crosses the centre.
// Arrow position 1 puts the arrowhead inside the circle pointing out, any other position
// outside pointing in. The other lengths, the second arrow and the support lines are kept
// but draw nothing.
class KRVRadiusDimensionStyle : public KRVDimensionStyle {
public:
    static std::shared_ptr<KRVDimensionStyle> make()
    {
        return std::make_shared<KRVRadiusDimensionStyle>();
    }
    static QString className() { return QStringLiteral("KRVRadiusDimensionStyle"); }
    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override;

    // The base style's record and copy hold all of this style: its own lists are empty.
    static QStringList keysForStoreProperties() { return {}; }
    static QStringList keysForCopyProperties() { return {}; }

    // The start and end of the line; always 1.
    unsigned long dimensionPointsFromCenter(KRVPoint center, double radius, double angle,
                                            KRVPoint (&q)[2]) const;
    // Cached.
    std::optional<pf::BezierPath> dimensionPathFromCenter(KRVPoint center, double radius,
                                                          double angle);
    // Cached; none at position 0.
    std::optional<pf::BezierPath> arrow1BezierPathFromCenter(KRVPoint center, double radius,
                                                             double angle, double scaleFactor);

    // The SXF record's lines and arrows of the dimension (KRVDimensionSXFExport.cpp), moved by
    // the dimension's export offset.
    void archiveRDimensionStyleToSXFStruct(RadiusDim_StructDF& record,
                                           KRVGeneralManager& general) const;

protected:
    std::shared_ptr<KRVDimensionStyle> makeStyleOfSameClass() const override { return make(); }
};
