#pragma once

#include "platform/AffineTransform.h"
#include "shapes/KRVShape.h"

#include <QTransform>

#include <functional>
#include <optional>

struct Polyline_StructDF;
class SVGShapeWriter;

// A rectangle turned by any angle about its centre, with optionally rounded corners. It is
// also the base of the circle and ellipse, the placed image and the framed text area, which
// all keep their geometry as a turned rectangle.
//
// `rectangle` is the unturned rectangle (origin its minimum corner); `rotationAngle` turns it
// counter-clockwise about its centre, which stays the centre of the turned shape. The four
// points of the shape hold the turned corners in a fixed order: p0 local (−w/2, −h/2),
// p1 (−w/2, +h/2), p2 (+w/2, +h/2), p3 (+w/2, −h/2); for an unturned rectangle p0 is the
// minimum corner and the order runs clockwise with y up. Handles and element records rely on
// that order.
//
// The local frame has the centre at the origin and the width along x; regularTransform maps
// it to section coordinates (rotate, then translate to the centre). The transforms and the
// outline are caches, dropped by every change of the rectangle or the angle.
class KRVRectangle : public KRVShape {
    PF_KEY_VALUE_CODING
public:
    // Everything zero; the isArea flag set.
    KRVRectangle();
    ~KRVRectangle() override;

