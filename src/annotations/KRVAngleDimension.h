#pragma once

#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVDimension.h"

struct AngularDim_StructDF;
class KRVGeneralManager;

// The angle between two directions from a common centre: an arc of the radius from the start
// angle sweeping counter-clockwise by the angle (the measured value), radial support lines
// and an arrowhead at each end. A2, the start point, carries arrowhead 2 and support line 2;
// A1, the end point, arrowhead 1 and support line 1.
//
// The base points hold none of the geometry: a transform works in them, and they are carried
// along, moved and mapped with the shape. The arc is
// rebuilt when the application's default flatness changes.
class KRVAngleDimension : public KRVDimension {
    PF_KEY_VALUE_CODING
public:
    // The kind's own style class.
    using StyleClass = KRVAngleDimensionStyle;

    // Centre at the origin, radius and angles 0; follows the default flatness.
    KRVAngleDimension();

    static QString className() { return QStringLiteral("KRVAngleDimension"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVAngleDimensionTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    KRVDimensionStyleClass styleClass() const override
    {
        return &KRVMakeAnnotationStyle<KRVAngleDimensionStyle>;
    }
    std::shared_ptr<KRVAngleDimensionStyle> angleStyle() const
    {
        return styleAs<KRVAngleDimensionStyle>();
    }

    // Undoable: inverse registered for a real change (a NaN always changes).
    KRVPoint centerOPoint() const { return m_centerPoint; }
    void setCenterOPoint(KRVPoint point);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double degrees);
    double angle() const { return m_angle; }
    void setAngle(double degrees);
    // "{x, y, z}"; the setter goes through setCenterOPoint.
    QString centerPointValue() const;
    void setCenterPointValue(const QString& text);
    // The start and the end of the arc.
    KRVPoint startArcPoint() const;
    KRVPoint endArcPoint() const;

    // An angle has no length.
    double distance() const override { return 0; }
    std::optional<pf::BezierPath> dimensionPath() override;
    std::optional<pf::BezierPath> supportPaths() override;
    std::optional<pf::BezierPath> support1Path() override;
    std::optional<pf::BezierPath> support2Path() override;
    // Only in the normal condition; otherwise none and code 0.
    std::optional<pf::BezierPath> arrow1pathWithCode(int& code, double scaleFactor) override;
    std::optional<pf::BezierPath> arrow2pathWithCode(int& code, double scaleFactor) override;
    QString dimensionString() const override;
    // Following, the frame stands at the centre with its x axis along the arc's tangent at
    // the arrangement's column (end, middle or start) and its y axis along the radius, turned
    // so that the text stays upright on the sheet.
    void transformPoint(NSPoint& point, double& angle) const override;
    NSPoint drawPointFromDistance(double distance, KRVSize size, int arrange) override;

    // Handles on the centre, A2 and A1 (none while edited) and the free text origin; nob 1
    // A2, 3 A1, 11 the text origin. Either end handle sets the radius only.
    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    // Centre, A2, A1; for the line highlight the support lines (the arc offers no point).
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override;
    bool isElementOverRect(KRVRect rect) override;

    // The base points are scratch for transforms; they are kept as a transform loads them
    // (point 3 the centre), so that they never hold values of their own, which the positional
    // record has no room for.
    void makeRealBounds() override;
    void moveBySize(KRVSize delta) override;
    // A mirror keeps the arc counter-clockwise from its start; the style is scaled by the new
    // radius over the old.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();
    std::shared_ptr<KRVShape> copy() const override;

    // The base keys, then "aDim_radius", "aDim_startAngle", "aDim_angle" (doubles) and
    // "aDim_centerPoint" (text; the origin when missing).
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // The SXF record (KRVDimensionSXFExport.cpp): the common head, the style's part, the text.
    void archiveADimensionToSXFStruct(AngularDim_StructDF& record, KRVGeneralManager& general);

    // Scripting (KRVAngleDimensionScripting.cpp). A make needs the centre, the radius and the
    // swept angle; the start angle ("scriptingDirection") is 0 unless given.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;

protected:
    static pf::PropertyTableOf<KRVAngleDimension>&
    withScriptingProperties(pf::PropertyTableOf<KRVAngleDimension>&& table);
    // The centre, the radius, the start angle and the swept angle.
    KindValuesRestore kindValuesRestore() const override;
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<KRVAngleDimension>();
    }

private:
    void refreshIfReplayingGeometry();
    // The text's column (0 end, 1 middle, 2 start) and the direction of its anchor.
    int textColumn() const;
    double textAnchorDirection() const;
    // Whether the anchor points into the upper half of the sheet; in the lower half the frame
    // is turned round, so that the text stays upright.
    bool isTextInUpperHalf() const;

    KRVPoint m_centerPoint{};
    double m_radius = 0;
    double m_startAngle = 0;
    double m_angle = 0;
};
