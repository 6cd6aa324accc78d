#pragma once

#include "shapes/KRVCircle.h"

#include <optional>

struct Ellipse_Arc_StructDF;
class SVGShapeWriter;

// An arc of the ellipse inscribed in a turned rectangle: the circle's geometry plus a start
// angle, an end angle and a direction. Filled it is the elliptic sector closed through the
// centre; stroked, only the curve. Bounds, handles and element records are the
// circle's and so describe the whole rectangle.
//
// The angles are parameter angles, not directions seen from the centre: the point of angle a
// is centre + (w/2)·cos a along the width axis + (h/2)·sin a along the height axis, that is
// the point at angle a on the circle of `radius` mapped by regularTransformAdvance. On a
// flat ellipse the point of parameter 45 lies at the direction atan(h/w) from the centre.
// Counter-clockwise and clockwise are meant in the ellipse's own frame.
//
// Until both angles are set (a creation command sets them) the shape is the whole ellipse
// without a fill and is never hit.
class KRVEllipseArc : public KRVCircle {
    PF_KEY_VALUE_CODING
public:
    // The "not set" value of an angle: 2^63, the largest integer of the old form as a double.
    static constexpr double angleNotSet = 9223372036854775808.0;

    KRVEllipseArc();
    ~KRVEllipseArc() override;

    static QString className() { return QStringLiteral("KRVEllipseArc"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVEllipseArcTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;
    QStringList classHierarchyForCoder() const override;
    // The SXF record (KRVEllipseArcSXFExport.cpp); a filled ellipse arc's composite curve as
    // a circular arc's (KRVArc).
    void archiveEllipseArcToSXFStruct(Ellipse_Arc_StructDF& record,
                                      KRVGeneralManager& general) const;
    bool archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                               long count) const override;
    std::vector<sxf::Feature> compositeCurveElements(long count,
                                                     KRVGeneralManager& general) override;

    // Undoable setters: a real change registers its inverse; the cached paths are dropped;
    // while undoing or redoing the bounds are remade and redrawn. An angle that is no finite
    // number is refused with a warning and changes nothing.
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double degrees);
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double degrees);
    bool clockwise() const { return m_clockwise; }
    void setClockwise(bool clockwise);
    bool clockwiseValue() const { return m_clockwise; }
    void setClockwiseValue(bool clockwise) { setClockwise(clockwise); }
    bool anglesAreSet() const;

    // Whether the direction of parameter angle a (degrees) lies on the sweep as the stroke
    // path draws it, ends included; every direction while the angles are not set.
    bool sweepContainsAngle(double degrees) const;

    // The arc (the whole ellipse while the angles are not set, then not kept) and the sector
    // (none while the angles are not set), in section coordinates.
    pf::BezierPath strokePath();
    std::optional<pf::BezierPath> fillPath();
    // The arc and the sector as Qt paths: the arc is kept (in the shape's kept-path slot) once
    // the angles are set, the whole ellipse before is made on every call; the sector is kept
    // and none while the angles are not set. The outline road takes the arc.
    QPainterPath strokeCGPathRef();
    void setStrokeCGPathRef(std::optional<QPainterPath> path) { setCgPathRef(std::move(path)); }
    std::optional<QPainterPath> fillCGPathRef();
    void setFillCGPathRef(std::optional<QPainterPath> path) { m_fillCGPath = std::move(path); }
    std::optional<QPainterPath> cgPathRefWithRatio(float ratio) override;
    // The closed sector with its straight sides written as cubic segments, made on every call.
    pf::BezierPath glPath();

    // Measured on the paths flattened with flatness 0.1: the sector's area (0 while the angles
    // are not set) and the arc's length (the whole ellipse's then).
    double areaOfShape() const override;
    double lengthOfShape() const override;

    void clearCacheValue() override;
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    // The sector for fill and hatch (none while the angles are not set), the arc for the
    // stroke.
    void drawInImageWithScale(const KRVImageDrawing& drawing) override;

    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementOverRect(KRVRect rect) override;
    unsigned long snappedPointAtRectParameter(KRVRect rect, double& parameter) override;
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override;

    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The rectangle's geometry with the angles and the direction.
    GeometryRestore geometryRestore() const override;
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    std::shared_ptr<KRVShape> copy() const override;

    // Keyed form: the rectangle's keys, then the angles under "eArc_startAngle" and
    // "eArc_endAngle" and the direction under "eArc_clockwise".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVEllipseArcScripting.cpp): the angles and direction. A make needs the
    // centre, both radii and both angles; it runs clockwise unless the record says otherwise.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;

protected:
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVEllipseArc>&
    withScriptingProperties(pf::PropertyTableOf<KRVEllipseArc>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;

private:
    // The arc about the origin on the circle of `radius`, in the shape's own frame.
    pf::BezierPath localArcPath(bool sector) const;
    // Undo and redo of a transform: the geometry, angles and direction as they were.
    void restoreArcGeometry(const KRVRect& rectangle, double angle, const KRVFourPoints& points,
                            double startAngle, double endAngle, bool clockwise);
    // The end of every setter: caches dropped, and bounds and redraw while replaying.
    void refreshAfterArcChange();

    double m_startAngle = angleNotSet;
    double m_endAngle = angleNotSet;
    bool m_clockwise = false;
    std::optional<pf::BezierPath> m_fillPath;
    std::optional<pf::BezierPath> m_strokePath;
    std::optional<QPainterPath> m_fillCGPath;
};