    static QString className() { return QStringLiteral("KRVRectangle"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVRectangleTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;
    QStringList classHierarchyForCoder() const override;
    // SXF records (KRVRectangleSXFExport.cpp): the four corners and the first again, as the
    // feature and as the one element of the composite curve.
    void archiveRectangleToSXFStruct(Polyline_StructDF& record, KRVGeneralManager& general) const;
    std::optional<sxf::Feature> compositeCurveElement(long count,
                                                      KRVGeneralManager& general) override;

    // Plain accessors: no undo, no refresh.
    const KRVRect& rectangle() const { return m_rectangle; }
    double rotationAngle() const { return m_rotationAngle; }
    double radiusOfX() const { return m_radiusOfX; }
    double radiusOfY() const { return m_radiusOfY; }
    double rectWidth() const { return m_rectangle.size.width; }
    void setRectWidth(double width) { m_rectangle.size.width = width; }
    double rectHeight() const { return m_rectangle.size.height; }
    void setRectHeight(double height) { m_rectangle.size.height = height; }

    // Text and number forms: "{x, y, width, height}" (six decimals) and the angle as a float.
    QString rectangleValue() const;
    void setRectangleValue(const QString& text);
    float rotationAngleValue() const { return static_cast<float>(m_rotationAngle); }
    void setRotationAngleValue(float angle) { m_rotationAngle = angle; }

    // Undoable setters. setRectangle registers only a real change but refreshes always; the
    // angle and radius setters register always. The radius setters drop the cached outline
    // (so that an undone radius shows its own corners), redraw only while undoing or redoing
    // and leave the transforms and bounds alone.
    void setRectangle(const KRVRect& rectangle);
    void setRotationAngle(double degrees);
    void setRadiusOfX(double radius);
    void setRadiusOfY(double radius);

    // A radius that is not 0 (NaN counts) rounds the corners.
    bool isRoundedRect() const;
    // A shape of exactly this class is curved when its corners are rounded; the shapes built
    // on it answer the flag word's.
    bool isCurved() const override;

    // The local-to-section transform and its inverse, built when missing.
    const pf::AffineTransform& regularTransform();
    const pf::AffineTransform& invertTransform();
    void setRegularTransform(std::optional<pf::AffineTransform> transform);
    void setInvertTransform(std::optional<pf::AffineTransform> transform);
    // Built lazily from the fields; the shapes built on the rectangle may add to the mapping.
    virtual void refreshTransform();
    void clearCacheTransform();
    // The local rectangle (−w/2, −h/2, w, h).
    KRVRect localRectangle() const;

    // The regular transform and its inverse as Qt transforms, for the outline road on
    // QPainterPath; built when missing, dropped with the other transforms.
    const QTransform& cgRegularTransform();
    const QTransform& cgInvertTransform();
    void refreshCGTransform();
    void clearCacheCGTransform();
    // The local outline (corners rounded as drawn) under cgRegularTransform; kept.
    std::optional<QPainterPath> cgPathRefWithRatio(float ratio) override;

    // The corner points from the rectangle and the angle.
    void makeCornerPoints();
    void makeRealBounds() override;
    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;

    // The radii its corners are drawn with, clamped as the outline clamps them; none for
    // square corners. The area and the length count the corners as drawn (and cut).
    virtual std::optional<KRVSize> drawnCornerRadii() const;
    double areaOfShape() const override;
    double lengthOfShape() const override;

    // The unturned rectangle that, turned by the angle about its centre, has s and e as
    // opposite corners.
    static KRVRect rectangleFromSPoint(KRVPoint s, KRVPoint e, double degrees);
    // The rectangle and angle in [0, 90) from four corner points; the type tells which edge
    // became the base. The zero rect (type untouched) when no edge qualifies.
    static KRVRect rectangleFromPoints(const KRVFourPoints& points, double& degrees,
                                       unsigned long& rotationType);

    // Moves and transforms.
    void moveBySize(KRVSize delta) override;
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The rectangle, the angle, the points and the corner radii.
    GeometryRestore geometryRestore() const override;
    bool offsetTransformate(double distance, KRVPoint sidePoint) override;
    long moveElementBySize(KRVSize delta, KRVRect rect) override;

    // Hit testing, element records and snapping.
    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementOverRect(KRVRect rect) override;
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;
    bool isElementInRect(KRVRect rect, QVariantMap& record) override;
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override;

    // Handles and resize by mouse, in the rectangle's own frame.
    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    // Key lists.
    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // The base copy, then the rectangle's copy list (also for subclasses).
    // Edited in its palette, not in the view.
    void startEditingWithEvent(const pf::Event*, KRVGraphicView& view) override
    {
        startEditingInPalette(view);
    }
    std::shared_ptr<KRVShape> copy() const override;

    // Keyed form: the base's keys, "rectangle", "rect_rotationAngle", and the corner radii
    // under "rect_x_radius" and "rect_y_radius" when they are not 0.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVRectangleScripting.cpp): the rectangle's values one by one, its angle and
    // corner radii; the corners scripts read are the turned corner points. A make needs the
    // four values of the rectangle.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    KRVPoint scriptingCorner(int index) const override;

protected:
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVRectangle>&
    withScriptingProperties(pf::PropertyTableOf<KRVRectangle>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;
    // Stores the rectangle and the angle as they are: no undo, no caches dropped, no bounds.
    void storeGeometry(const KRVRect& rectangle, double angle)
    {
        m_rectangle = rectangle;
        m_rotationAngle = angle;
    }

    // What transformCorners did besides the rebuild: whether the mapping mirrored the shape
    // (points 0 and 2 were swapped back into clockwise order) and by how many quarter turns
    // counter-clockwise the rebuilt frame's width axis lies behind the mapped one (the edge
    // that became the base).
    struct CornerTransform {
        bool mirrored = false;
        int quarterTurns = 0;
    };
    // Maps the four points and rebuilds the rectangle and the angle from them: no undo, no
    // caches dropped, no bounds.
    CornerTransform transformCorners(const pf::AffineTransform& transform);
    // The rectangle's resize loop. `eachPass` runs in every pass with the fixed corner and
    // the moved one, before the rectangle is set from them; the shapes built on the
    // rectangle keep their own data in step with the drag there.
    void
    resizeRectangleByMouse(unsigned long nob, KRVDrawingView& view,
                           const std::function<void(KRVPoint fixed, KRVPoint moved)>& eachPass);
    // Undo and redo of a transform and of an element move: the rectangle, the angle and the
    // four points as they were, registering the ones replaced.
    void restoreGeometry(const KRVRect& rectangle, double angle, const KRVFourPoints& points);

private:
    // Geometry changes end here: caches dropped, bounds made, redraw asked.
    void refreshGeometry();

    KRVRect m_rectangle;
    double m_rotationAngle = 0;
    double m_radiusOfX = 0;
    double m_radiusOfY = 0;
    std::optional<pf::AffineTransform> m_regularTransform;
    std::optional<pf::AffineTransform> m_invertTransform;
    std::optional<QTransform> m_cgRegularTransform;
    std::optional<QTransform> m_cgInvertTransform;
};
