#pragma once

#include "annotations/KRVCircleDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"

struct DiameterDim_StructDF;
class KRVGeneralManager;

// The diameter of a circle: one line through the centre from one side of the circle to the
// other, running on past it at each end, an arrowhead at each crossing (A along the angle,
// B opposite) and the diameter as text. The radius dimension's twin; the base points hold
// none of the geometry.
//
// The setters register their inverse for a real change (the centre beyond KRVEqualPoints, a
// NaN always changes). setCenterPointValue writes the centre directly.
class KRVDiameterDimension : public KRVCircleDimension {
    PF_KEY_VALUE_CODING
public:
    // The kind's own style class.
    using StyleClass = KRVDiameterDimensionStyle;

    KRVDiameterDimension();

    static QString className() { return QStringLiteral("KRVDiameterDimension"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVDiameterDimensionTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    KRVDimensionStyleClass styleClass() const override
    {
        return &KRVMakeAnnotationStyle<KRVDiameterDimensionStyle>;
    }
    std::shared_ptr<KRVDiameterDimensionStyle> diameterStyle() const
    {
        return styleAs<KRVDiameterDimensionStyle>();
    }

    void setCenterOPoint(KRVPoint point);
    double diameter() const { return measuredLength(); }
    void setDiameter(double diameter) { setMeasuredLength(diameter); }
    // A, on the circle along the angle, and B opposite.
    KRVPoint firstArcPoint() const;
    KRVPoint secondArcPoint() const;

    double distance() const override { return m_length; }
    std::optional<pf::BezierPath> dimensionPath() override;
    std::optional<pf::BezierPath> supportPaths() override { return std::nullopt; }
    // Only in the normal condition; otherwise none and code 0.
    std::optional<pf::BezierPath> arrow1pathWithCode(int& code, double scaleFactor) override;
    std::optional<pf::BezierPath> arrow2pathWithCode(int& code, double scaleFactor) override;
    QString dimensionString() const override;
    // Following, the text spans the circle from B, or for angles that lie in (90, 270] on the
    // sheet from A, so that it reads left to right.
    void transformPoint(NSPoint& point, double& angle) const override;

    // Handles on A and B (none while edited; the centre has none) and the free text origin;
    // nobs 1 and 2 turn the line about the centre, 11 places the text.
    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    // A and B (never the centre); for the line highlight the dimension line.
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;

    // The base points are scratch for transforms; they are kept as a transform loads them
    // (point 3 the centre), so that they never hold values of their own, which the positional
    // record has no room for.
    void makeRealBounds() override;

    // Maps centre, A and a set text origin; the style is scaled by the new diameter over the
    // old. Undoable in the normal condition.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // The SXF record (KRVDimensionSXFExport.cpp): the common head, the style's part, the text.
    void archiveDDimensionToSXFStruct(DiameterDim_StructDF& record, KRVGeneralManager& general);

    // Scripting (KRVDiameterDimensionScripting.cpp). A make needs the centre and the diameter; the
    // direction is 0 unless given.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;

protected:
    // "dDim_diameter", "dDim_angle" and "dDim_centerPoint".
    const CodingKeys& codingKeys() const override;
    static pf::PropertyTableOf<KRVDiameterDimension>&
    withScriptingProperties(pf::PropertyTableOf<KRVDiameterDimension>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<KRVDiameterDimension>();
    }
};
