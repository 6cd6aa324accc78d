#pragma once

#include "annotations/KRVDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"

struct LinearDim_StructDF;
class KRVGeneralManager;

// The distance between two measured points along a chosen direction: horizontal, vertical,
// aligned and right-angle dimensions are all this shape.
//
// Base points 0 and 1 are the measured points, base point 2 the start of the dimension line;
// its end (point3) is point 2 moved by the distance along the angle. Base point 3 is not that
// end: transforms and element moves work in it, and otherwise it is carried along (stored,
// moved and mapped with the shape). Points 0, 1 and 2 are kept turning clockwise, exchanging
// the roles of the ends when an edit or a mirror would turn them. `square` is carried along and
// archived; no geometry reads it.
//
// The setters register their inverse for a real change (points: beyond KRVEqualPoints; a NaN
// always changes) and refresh the shape only while undoing or redoing.
class KRVStraightDimension : public KRVDimension {
    PF_KEY_VALUE_CODING
public:
    // The kind's own style class.
    using StyleClass = KRVStraightDimensionStyle;

    KRVStraightDimension();

    static QString className() { return QStringLiteral("KRVStraightDimension"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVStraightDimensionTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    KRVDimensionStyleClass styleClass() const override
    {
        return &KRVMakeAnnotationStyle<KRVStraightDimensionStyle>;
    }
    std::shared_ptr<KRVStraightDimensionStyle> straightStyle() const
    {
        return styleAs<KRVStraightDimensionStyle>();
    }

    KRVPoint point0() const { return pAt0(); }
    void setPoint0(KRVPoint point);
    KRVPoint point1() const { return pAt1(); }
    void setPoint1(KRVPoint point);
    KRVPoint point2() const { return pAt2(); }
    void setPoint2(KRVPoint point);
    KRVPoint point3() const;
    double distance() const override { return m_distance; }
    void setDistance(double distance);
    double angle() const { return m_angle; }
    void setAngle(double degrees);

    // The point of the measured stretch that stays when its length changes.
    enum class DistanceAnchor { Start = 0, Middle = 1, End = 2 };
    // The measured length changed along the measured direction (the angle) about the anchor:
    // the measured points and the dimension line's start move along that direction, so that
    // the extension lines stay at right angles to the dimension line, which keeps its offset.
    // Undoable through the setters; refreshes like them. A length that is no finite number
    // or is below 0 changes nothing: false then.
    bool setDistanceAboutAnchor(double distance, DistanceAnchor anchor);
    double square() const { return m_square; }
    void setSquare(double degrees);

    std::optional<pf::BezierPath> dimensionPath() override;
    std::optional<pf::BezierPath> supportPaths() override;
    std::optional<pf::BezierPath> support1Path() override;
    std::optional<pf::BezierPath> support2Path() override;
    std::optional<pf::BezierPath> arrow1pathWithCode(int& code, double scaleFactor) override;
    std::optional<pf::BezierPath> arrow2pathWithCode(int& code, double scaleFactor) override;
    QString dimensionString() const override;
    // Following the line the text runs from point 2 (direction angle + 360) or, for angles
    // that lie in (90.5, 270.5] on the sheet, back from point 3 (angle + 180), so that it
    // reads left to right.
    void transformPoint(NSPoint& point, double& angle) const override;

    // The base bounds, holding points 0 and 1 as well.
    void makeRealBounds() override;

    // Handles 1 to 4 on points 0 to 3 (not while edited), 11 the free text origin.
    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    // A measured point slides its end of the dimension line along the line's direction; a
    // line end moves the line parallel to itself. Crossing a support line or the measured
    // points exchanges the ends, and the drag goes on with the other handle.
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    // The four points (end points), then, for the line highlight, the dimension line and the
    // support lines.
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override;

    // The points in the rect move (the line's end among them); the distance follows, the
    // angle stays.
    long moveElementBySize(KRVSize delta, KRVRect rect) override;
    // Maps the four points (a mirror exchanges the ends) and scales the style by the new
    // distance over the old.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();
    std::shared_ptr<KRVShape> copy() const override;

    // The base keys, then "sDim_distance", "sDim_angle", "sDim_square" (doubles).
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // The SXF record (KRVDimensionSXFExport.cpp): the common head, the style's part, the text.
    void archiveSDimensionToSXFStruct(LinearDim_StructDF& record, KRVGeneralManager& general);

    // Scripting (KRVStraightDimensionScripting.cpp). A make needs the three points and the
    // distance; without a direction the angle is that of the line from point 2 to point 0
    // less 90 degrees, in [0, 360). Later a point's coordinate replaces that coordinate
    // alone, without a refresh: the bounds follow at the next refresh command.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    void setScriptingPointCoordinate(int index, double value, bool x);

protected:
    static pf::PropertyTableOf<KRVStraightDimension>&
    withScriptingProperties(pf::PropertyTableOf<KRVStraightDimension>&& table);
    // The distance and the angle.
    KindValuesRestore kindValuesRestore() const override;
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<KRVStraightDimension>();
    }

private:
    void setPointWithUndo(int index, KRVPoint point);
    void refreshIfReplayingGeometry();
    // Undo of an element move: the points and distance as they were.
    void restoreGeometry(const KRVFourPoints& points, double distance);

    double m_distance = 0;
    double m_angle = 0;
    double m_square = 90.0;
};
