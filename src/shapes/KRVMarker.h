#pragma once

#include "shapes/KRVShape.h"

struct Point_Marker_StructDF;
class SVGShapeWriter;

// A point symbol: one of the application's marker figures (KRVAppDelegate), scaled, turned
// counter-clockwise by an angle and placed with its centre on a point. Its size is fixed on
// paper: the figure grows with the section's scale factor, so a marker looks the same at every
// drawing scale. It is drawn as a stroked figure only (no fill, hatch, dash or shadow) and is
// not edited point by point; the four base points are not used.
//
// The marker code is stored as given, so files and imports keep whatever code they carry; a
// code without a figure (anything but 1 to 7) draws nothing, yet the marker keeps its square
// bounds and can still be picked, moved and given a proper code.
//
// Setters register their inverse (the centre always, the others only on a change) and refresh
// the shape only while undoing or redoing; in a forward change the caller makes the bounds.
// Values that are no finite numbers are refused: they would leave bounds no index can hold.
class KRVMarker : public KRVShape {
    PF_KEY_VALUE_CODING
public:
    // Code 1, scale 1, angle 0, centre at the origin; neither curved nor an area, not
    // editable, without shadow, hatch, dash or fill.
    KRVMarker();
    ~KRVMarker() override;

    static QString className() { return QStringLiteral("KRVMarker"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVMarkerTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;
    // The SXF record (KRVMarkerSXFExport.cpp): layer and colour, no line type or width.
    void archiveMarkerToSXFStruct(Point_Marker_StructDF& record, KRVGeneralManager& general) const;

    KRVPoint centerOPoint() const { return m_centerPoint; }
    void setCenterOPoint(KRVPoint point);
    long markerCode() const { return m_markerCode; }
    void setMarkerCode(long code);
    float rotatedAngle() const { return m_rotatedAngle; }
    void setRotatedAngle(float degrees);
    float markerScale() const { return m_markerScale; }
    void setMarkerScale(float scale);
    // The centre's text form "{x, y, z}"; setting reads the first three numbers and goes
    // through setCenterOPoint.
    QString centerPointValue() const;
    void setCenterPointValue(const QString& text);

    // The figure of the code mapped by scale (sx, sy), then the turn, then the move to the
    // centre: a figure point q goes to R(angle)·S·q + centre. None for a code without a figure.
    static std::optional<pf::BezierPath>
    bezierPathFromCenter(NSPoint center, float angle, float scaleX, float scaleY, long code);
    // The figure at markerScale × scaleFactor / ratio, cached until the bounds are remade: a
    // cached figure is answered whatever the ratio.
    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;
    // The square of side |markerScale| × scaleFactor × 2.5 around the centre, the section's
    // scale factor taken in single precision; then the caches are dropped.
    void makeRealBounds() override;

    // Anywhere in the bounds, also where the figure has no line; the range is not used.
    bool isUnderPoint(KRVPoint point, double range) override;
    // Only to the centre (kind 1), only with the corner bit of the mask.
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;

    // One square of the side on the centre, in the handle colour, unless invisible or editing.
    void drawHandlesWithReal(double side) override;
    // A marker is sized through its scale, never by a handle: the base's handles on the bounds
    // are neither drawn nor found, so a press there picks the marker rather than starting a
    // resize that could change nothing.
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;

    // Undoable; z is kept.
    void moveBySize(KRVSize delta) override;
    // Maps the centre and a reference point along the figure's own x axis: a uniform scale
    // multiplies the marker scale, a turn adds its angle (brought into [0, 360)), a non-uniform
    // scale takes its factor along the figure's x axis. A mapping that mirrors turns the figure
    // as its mirror image lies, since every figure is symmetric about its own y axis. The mode
    // does not matter. Undo puts the very values back.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The centre, scale and angle.
    GeometryRestore geometryRestore() const override;

    // The base copy, then the marker's copy list with registration off; the centre travels as
    // its text form.
    // Edited in its palette, not in the view.
    void startEditingWithEvent(const pf::Event*, KRVGraphicView& view) override
    {
        startEditingInPalette(view);
    }
    std::shared_ptr<KRVShape> copy() const override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // The base's keys, then "marker_centerPoint" (the text form), "marker_code" (32-bit),
    // "marker_scale" and "marker_rotationAngle" (floats).
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVMarkerScripting.cpp). A make takes the centre from "xOrigin" and
    // "yOrigin", which change nothing later. A type code outside 1 to 7 and a magnification
    // of 0 or less answer -10007, a value that is no finite number -1700; the marker stays.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    void setScriptingRotationAngle(double degrees);
    QVariant scriptingType() const;
    // A code outside the marker types gives type 1.
    void setScriptingType(const QVariant& value);
    void setScriptingTypeCode(long code);
    void setScriptingMagnification(double scale);

protected:
    static pf::PropertyTableOf<KRVMarker>&
    withScriptingProperties(pf::PropertyTableOf<KRVMarker>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;

private:
    // makeRealBounds and didChangeBounds while the undo manager undoes or redoes.
    void refreshBoundsIfReplaying();
    // Undo and redo of a transform: the values as they were, registering the ones replaced.
    void restoreGeometry(KRVPoint center, float scale, float angle);

    KRVPoint m_centerPoint{};
    long m_markerCode = 1;
    float m_rotatedAngle = 0;
    float m_markerScale = 1;
};
