#pragma once

#include "annotations/KRVCircleDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"

struct RadiusDim_StructDF;
class KRVGeneralManager;

// The radius of a circle or arc: a line from near the centre out along the angle to the
// circle and a little past it, one arrowhead on the circle at A (the radius along the angle
// from the centre), and the radius as text. The base points hold none of the geometry.
//
// setRadius and setAngle register their inverse for a real change (a NaN always changes);
// setCenterOPoint registers on every call. setCenterPointValue writes the centre directly.
class KRVRadiusDimension : public KRVCircleDimension {
    PF_KEY_VALUE_CODING
public:
    // The kind's own style class.
    using StyleClass = KRVRadiusDimensionStyle;

    KRVRadiusDimension();

    static QString className() { return QStringLiteral("KRVRadiusDimension"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVRadiusDimensionTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    KRVDimensionStyleClass styleClass() const override
    {
        return &KRVMakeAnnotationStyle<KRVRadiusDimensionStyle>;
    }
    std::shared_ptr<KRVRadiusDimensionStyle> radiusStyle() const
    {
        return styleAs<KRVRadiusDimensionStyle>();
    }

    void setCenterOPoint(KRVPoint point);
    double radius() const { return measuredLength(); }
    void setRadius(double radius) { setMeasuredLength(radius); }
    // A: where the arrowhead touches the circle.
    KRVPoint arcPoint() const;

    // The length of the drawn line (the radius without a style).
    double distance() const override;
    std::optional<pf::BezierPath> dimensionPath() override;
    std::optional<pf::BezierPath> supportPaths() override { return std::nullopt; }
    // Only in the normal condition; otherwise none and code 0.
    std::optional<pf::BezierPath> arrow1pathWithCode(int& code, double scaleFactor) override;
    // None; the code is left as it is.
    std::optional<pf::BezierPath> arrow2pathWithCode(int&, double) override { return std::nullopt; }
    QString dimensionString() const override;
    // Following, the text runs from the line's start outwards, or for angles that lie in
    // (90, 270] on the sheet from A back towards the centre.
    void transformPoint(NSPoint& point, double& angle) const override;

    // Handles on the centre and A (none while edited) and the free text origin; nob 1 turns
    // the line about the centre (Shift: in 15-degree steps), 11 places the text.
    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    // The centre and A; for the line highlight the dimension line.
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;

    // The base points are scratch for transforms; they are kept as a transform loads them
    // (point 3 the centre), so that they never hold values of their own, which the positional
    // record has no room for.
    void makeRealBounds() override;

    // Maps centre, A and a set text origin; the style is scaled by the new radius over the
    // old. Undoable in the normal condition.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // The SXF record (KRVDimensionSXFExport.cpp): the common head, the style's part, the text.
    void archiveRDimensionToSXFStruct(RadiusDim_StructDF& record, KRVGeneralManager& general);

    // Scripting (KRVRadiusDimensionScripting.cpp). A make needs the centre and the radius; the
    // direction is 0 unless given.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;

protected:
    // "rDim_radius", "rDim_angle" and "rDim_centerPoint".
    const CodingKeys& codingKeys() const override;
    static pf::PropertyTableOf<KRVRadiusDimension>&
    withScriptingProperties(pf::PropertyTableOf<KRVRadiusDimension>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<KRVRadiusDimension>();
    }
};
