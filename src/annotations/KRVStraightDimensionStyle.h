#pragma once

#include "annotations/KRVDimensionStyle.h"
#include "geometry/KRVPoint.h"

struct LinearDim_StructDF;
class KRVGeneralManager;

// The style of a straight dimension. Points are the dimension's base points (0 and 1 the
// measured points, 2 the start of the dimension line), with its distance and angle; the
// end of the dimension line is point 2 moved by the distance along the angle.
//
// Support line 1 runs from point 1 towards the line's end, support line 2 from point 0
// towards point 2: each starts its space past the measured point and runs its extra past
// the dimension line. The dimension line runs corner2 before point 2 and corner1 past its
// end. Arrowhead 1 sits on the end, arrowhead 2 on point 2; position 1 lays the body along
// the line towards the other end, any other position beyond its end. Negative lengths are
// used with their sign.
class KRVStraightDimensionStyle : public KRVDimensionStyle {
public:
    static std::shared_ptr<KRVDimensionStyle> make()
    {
        return std::make_shared<KRVStraightDimensionStyle>();
    }
    static QString className() { return QStringLiteral("KRVStraightDimensionStyle"); }
    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override;

    // The base style's record and copy hold all of this style: its own lists are empty.
    static QStringList keysForStoreProperties() { return {}; }
    static QStringList keysForCopyProperties() { return {}; }

    // Single support lines, built on every call; none when switched off.
    std::optional<pf::BezierPath> support1PathFromPoints(const KRVFourPoints& points,
                                                         double distance, double angle) const;
    std::optional<pf::BezierPath> support2PathFromPoints(const KRVFourPoints& points,
                                                         double distance, double angle) const;
    // Cached: support line 1 then 2 as one path; none (not cached) with both off.
    std::optional<pf::BezierPath> supportPathsFromPoints(const KRVFourPoints& points,
                                                         double distance, double angle);
    std::optional<pf::BezierPath> dimensionPathFromPoints(const KRVFourPoints& points,
                                                          double distance, double angle);
    // Cached; none at position 0.
    std::optional<pf::BezierPath> arrow1BezierPathFromPoints(const KRVFourPoints& points,
                                                             double distance, double angle,
                                                             double scaleFactor);
    std::optional<pf::BezierPath> arrow2BezierPathFromPoints(const KRVFourPoints& points,
                                                             double distance, double angle,
                                                             double scaleFactor);
    // Start and end of support line 1 (q[0], q[1]; bit 1) and 2 (q[2], q[3]; bit 2) for the
    // lines drawn; the others are left as they were.
    unsigned long supportPointsFromPoints(const KRVFourPoints& points, KRVPoint (&q)[4],
                                          double distance, double angle) const;
    // The two ends of the dimension line; always 1.
    unsigned long dimensionPointsFromPoints(const KRVFourPoints& points, KRVPoint (&q)[2],
                                            double distance, double angle) const;

    // The SXF record's lines and arrows of the dimension (KRVDimensionSXFExport.cpp), moved by
    // the dimension's export offset.
    void archiveSDimensionStyleToSXFStruct(LinearDim_StructDF& record,
                                           KRVGeneralManager& general) const;

protected:
    std::shared_ptr<KRVDimensionStyle> makeStyleOfSameClass() const override { return make(); }
};
