#pragma once

#include "annotations/KRVDimensionStyle.h"
#include "geometry/KRVPoint.h"

struct AngularDim_StructDF;
class KRVGeneralManager;

// The style of an angle dimension: an arc about the centre from the start angle s sweeping
// counter-clockwise by the angle w, and two radial support lines.
//
// Support line 2 lies along the start direction, support line 1 along the end direction
// s + w; each starts its space out from the centre and runs its extra past the arc. The
// corners are lengths along the arc, turned into angles at the dimension's radius: corner2
// before the start, corner1 past the end. Arrowhead 1 sits on the end of the arc, arrowhead
// 2 on its start, their bodies along the tangent: position 1 back along the arc, any other
// beyond its end. The arc takes the application's default flatness when it is built.
class KRVAngleDimensionStyle : public KRVDimensionStyle {
public:
    static std::shared_ptr<KRVDimensionStyle> make()
    {
        return std::make_shared<KRVAngleDimensionStyle>();
    }
    static QString className() { return QStringLiteral("KRVAngleDimensionStyle"); }
    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override;

    // The base style's record and copy hold all of this style: its own lists are empty.
    static QStringList keysForStoreProperties() { return {}; }
    static QStringList keysForCopyProperties() { return {}; }

    // The corners as degrees of arc at the dimension's radius; 0 for a radius that is not
    // positive or an angle that comes out as no finite number (a corner on a vanishing arc
    // has no angle).
    float corner1Angle() const;
    float corner2Angle() const;
    static float cornerAngle(double corner, double radius);

    std::optional<pf::BezierPath> support1PathFromCenter(KRVPoint center, double radius,
                                                         double startAngle, double angle) const;
    std::optional<pf::BezierPath> support2PathFromCenter(KRVPoint center, double radius,
                                                         double startAngle, double angle) const;
    // Cached: support line 2 then 1; none (not cached) with both off.
    std::optional<pf::BezierPath> supportPathsFromCenter(KRVPoint center, double radius,
                                                         double startAngle, double angle);
    // Cached.
    std::optional<pf::BezierPath> dimensionPathFromCenter(KRVPoint center, double radius,
                                                          double startAngle, double angle);
    // Cached; none at position 0.
    std::optional<pf::BezierPath> arrow1BezierPathFromCenter(KRVPoint center, double radius,
                                                             double startAngle, double angle,
                                                             double scaleFactor);
    std::optional<pf::BezierPath> arrow2BezierPathFromCenter(KRVPoint center, double radius,
                                                             double startAngle, double angle,
                                                             double scaleFactor);
    // Support line 2 (q[0], q[1]; bit 1) and 1 (q[2], q[3]; bit 2) for the lines drawn.
    unsigned long supportPointsFromCenter(KRVPoint center, double radius, double startAngle,
                                          double angle, KRVPoint (&q)[4]) const;

    // The SXF record's lines and arrows of the dimension (KRVDimensionSXFExport.cpp), moved by
    // the dimension's export offset.
    void archiveADimensionStyleToSXFStruct(AngularDim_StructDF& record,
                                           KRVGeneralManager& general) const;

protected:
    std::shared_ptr<KRVDimensionStyle> makeStyleOfSameClass() const override { return make(); }

private:
    double dimensionRadius() const;
};
