#pragma once

#include "shapes/KRVRectangle.h"

struct Circle_StructDF;
struct Ellipse_StructDF;
class SVGShapeWriter;

// A circle or an ellipse inscribed in a turned rectangle: the axes are the rectangle's width
// and height, the centre its centre, the turn its angle. Whether it is an ellipse is decided
// from the width and height each time, within a tolerance that grows with the section's
// scale. Everything else (data, setters, transforms, corner points and bounds, handles,
// resize by mouse, element moves, coding) is the rectangle's.
class KRVCircle : public KRVRectangle {
    PF_KEY_VALUE_CODING
public:
    // A rectangle that is curved and follows the default flatness.
    KRVCircle();
    ~KRVCircle() override;

    static QString className() { return QStringLiteral("KRVCircle"); }
    QString classNameForCoder() const override { return className(); }
    bool acceptSVGWriter(SVGShapeWriter& writer) override;
    QStringList classHierarchyForCoder() const override;
    // SXF records (KRVCircleSXFExport.cpp). The composite curve of a filled circle or ellipse
    // is traced by two half arcs of the file's own kind.
    void archiveCircleToSXFStruct(Circle_StructDF& record, KRVGeneralManager& general) const;
    void archiveEllipseToSXFStruct(Ellipse_StructDF& record, KRVGeneralManager& general) const;
    std::vector<sxf::Feature> compositeCurveElements(long count,
                                                     KRVGeneralManager& general) override;

    // max(width, height) / 2.
    double radius() const;
    // The rectangle's centre (z 0); it does not move when the rectangle turns.
    KRVPoint centerOPoint() const;
    bool isEllipse() const;
    // The circle of `radius` about the origin onto the shape, and back; made on every call.
    pf::AffineTransform regularTransformAdvance();
    pf::AffineTransform invertTransformAdvance();

    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;
    // The ellipse inscribed in the local rectangle under cgRegularTransform; kept.
    std::optional<QPainterPath> cgPathRefWithRatio(float ratio) override;
    double areaOfShape() const override;
    double lengthOfShape() const override;

    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;
    bool isElementInRect(KRVRect rect, QVariantMap& record) override;
    // 1 with the turn parameter in (0, 1] where the outline passes through the snap rect;
    // KRVNotFound when it does not.
    virtual unsigned long snappedPointAtRectParameter(KRVRect rect, double& parameter);
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    std::optional<KRVSnappingEllipse> snappingEllipse() const override;

    static QStringList keysForEditProperties();

    // Scripting (KRVCircleScripting.cpp): centre and radii. The radius setters keep the centre
    // and do nothing while the rectangle is still the zero rect; the centre is read only. A
    // make under "circles" needs the centre and a radius, under "ellipses" both radii.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    void setScriptingRadius(double radius);
    void setHorizontalRadius(double radius);
    void setVerticalRadius(double radius);

protected:
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVCircle>&
    withScriptingProperties(pf::PropertyTableOf<KRVCircle>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;
};
