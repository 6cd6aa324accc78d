#pragma once

#include "annotations/KRVDimension.h"

class KRVDimensionStyle;

// A dimension of a circle or arc measured from its centre along an angle: the radius and the
// diameter dimensions. It holds the centre, the angle and the measured length (the radius or
// the diameter) and gives both kinds what they do alike with them: the angle's and length's
// undo, the centre's text form, moving, transforming, copying and the keyed archive. The base
// points hold none of the geometry: a transform works in them, and they are carried along,
// moved and mapped with the shape.
class KRVCircleDimension : public KRVDimension {
public:
    KRVPoint centerOPoint() const { return m_centerPoint; }
    double angle() const { return m_angle; }
    // Registers its inverse for a real change (a NaN always changes).
    void setAngle(double degrees);
    QString centerPointValue() const;
    // Writes the centre directly.
    void setCenterPointValue(const QString& text);

    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override;
    void moveBySize(KRVSize delta) override;
    std::shared_ptr<KRVShape> copy() const override;

    // The base keys, then the length and the angle (doubles) and the centre's text, under the
    // kind's own keys (codingKeys).
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

protected:
    // The archive keys of the length, the angle and the centre.
    struct CodingKeys {
        QString length;
        QString angle;
        QString center;
    };
    virtual const CodingKeys& codingKeys() const = 0;

    double measuredLength() const { return m_length; }
    // Registers its inverse for a real change (a NaN always changes).
    void setMeasuredLength(double length);
    // While undo or redo replays a change, the text and the bounds follow the geometry.
    void refreshIfReplayingGeometry();
    // The kinds' transform: maps the centre, the point of the circle along the angle (the
    // measured length is `radii` radii) and a set text origin; a free text turns with the
    // line. The style is scaled by the old length over the new. Undoable in the normal
    // condition.
    void transformateAroundCentre(const pf::AffineTransform& transform, unsigned long mode,
                                  double radii, KRVDimensionStyle* style);
    // The centre, the angle and the length.
    KindValuesRestore kindValuesRestore() const override;

    KRVPoint m_centerPoint{};
    double m_angle = 0;
    double m_length = 0;
};
