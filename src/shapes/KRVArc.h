#pragma once

#include "shapes/KRVShape.h"

#include <optional>

struct Arc_StructDF;
class SVGShapeWriter;

// A circular arc: a piece of a circle swept about its centre from a start direction to an end
// direction, counter-clockwise (towards increasing angles, y up) unless `clockwise` is set.
// The whole geometry lives in the base points plus the flag: p0 the centre, p1 the start
// (its distance from the centre is the radius), p2 the end (only its direction counts), p3
// unused but carried along by moves and transforms. Radius, angles and sweep are derived on
// every call, so the points stay the only truth.
//
// Filled, an arc is the sector closed through its centre; stroked, only the curved piece is
// drawn. Both paths are caches, dropped by clearCacheValue.
//
// The point and flag setters register their inverse (on a real change) and refresh the shape
// only while undoing or redoing; in a forward change the caller makes the bounds. Points that
// are no finite numbers are refused.
class KRVArc : public KRVShape {
    PF_KEY_VALUE_CODING
public:
    // Counter-clockwise, all points at the origin; curved, an area, not editable; follows the
    // default flatness.
    KRVArc();
    ~KRVArc() override;

    static QString className() { return QStringLiteral("KRVArc"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVArcTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;
    // SXF records (KRVArcSXFExport.cpp). The composite curve of a filled arc traces the sector
    // with the file's own elements and is not drawn: the arc is written on its own.
    void archiveArcToSXFStruct(Arc_StructDF& record, KRVGeneralManager& general) const;
    bool archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                               long count) const override;
    std::vector<sxf::Feature> compositeCurveElements(long count,
                                                     KRVGeneralManager& general) override;

    KRVPoint centerOPoint() const { return pAt0(); }
    void setCenterOPoint(KRVPoint point);
    KRVPoint startOPoint() const { return pAt1(); }
    void setStartOPoint(KRVPoint point);
    KRVPoint endOPoint() const { return pAt2(); }
    void setEndOPoint(KRVPoint point);
    bool clockwise() const { return m_clockwise; }
    void setClockwise(bool clockwise);
    bool clockwiseValue() const { return m_clockwise; }
    void setClockwiseValue(bool clockwise) { setClockwise(clockwise); }
    // One coordinate of the centre; start and end stay, so the radius follows the start.
    double centerXCoodinate() const { return pAt0().x; }
    void setCenterXCoodinate(double x);
    double centerYCoodinate() const { return pAt0().y; }
    void setCenterYCoodinate(double y);

    // Derived values, angles in degrees in [0, 360).
    double radius() const;
    double startAngle() const;
    double endAngle() const;
    // The sweep from start to end in the arc's direction: equal angles sweep 360
    // counter-clockwise (a full circle) and 0 clockwise.
    double betweenAngle() const;
    // The point of the arc halfway along the sweep, and its direction.
    KRVPoint middleOPoint() const;
    double middleAngle() const;
    // The start or end moved to the direction at the current radius.
    void setStartAngle(double degrees);
    void setEndAngle(double degrees);
    // Start and end moved to the radius along their directions. A radius that is not a
    // positive number is refused: at 0 both points would fall onto the centre and the
    // directions would be lost, a negative one would turn them half round.
    void setRadius(double radius);
    // Whether the direction lies on the arc: counter-clockwise from the start included to the
    // end excluded, the complement for a clockwise arc.
    bool inRangeAngle(double degrees) const;

    // The arc from `first` through `through` to `last`, as the three-point tool builds it:
    // clockwise, with the ends ordered so that the sweep passes `through`. Collinear points
    // lie on no circle: false, and the arc is left as it was.
    bool setArcThroughPoints(KRVPoint first, KRVPoint through, KRVPoint last);

    // The sector (centre, arc, back to the centre; filling closes it) and the curved piece.
    const pf::BezierPath& fillPath();
    const pf::BezierPath& strokePath();
    // The closed sector with its straight sides written as cubic pieces, as a path string of
    // the boolean engines wants it; made on every call.
    pf::BezierPath glPath() const;
    // The points of the path (flattened) with the ends of the curved piece pulled a quarter of
    // the radius towards the centre and the run closed on the first point; fewer than six
    // points come back as they are.
    QVariantList adjustToJPathFromBezierPath(const pf::BezierPath& path) const;
    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;
    // The curved piece and the sector as Qt paths, kept until clearCacheValue (the curved
    // piece in the shape's kept-path slot); the outline road takes the curved piece.
    const QPainterPath& strokeCGPathRef();
    void setStrokeCGPathRef(std::optional<QPainterPath> path) { setCgPathRef(std::move(path)); }
    const QPainterPath& fillCGPathRef();
    void setFillCGPathRef(std::optional<QPainterPath> path) { m_fillCGPath = std::move(path); }
    std::optional<QPainterPath> cgPathRefWithRatio(float ratio) override;
    double areaOfShape() const override;
    double lengthOfShape() const override;
    // The bounds of the sector, so they always hold the centre.
    void makeRealBounds() override;
    void clearCacheValue() override;
    void setFillColor(KRVFill fill) override;
    // The sector for fill, shadow and hatch, the curved piece for the stroke.
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    // The same two outlines in the off-screen picture.
    void drawInImageWithScale(const KRVImageDrawing& drawing) override;

    // Undoable in every condition; undo puts the very points back. A mirroring transform
    // exchanges the ends so that the arc keeps its flag and covers the mirrored piece.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    GeometryRestore geometryRestore() const override;
    // The radius grown or shrunk by the distance (shrunk when the side point lies inside the
    // circle), both directions kept. An inward offset that leaves no radius is refused.
    bool offsetTransformate(double distance, KRVPoint sidePoint) override;

    // Hit testing, element records and snapping.
    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementOverRect(KRVRect rect) override;
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;
    bool isElementInRect(KRVRect rect, QVariantMap& record) override;
    // 1 with the turn parameter in (0, 1] of the direction towards the snap rect when the arc
    // passes there; KRVNotFound when it does not.
    unsigned long snappedPointAtRectParameter(KRVRect rect, double& parameter) const;
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override;
    std::optional<KRVSnappingEllipse> snappingEllipse() const override;

    // Handles: 1 the centre, 2 the start, 3 the end, 4 the middle point.
    static constexpr unsigned long nobCenter = 1;
    static constexpr unsigned long nobStart = 2;
    static constexpr unsigned long nobEnd = 3;
    static constexpr unsigned long nobMiddle = 4;
    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    // The centre slides along the line from the middle point through the centre, so the arc
    // keeps passing both ends; the start or end turns at the radius; the middle point sets the
    // radius with both directions kept.
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // The base copy, then the arc's copy list with registration off.
    // Edited in its palette, not in the view.
    void startEditingWithEvent(const pf::Event*, KRVGraphicView& view) override
    {
        startEditingInPalette(view);
    }
    std::shared_ptr<KRVShape> copy() const override;

    // The base's keys, then the flag as "arc_clockwise".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVArcScripting.cpp): centre, radius, angles and direction. A make needs the
    // centre, the radius and both angles, set in that order so that the radius and the angles
    // place the ends about the centre; it runs clockwise unless the record says otherwise.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;

protected:
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVArc>&
    withScriptingProperties(pf::PropertyTableOf<KRVArc>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;

private:
    // Stores point i with the setters' undo and refresh rule.
    void setPointWithUndo(unsigned long index, KRVPoint point);
    // Undo and redo of a transform: the points as they were, registering the ones replaced.
    void restoreGeometry(const KRVFourPoints& points);
    // Whether the direction lies on the arc, both ends included.
    bool holdsDirection(double degrees) const;
    // The end angle to hand the arc builder with the start angle it gets: a full turn when the
    // two meet there and the sweep is a full circle, which the builder would draw as nothing.
    double builderEndAngle(double start, double end) const;

    bool m_clockwise = false;
    std::optional<pf::BezierPath> m_fillPath;
    std::optional<pf::BezierPath> m_strokePath;
    std::optional<QPainterPath> m_fillCGPath;
};
