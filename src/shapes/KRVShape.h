#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "shapes/KRVFill.h"
#include "shapes/KRVScriptingObject.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KRVAttributes;
class KRVDashItem;
struct KRVDrawingOptions;
class KRVShape;
class KRVDrawingView;
class KRVGraphicView;
class QMenu;
class KRVGeneralManager;
class KRVHatchItem;
class KRVLayerItem;
class KRVLineWidthItem;
class KRVPartItem;
class KRVSectionItem;
class KRVShadowValue;
class KRVShapeTextRecord;
class KRVSnapReceiver;
class KRVStrokePath;
class SVGParse_graphic;
class SVGShapeWriter;
class SXF_IO_Main;
struct Ccurve_Org_StructDF;
struct Externally_Defined_Hatch_StructDF;
struct Fill_area_style_colour_StructDF;
struct Fill_area_style_hatching_StructDF;
struct Fill_area_style_tiles_Struct;
struct KRVSnappedShape;
namespace sxf {
struct Feature;
} // namespace sxf
namespace pf {
class AffineTransform;
struct Event;
class GraphicsContext;
} // namespace pf

// Who is working on a shape: the creating, editing and resizing states draw the bare
// outline; the normal state draws everything.
inline constexpr quint32 KRVShapeConditionCreating = 1;
inline constexpr quint32 KRVShapeConditionEditing = 2;
inline constexpr quint32 KRVShapeConditionResizing = 8;
inline constexpr quint32 KRVShapeConditionNormal = 32;

// Posted with the shape as object by postResizeBoundsDidChange().
inline const QString KRVResizeBoundsDidChangeNotification = QStringLiteral("resizeBoundsDidChange");
// Observed by curved shapes (observeDefaultFlatness) and by dimensions.
inline const QString KRVDefaultFlatnessDidChangeNotification =
    QStringLiteral("defaultFlatnessDidChange");
inline const QString KRVCoordinateValueDidChangeNotification =
    QStringLiteral("coordinateValueDidChange");

// Resize handles on a shape's box, numbered in the order they are tested.
inline constexpr unsigned long KRVNobNone = 0;
inline constexpr unsigned long KRVNobMinXMaxY = 1;
inline constexpr unsigned long KRVNobMaxXMaxY = 2;
inline constexpr unsigned long KRVNobMinXMinY = 3;
inline constexpr unsigned long KRVNobMaxXMinY = 4;
inline constexpr unsigned long KRVNobMidXMaxY = 5;
inline constexpr unsigned long KRVNobMinXMidY = 6;
inline constexpr unsigned long KRVNobMaxXMidY = 7;
inline constexpr unsigned long KRVNobMidXMinY = 8;

// What kind of mapping a caller of transformate() applies.
inline constexpr unsigned long KRVTransformModeScaling = 0;
inline constexpr unsigned long KRVTransformModeTranslation = 1;
inline constexpr unsigned long KRVTransformModeRotation = 2;
inline constexpr unsigned long KRVTransformModeMirroring = 3;
inline constexpr unsigned long KRVTransformModeGeneral = 4;
// A turn or a mirror keeps every length: a size measured again from mapped points would come
// back a rounding away (15 as 15.000000000000002 after four quarter turns).
constexpr bool KRVTransformModeKeepsLengths(unsigned long mode) noexcept
{
    return mode == KRVTransformModeRotation || mode == KRVTransformModeMirroring;
}

// Answers of moveElementBySize().
inline constexpr long KRVMoveElementWhole = 0;
inline constexpr long KRVMoveElementPart = 1;
inline constexpr long KRVMoveElementNone = 2;
inline constexpr long KRVMoveElementReplace = 3;

// The ellipse a circle, arc or ellipse offers to the crossing computations of snapping:
// semi-axes, rotation in radians, centre.
struct KRVSnappingEllipse {
    double semiAxisA = 0;
    double semiAxisB = 0;
    double rotation = 0;
    KRVPoint center;
};

// The settings of an off-screen picture of shapes (drawInImageWithScale).
struct KRVImageDrawing {
    // Applied to a shape's own line width (millimetres) when no width is given.
    double scale = 1.0;
    // The width of strokes, hatch lines and text frames; exactly 0: the shape's own width
    // (its line width item's width times scale).
    double strokeWidth = 0;
    // Replaces the shape's stroke colour; none: the shape's own.
    std::optional<pf::Color> strokeColor;
    bool canDrawHatch = true;
    bool canDrawDash = true;
    bool canDrawFill = true;
    // 0: no stroke; 1: a stroke only when strokeColor is given; any other value: always.
    qint32 canDrawStroke = 2;
    // Texts as text; otherwise a frame where the text would be.
    bool canDrawString = true;
    bool canDrawArrow = true;

    // The width to stroke the shape with, and its colour.
    double widthFor(const KRVShape& shape) const;
    std::optional<pf::Color> colorFor(const KRVShape& shape) const;
    bool strokes() const { return canDrawStroke != 0 && (strokeColor || canDrawStroke != 1); }
};

// The base of every drawn object. A shape holds four geometry points whose meaning each
// class gives, its attributes (fill, stroke colour, layer, line width, dash, hatch, shadow),
// a 32-bit flag word, the condition it is in, and caches of its outline and hatch lines.
//
// Ownership. Shapes are held by std::shared_ptr: by the section's shape manager, a group, a
// command or a pasteboard reader. The attribute items are shared with the document's
// resource lists. The section item and the group or part definition a shape belongs to are
// its owners and are not owned by it: while a shape is a child (isChild with an owner) it
// answers its owner's section item and layer item.
//
// Undo. The attribute setters register their inverse with the document's undo manager
// (reached through the section item) only on a real change and while registration is
// enabled; they refresh the shape themselves only while undoing or redoing. A shape outside
// any section registers nothing.
class KRVShape : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    // The flag word, a file format: documents store it whole.
    static constexpr quint32 hasShadowFlag = 1u << 0;
    static constexpr int lineJoinStyleShift = 1;     // 2 bits
    static constexpr int lineCapStyleShift = 3;      // 2 bits
    static constexpr int stringArrangementShift = 5; // 4 bits, dimensions
    static constexpr quint32 isFollowingLineFlag = 1u << 9;
    static constexpr quint32 isNumberStringFlag = 1u << 10;
    static constexpr int stringDirectShift = 11;    // 2 bits, texts
    static constexpr int stringPlacementShift = 13; // 4 bits, texts
    static constexpr quint32 isDisplayStringFlag = 1u << 17;
    static constexpr quint32 isCurvedFlag = 1u << 18;
    static constexpr quint32 isAreaFlag = 1u << 19;
    static constexpr quint32 isSelectedFlag = 1u << 20;
    static constexpr quint32 isChildFlag = 1u << 21;
    static constexpr quint32 isDimensionFlag = 1u << 22;
    static constexpr quint32 visibleFlag = 1u << 23;
    static constexpr quint32 editableFlag = 1u << 24;
    static constexpr quint32 canHasShadowFlag = 1u << 25;
    static constexpr quint32 ignoreSnapFlag = 1u << 26;
    static constexpr quint32 drawsHatchFlag = 1u << 27;
    static constexpr quint32 drawsDashLineFlag = 1u << 28;
    static constexpr quint32 drawsLineWidthFlag = 1u << 29;
    static constexpr quint32 canDrawStrokeFlag = 1u << 30;
    static constexpr quint32 canDrawFillFlag = 1u << 31;
    // Visible, editable, may have a shadow, draws hatch, dash, line width, stroke and fill.
    static constexpr quint32 newShapeFlags =
        visibleFlag | editableFlag | canHasShadowFlag | drawsHatchFlag | drawsDashLineFlag |
        drawsLineWidthFlag | canDrawStrokeFlag | canDrawFillFlag;
    static_assert(newShapeFlags == 0xFB800000u);

    // Black stroke, no fill, no attribute items, points at the origin, condition normal, the
    // flags of a new shape; observes hatch item changes.
    KRVShape();
    ~KRVShape() override;
    KRVShape(const KRVShape&) = delete;
    KRVShape& operator=(const KRVShape&) = delete;

    // A new shape of the receiver's class in the receiver's section with the base attributes
    // of the copy list, set with undo registration off. The attribute items are shared, a
    // plain fill colour is the copy's own, a gradient is shared, the shadow value is copied.
    // Subclasses extend it with their own copy lists.
    virtual std::shared_ptr<KRVShape> copy() const;

    // The key lists of the base (each class answers only its own keys).
    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForAttributeProperties();
    // For each key in order, this shape's value for the key path becomes the source's, with
    // undo registration off; a key this shape only reads is passed over.
    void applyProperties(const QStringList& keys, const pf::KeyValueCoding& source);

    // Section and owner. A shape belongs to at most one owner: a group (parents) or a part
    // definition (partItemParent); setting one drops the other. While it is a child
    // (isChild) it reaches its section and layer through that owner.
    std::shared_ptr<KRVSectionItem> sectionItem() const;
    virtual void setSectionItem(const std::shared_ptr<KRVSectionItem>& sectionItem);
    std::shared_ptr<KRVShape> parents() const { return m_parent.lock(); }
    void setParents(const std::shared_ptr<KRVShape>& parent);
    std::shared_ptr<KRVPartItem> partItemParent() const { return m_partItemParent.lock(); }
    void setPartItemParent(const std::shared_ptr<KRVPartItem>& item);
    // The owner as key-value coding and archives see it under "parent": the group or the
    // part definition; setting takes either and drops the other.
    QVariant parentValue() const;
    void setParentValue(const QVariant& parent);
    // The document's undo manager through the section item; nullptr outside a section.
    pf::UndoManager* undoManager() const;
    // The section's scale factor, 1 outside a section.
    double scaleFactor() const;

    // Points.
    const KRVFourPoints& p() const { return m_p; }
    void setP(const KRVFourPoints& points) { m_p = points; }
    KRVPoint pAt0() const { return m_p[0]; }
    KRVPoint pAt1() const { return m_p[1]; }
    KRVPoint pAt2() const { return m_p[2]; }
    KRVPoint pAt3() const { return m_p[3]; }
    void setPAt0(KRVPoint point) { m_p[0] = point; }
    void setPAt1(KRVPoint point) { m_p[1] = point; }
    void setPAt2(KRVPoint point) { m_p[2] = point; }
    void setPAt3(KRVPoint point) { m_p[3] = point; }
    // The four points boxed as one value.
    QVariant points() const;
    void setPoints(const QVariant& points);
    // The text form of each point; reading takes at most four texts into the leading points.
    QStringList pointsValue() const;
    void setPointsValue(const QStringList& texts);
    // The stored form read whole: the four points' texts, each wholly two or three finite
    // numbers; anything else sets nothing and says why.
    bool readPointsValue(const QStringList& texts, QString& problem);

    // Attributes with undo (see the class comment).
    virtual KRVFill fillColor() const { return m_fillColor; }
    virtual void setFillColor(KRVFill fill);
    // No colour: no outline is drawn. An equal colour registers no undo but is stored.
    virtual std::optional<pf::Color> strokeColor() const { return m_strokeColor; }
    virtual void setStrokeColor(std::optional<pf::Color> color);
    // A child answers its owner's layer item, even when that is none.
    std::shared_ptr<KRVLayerItem> layerItem() const;
    void setLayerItem(std::shared_ptr<KRVLayerItem> layer);
    virtual std::shared_ptr<KRVLineWidthItem> lineWidthItem() const { return m_lineWidthItem; }
    virtual void setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item);
    virtual std::shared_ptr<KRVDashItem> dashItem() const { return m_dashItem; }
    virtual void setDashItem(std::shared_ptr<KRVDashItem> item);
    virtual std::shared_ptr<KRVHatchItem> hatchItem() const { return m_hatchItem; }
    virtual void setHatchItem(std::shared_ptr<KRVHatchItem> item);

    // Records the colours this shape uses into the colour table of a document being written
    // (KRVGeneralManager::usedColorToDictionaryFromShapes), each through the general
    // manager's checkUsedColor: the stroke colour, then the fill when it is a plain colour or
    // the first colour of a gradient. Shapes that hold other shapes visit those too, after
    // their own: their records name their own colours as well.
    virtual void checkUsedColorAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const;

    // The used-items pass of an SXF write (KRVGeneralManager::usedItemsDictionaryOfShapes):
    // records the shape's layer (a shape of a part item is written on layer 1, a child of a
    // group on the group's, a shape without layer on layer 1), its dash, line width and
    // stroke colour, and, with a hatch or a fill, numbers its composite curves.
    virtual void checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary);
    virtual void checkUsedDashAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const;
    virtual void checkUsedLineWidthAtGeneral(KRVGeneralManager& general,
                                             QVariantMap& dictionary) const;
    virtual void checkUsedStrokeColorAtGeneral(KRVGeneralManager& general,
                                               QVariantMap& dictionary) const;
    // A plain fill colour, or a gradient's first colour.
    void checkUsedFillColorAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const;
    // With a hatch item (which records what it uses) or a fill (its colour recorded), takes
    // the next numbers of the general manager's composite-curve counter, one for the outline
    // and one per hole, as compositeCurveIndexSet, and lists the shape under
    // "KRVCompositeCurveArray". Nothing without either.
    virtual void setCompositeCurveAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary);
    // The first number of compositeCurveIndexSet; 0 without one.
    unsigned long compositeCurveFirstIndex() const;

    // Text and number forms for archives and key lists. The stroke colour as "( r, g, b, a )"
    // (a null string for none); the fill as that text, as the gradient's data, or nil.
    // Setting goes through the undoable setters; a fill value that is neither text nor data
    // sets no fill.
    QString strokeColorValue() const;
    void setStrokeColorValue(const QString& text);
    QVariant fillColorValue() const;
    void setFillColorValue(const QVariant& value);

    // Attributes without undo.
    // Made (owned by this shape) on first read.
    std::shared_ptr<KRVShadowValue> shadowValue() const;
    // The shadow value made so far, none before the first read: what copies and key lists
    // take, so that a copy holds one exactly when its original does.
    const std::shared_ptr<KRVShadowValue>& heldShadowValue() const { return m_shadowValue; }
    // Keeps a copy owned by this shape; none drops the value.
    void setShadowValue(const std::shared_ptr<KRVShadowValue>& value);
    // The shadow's values with undo, as the shadow panel changes them (the shadow value's own
    // setters register nothing); an undone change redraws the old and the new shadow.
    void setShadowColor(pf::Color color);
    void setShadowBlurRadius(double radius);
    void setShadowSize(NSSize size);
    void setShadowType(unsigned long type);
    const std::shared_ptr<KRVAttributes>& attributes() const { return m_attributes; }
    void setAttributes(std::shared_ptr<KRVAttributes> attributes);
    // The shape's own layer name, else its layer item's name; a null string for neither.
    QString layerName() const;
    void setLayerName(const QString& name) { m_layerName = name; }
    // The shape's own layer name alone: what a member of a group keeps of the layer it goes
    // back to when ungrouped (the group's layer for none).
    const QString& ownLayerName() const { return m_layerName; }
    const QString& hatchName() const { return m_hatchName; }
    void setHatchName(const QString& name) { m_hatchName = name; }
    const std::optional<pf::IndexSet>& compositeCurveIndexSet() const
    {
        return m_compositeCurveIndexSet;
    }
    void setCompositeCurveIndexSet(std::optional<pf::IndexSet> indexes)
    {
        m_compositeCurveIndexSet = std::move(indexes);
    }
    const QString& clipPathName() const { return m_clipPathName; }
    void setClipPathName(const QString& name) { m_clipPathName = name; }

    quint32 shapeCondition() const { return m_condition; }
    virtual void setShapeCondition(quint32 condition) { m_condition = condition; }

    // The flag word whole: as an unsigned integer and as a number (0 to 4294967295); both
    // setters keep the low 32 bits.
    quint32 gFlags() const { return m_gFlags; }
    void setGFlags(quint64 flags) { m_gFlags = static_cast<quint32>(flags); }
    qint64 gFlagsValue() const { return m_gFlags; }
    void setGFlagsValue(qint64 value) { m_gFlags = static_cast<quint32>(value); }

    // Drawing switches with undo; setHasShadow does nothing at all while canHasShadow is off.
    bool hasShadow() const { return flag(hasShadowFlag); }
    void setHasShadow(bool on);
    // A shape whose geometry decides (a polygon, a spline) answers by its own rule.
    virtual bool canDrawFill() const { return flag(canDrawFillFlag); }
    void setCanDrawFill(bool on)
    {
        setFlagWithUndo(canDrawFillFlag, on, &KRVShape::setCanDrawFill);
    }
    // Shapes that keep their stroke attributes in their outlines (polygons, splines) answer
    // theirs.
    virtual bool canDrawStroke() const { return flag(canDrawStrokeFlag); }
    virtual void setCanDrawStroke(bool on)
    {
        setFlagWithUndo(canDrawStrokeFlag, on, &KRVShape::setCanDrawStroke);
    }
    bool drawsLineWidth() const { return flag(drawsLineWidthFlag); }
    void setDrawsLineWidth(bool on)
    {
        setFlagWithUndo(drawsLineWidthFlag, on, &KRVShape::setDrawsLineWidth);
    }
    bool drawsDashLine() const { return flag(drawsDashLineFlag); }
    void setDrawsDashLine(bool on)
    {
        setFlagWithUndo(drawsDashLineFlag, on, &KRVShape::setDrawsDashLine);
    }
    // Shapes whose outline decides it answer by their own rule.
    virtual bool drawsHatch() const { return flag(drawsHatchFlag); }
    void setDrawsHatch(bool on) { setFlagWithUndo(drawsHatchFlag, on, &KRVShape::setDrawsHatch); }

    // Flags without undo.
    bool isSelected() const { return flag(isSelectedFlag); }
    void setIsSelected(bool on) { setFlag(isSelectedFlag, on); }
    bool visible() const { return flag(visibleFlag); }
    void setVisible(bool on) { setFlag(visibleFlag, on); }
    bool editable() const { return flag(editableFlag); }
    void setEditable(bool on) { setFlag(editableFlag, on); }
    bool canHasShadow() const { return flag(canHasShadowFlag); }
    void setCanHasShadow(bool on) { setFlag(canHasShadowFlag, on); }
    bool ignoreSnap() const { return flag(ignoreSnapFlag); }
    void setIgnoreSnap(bool on) { setFlag(ignoreSnapFlag, on); }
    bool isChild() const { return flag(isChildFlag); }
    // Joining a group keeps the current layer's name as the shape's own; leaving clears it.
    void setIsChild(bool on);
    virtual bool isCurved() const { return flag(isCurvedFlag); }
    virtual bool isArea() const { return flag(isAreaFlag); }
    bool isDimension() const { return flag(isDimensionFlag); }
    // The menu of the shape's elements while it is edited in place in the view; none for a
    // kind of shape without one.
    virtual QMenu* contextMenu(KRVDrawingView*) const { return nullptr; }
    // Platform cap and join values 0 to 3; the setters keep the low two bits.
    virtual unsigned long lineCapStyle() const { return flagField(lineCapStyleShift, 2); }
    virtual void setLineCapStyle(unsigned long style) { setFlagField(lineCapStyleShift, 2, style); }
    virtual unsigned long lineJoinStyle() const { return flagField(lineJoinStyleShift, 2); }
    virtual void setLineJoinStyle(unsigned long style)
    {
        setFlagField(lineJoinStyleShift, 2, style);
    }
    // cap × 3 + join.
    unsigned long lineStyleNumber() const { return lineCapStyle() * 3 + lineJoinStyle(); }

    // SVG import: the element's presentation properties, read through its cascade, onto the
    // shape: fill, stroke and their opacities, line width item, dash item, cap and join. An
    // opacity is a number or a percentage, clamped to 0…1; an absent fill is black, an absent
    // stroke none (a "use" keeps the colours of the shape it copies).
    virtual void setAttributesFromSVGGraphic(SVGParse_graphic& element, KRVGeneralManager& general);
    // The text colour of a text element (its SVG fill) as the stroke colour, which string
    // shapes draw their text in; the SVG stroke of a text has no effect.
    void setAttributesToLetterFromSVGGraphic(SVGParse_graphic& element, KRVGeneralManager& general);

    // Visibility by the shape manager: switched off or on, then redrawn.
    void invalidShape();
    void validShape();

    // Notification handlers.
    // With any hatch item: drops the hatch lines and redraws.
    void receiveHatchItemPropetiesDidChange();
    void recieveDefaultFlatnessDidChange();
    virtual void receiveCoordinateValueDidChange();
    void postResizeBoundsDidChange() const;

    // Measures.
    double deltaWidth() const { return m_realBounds.size.width; }
    double deltaHeight() const { return m_realBounds.size.height; }
    virtual double areaOfShape() const { return 0; }
    virtual double lengthOfShape() const { return 0; }

    // Search keys: read-only values in the forms conditions compare against
    // (KRVShapeSearchKeys.cpp). Nil (the invalid QVariant) where a key does not apply to the
    // kind of shape. Codes are 32-bit integers, lengths doubles, sizes single precision, and
    // colours "( r, g, b, a )" with two decimals.
    // The kind: the script class name ("rect", "ellipse", "line", ...).
    QString typeOfShape() const { return scriptClassName(); }
    // The stored code of the line width or dash item; 0 without one.
    virtual QVariant codeOfLineWidth() const;
    virtual QVariant codeOfDash() const;
    // The hatch item's name; nil without a hatch.
    virtual QVariant nameOfHatch() const;
    QVariant nameOfLayer() const;
    double boundsOfWidth() const { return m_realBounds.size.width; }
    double boundsOfHeight() const { return m_realBounds.size.height; }
    // "" without a stroke colour.
    QString colorOfStroke() const;
    // "" without a fill, "-1" for a fill that is no plain colour (a gradient).
    QString colorOfFill() const;
    virtual QVariant contentOfString() const { return {}; }
    virtual QVariant nameOfFont() const { return {}; }
    virtual QVariant sizeOfFont() const { return {}; }
    virtual QVariant nameOfPartItem() const { return {}; }
    virtual QVariant styleOfArrow1() const { return {}; }
    virtual QVariant scaleOfArrow1() const { return {}; }

    // Bounds in section millimetres, kept by makeRealBounds.
    const KRVRect& realBounds() const { return m_realBounds; }
    // The bounds whose middle the turning, scaling and mirroring tools work about: those of
    // what a transform carries along with the shape, so that the middle of a turned shape is
    // the turned middle and four quarter turns give it back. The real bounds, but for shapes
    // with parts that stay upright or keep their size on paper.
    virtual KRVRect transformBounds() const { return m_realBounds; }
    // A change is reported to the section item, whose shape store files the shape anew.
    void setRealBounds(const KRVRect& bounds);
    // The bounds of the outline at ratio 1 (zero without one), the bounding box of that rect
    // turned by the section's angle about its centre when the section is turned; then the
    // caches are dropped.
    virtual void makeRealBounds();
    // The real bounds in display coordinates of the section's views; zero outside a section.
    NSRect bounds() const;
    // The real bounds grown by half the stroke width (the true width with the window's real
    // line widths on, a 0.3 mm hairline otherwise) times the section scale; the real bounds
    // when the shape has no stroke colour.
    KRVRect realDrawingBounds() const;
    // The display area the drawing can touch: the bounds grown by the shadow's offset, blur
    // and 1 when the shape has a shadow, otherwise by 4 / zoom and half the line width in
    // points (zoom 1 outside a section).
    virtual NSRect drawingBounds() const;

    // Caches.
    const std::optional<pf::BezierPath>& drawPath() const { return m_drawPath; }
    void setDrawPath(std::optional<pf::BezierPath> path) { m_drawPath = std::move(path); }
    // Asked of the hatch item (for the real bounds) while the cache is empty.
    QList<std::shared_ptr<KRVStrokePath>> hatchPaths();
    // The cache as it is: empty until the hatch lines are first asked for.
    const QList<std::shared_ptr<KRVStrokePath>>& cachedHatchPaths() const { return m_hatchPaths; }
    void setHatchPaths(QList<std::shared_ptr<KRVStrokePath>> paths)
    {
        m_hatchPaths = std::move(paths);
    }
    virtual void clearCacheValue();

    // Writes the shape's SVG element through the writer's method for its class, and answers
    // whether an element was written; a class without an element writes nothing. Defined
    // beside the writer (exchange/svg/export/SVGShapeWriter.cpp).
    virtual bool acceptSVGWriter(SVGShapeWriter& writer);

    // SXF export (KRVShapeSXFExport.cpp). The feature of the shape, chosen by its exact
    // class (a subclass never takes its parent's entry): a placement for a group, part or
    // text area; the fill feature for a filled or hatched shape whose outline the file can
    // trace as composite curves; otherwise its own record; nothing for a class without one.
    // What the file cannot carry is counted in the general manager's sxfExportLosses.
    static std::optional<sxf::Feature> archiveShape(KRVShape& shape, SXF_IO_Main& main);
    // Every feature the shape is written as: archiveShape's, and after it, for an unfilled
    // polygon or spline, each hole as a closed line or curve of its own with the shape's
    // layer and line attributes.
    static std::vector<sxf::Feature> archiveShapeFeatures(KRVShape& shape, SXF_IO_Main& main);
    // Whether the exact class traces its outline as composite curves, and so is written as
    // its fill feature when it has a fill or hatch: rectangles, polygons, circles and
    // ellipses, arcs, ellipse arcs and splines.
    bool hasSXFCompositeCurve() const;
    // The common head: layer, the stroke colour's code (1 without one), line type and width.
    template <class Record>
    void archiveToSXFStruct(Record& record, KRVGeneralManager& general) const
    {
        archiveHeadToSXF(record.layer, record.color, record.type, record.line_width, general);
    }
    void archiveHeadToSXF(int& layer, int& color, int& type, int& lineWidth,
                          KRVGeneralManager& general) const;
    // The layer's position among the layers the write lists, from 1 (a shape without a layer
    // of the list is on layer 1); KRVNotFound for a layer the used-items pass did not list.
    long layerIndexWithGeneral(KRVGeneralManager& general) const;
    // Millimetres added to every position written: (0, 0) in a part item, else the
    // section's offset on the sheet.
    KRVSize sxfExportOffset(KRVGeneralManager& general) const;
    // The composite curve `count` (-1 the outline, 0, 1, ... the holes): its record, false
    // when the shape has no such curve; its elements in turn, the one at the element counter
    // (the counter then raised), nothing after the last.
    virtual bool archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                                       long count) const;
    std::optional<sxf::Feature> archiveCompositeCurveElement(long count, SXF_IO_Main& main,
                                                             int& elementCount);
    // The one feature that traces curve `count`; nothing for a class without one, a curve
    // the shape does not have or one that cannot be written.
    virtual std::optional<sxf::Feature> compositeCurveElement(long count,
                                                              KRVGeneralManager& general);
    // The features that trace curve `count`, in order: the one compositeCurveElement gives,
    // or a shape's own pieces where the file has elements of its kind (a circle's two arcs).
    virtual std::vector<sxf::Feature> compositeCurveElements(long count,
                                                             KRVGeneralManager& general);
    // The fill features, referring to the curves the used-items pass numbered.
    void archiveFillAreaStyleHatchingToSXFStruct(Fill_area_style_hatching_StructDF& record,
                                                 KRVGeneralManager& general) const;
    void archiveFillAreaStyleTilesToSXFStruct(Fill_area_style_tiles_Struct& record,
                                              KRVGeneralManager& general) const;
    void archiveExternallyDefinedHatchToSXFStruct(Externally_Defined_Hatch_StructDF& record,
                                                  KRVGeneralManager& general) const;
    void archiveFillAreaStyleColourToSXFStruct(Fill_area_style_colour_StructDF& record,
                                               KRVGeneralManager& general) const;

    // The outline in section coordinates; none in the base.
    virtual std::optional<pf::BezierPath> bezierPathWithRatio(float ratio);

    // Draws the shape into the current graphics context, in section coordinates (the caller
    // has set up the view's display transform), with the stroke width, colours and fill the
    // section gives under the options of this drawing. In the normal condition: the line
    // attributes, then shadow, fill or gradient, hatch lines clipped to the outline, and the
    // stroke. In any other condition only the outline, stroked with the effective width and
    // colour even when canDrawStroke is off. An invisible shape, or one without outline or
    // section, draws nothing. The preview views take the section they show.
    virtual void drawInView(const KRVDrawingOptions& options, float ratio);
    // Has the processor start fetching what drawing reads of every shape (its kept outline
    // included), and the first fields of the shape's own class, for a drawing of many shapes to
    // ask a few shapes ahead.
    void prefetchForDrawing() const
    {
        const char* const start = reinterpret_cast<const char*>(this);
        for (const char* at = start; at < reinterpret_cast<const char*>(&m_drawPath + 1); at += 64)
            __builtin_prefetch(at);
        __builtin_prefetch(start + sizeof(KRVShape));
    }
    // The shortcut of drawInView on a screen that allows it (pf::GraphicsContext's screen
    // shortcuts): a shape in the normal condition without shadow whose bounds, with the width
    // its outline covers around them (a pixel at the least), come out at most two and a half
    // device pixels each way is drawn as that box filled in the colour of its stroke, faded
    // as a stroke thinner than a pixel is (or in its plain fill when it has no stroke): the
    // pixels its outline would cover, without making the outline. One of no area and butt
    // caps, whose outline shows nothing, is not drawn at all. True when the shape was so dealt
    // with; false when it is to be drawn in full (not tiny, no shortcuts, a gradient fill
    // without stroke).
    bool drawTinyInView(const KRVDrawingOptions& options, float ratio);
    // The drawing of drawInView for shapes whose filled outline is not their stroked one (a
    // sector and its arc): the fill, a fill-cast shadow and the hatch take the fill outline,
    // and are left out without one (the stroke then casts the shadow); the stroke takes the
    // stroke outline.
    void drawOutlinesInView(const KRVDrawingOptions& options, float ratio,
                            const std::optional<pf::BezierPath>& fillPath,
                            pf::BezierPath strokePath);
    // What casts a shadow: the shadow value's type, or the stroke whatever the type.
    enum class ShadowCaster { ByType, Stroke };
    // The shadow cast by the filled fill path (shadow type 0) or by the stroked stroke path,
    // in the views that draw shadows (sheets and PDF output), scaled by the options' shadow
    // zoom. The caster paints in the context's current colours.
    void drawShadowInView(const KRVDrawingOptions& options, const pf::BezierPath& fillPath,
                          const pf::BezierPath& strokePath,
                          ShadowCaster caster = ShadowCaster::ByType);
    // A colour fills the path; a gradient paints itself into it, except that a transparent
    // gradient printed or rendered off screen (not into PDF) is drawn as a picture of the
    // shape over the real bounds.
    void drawFillColor(const KRVFill& fill, const KRVDrawingOptions& options,
                       const pf::BezierPath& path);
    // Strokes the hatch lines, each in its effective colour and width with its dash; lines
    // without colour are skipped, and a width of 0 is the thinnest line the device shows.
    void drawHatchPathsWithRatio(float ratio, const KRVDrawingOptions& options);
    // The gradient fill of the path as a picture of the real bounds, resolution pixels per
    // display unit; a null image when the bounds cover no pixel.
    QImage myImageInView(const KRVDrawingOptions& options, const pf::BezierPath& path,
                         unsigned long resolution);

    // A simplified picture of the shape in the current graphics context, in section
    // coordinates the caller has set up: for the image that follows a dragged selection and
    // for the preview of a part definition. The switches turn parts of the drawing off, and a
    // given width or colour replaces the shape's own; nothing reads the views or layers.
    virtual void drawInImageWithScale(const KRVImageDrawing& drawing);
    // The picture for shapes whose filled outline is not their stroked one (a sector and its
    // arc): fill and hatch take the fill outline and are left out without one, the stroke
    // takes the stroke outline.
    void drawOutlinesInImage(const KRVImageDrawing& drawing,
                             const std::optional<pf::BezierPath>& fillPath,
                             pf::BezierPath strokePath);
    // The fill of an off-screen picture: the path in the shape's plain colour or gradient,
    // when both the picture's and the shape's fill switches are on.
    void drawFillInImage(const KRVImageDrawing& drawing, const pf::BezierPath& path);
    // Strokes every hatch line of the shape at the width, in the colour (black when none).
    void drawHatchPathsWithStrokeWidth(double width, const std::optional<pf::Color>& color);

    // The outline drawing road on QPainterPath, which nothing in the program takes: a shape
    // keeps its outline as a Qt path and strokes it with the effective attributes of the
    // view. The kept path is a cache like the outline, dropped by clearCacheValue.
    const std::optional<QPainterPath>& cgPathRef() const { return m_cgPath; }
    void setCgPathRef(std::optional<QPainterPath> path) { m_cgPath = std::move(path); }
    // The outline as a Qt path, in section coordinates; none in the base. The ratio is not
    // read.
    virtual std::optional<QPainterPath> cgPathRefWithRatio(float ratio);
    // Strokes cgPathRefWithRatio into the context as drawInView strokes the outline: in the
    // normal condition with the effective dash, width, cap and join when the shape's stroke
    // is on, in the others with the effective width only; in the effective colour. Nothing
    // for an invisible shape, one without outline, section or stroke colour. Nothing is
    // filled.
    void drawCGPathContext(pf::GraphicsContext& context, const KRVDrawingOptions& options,
                           float ratio);

    // Redraw requests to the section: the drawing bounds, or the union of the bounds at the
    // last geometry change and now. Every change of a shape ends in one of them, so a group
    // member also tells its group here, which drops what it made from its members.
    void didChange();
    void didChangeBounds();

    // In-place editing in a graphic view (KRVShapeEditing.cpp). The view's editing shape
    // receives the view's mouse-downs until the editing ends.
    // The base: the editing condition, the view's editing shape, a redraw.
    virtual void startEditingWithEvent(const pf::Event* event, KRVGraphicView& view);
    // A double click with Shift or Command; nothing in the base.
    virtual void startEditingWithEventWithModifierFlags(const pf::Event* event,
                                                        KRVGraphicView& view);
    // A double click on a selection of several shapes of this exact class, sent to the first:
    // the class's palette edits them together; nothing for a class without palette.
    virtual void startEditingSelectionWithEvent(const pf::Event* event, KRVGraphicView& view);
    // A mouse-down in the view while the shape is edited: whether it was for the shape. The
    // base takes none, so that the click ends the editing.
    virtual bool editWithEvent(const pf::Event& event, KRVGraphicView& view);
    // The base: the normal condition, no editing shape in the view, a redraw.
    virtual void endEditingInView(KRVGraphicView& view);
    // Takes the shape out of its section's store, undoably (its editing in the view ends);
    // nothing for a shape outside a section.
    void removeFromSectionItem();
    // The tracking loop of a drag while the shape is edited in the view: until the left
    // button goes up each drag event goes to `dragged` and then lets the view autoscroll
    // when the pointer leaves the visible rect, periodic events scroll, and a key-down goes
    // to `keyPressed` when one is given. A pending autoscroll stops at the end.
    static void trackEditingDrag(KRVDrawingView& view,
                                 const std::function<void(const pf::Event&)>& dragged,
                                 const std::function<void()>& keyPressed = {});
    // The start for the classes edited in their palette: a shape edited so is not the view's
    // editing shape, which the view set before the call, so that is cleared again; the
    // condition stays as it was.
    void startEditingInPalette(KRVGraphicView& view);

    // A beep; then the edit palette of the active window, when it restores cleared fields,
    // is asked shortly afterwards to restore the field of the key. The value stays.
    void setNilValueForKey(const QString& key) override;

    // Hit testing, element records and snapping, in section coordinates.

    // Within range of the outline at ratio 1.
    virtual bool isUnderPoint(KRVPoint point, double range);
    // Within range of a line, curve or closing piece of the path; false for no path.
    static bool isUnderPointOnPath(KRVPoint point, const std::optional<pf::BezierPath>& path,
                                   double range);
    // The real bounds meet or touch the rect.
    virtual bool isElementOverRect(KRVRect rect);
    // A piece of the path crosses an edge of the rect; a path wholly inside does not.
    static bool isElementOverRectOnPath(KRVRect rect, const pf::BezierPath& path);
    // The element under the point or in the rect, described into the record (see
    // KRVElementRecord.h); false and the record untouched in the base.
    virtual bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record);
    virtual bool isElementInRect(KRVRect rect, QVariantMap& record);
    // The record of a shape that a rect picks as a whole (its real bounds meet the rect):
    // whether the rect holds all of it, the element type and the shape; false and the record
    // untouched when the rect misses the bounds.
    bool isWholeShapeInRect(KRVRect rect, QVariantMap& record, int shapeType);
    // Within range of the circle and strictly inside the sweep that runs clockwise from the
    // start angle to the end angle (degrees).
    static bool isUnderPointOnArc(KRVPoint point, KRVPoint center, double radius, double startAngle,
                                  double endAngle, double range);
    // Offers the shape's characteristic points in the rect under the mask to the mark; false
    // in the base and for a shape that ignores snapping.
    virtual bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark);
    // The point on the element the record describes; KRVNoPoint in the base.
    virtual KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const;
    // The ellipse the shape offers to crossing computations; none in the base.
    virtual std::optional<KRVSnappingEllipse> snappingEllipse() const { return std::nullopt; }

    // Handles, cursor rects and resize by mouse. Sides are in section units.

    // Handles 1 to 4 on the real bounds in the handle colour, unless invisible or editing.
    virtual void drawHandlesWithReal(double side);
    // All eight handles on the box, in order, filled in the colour.
    static void drawHandlesInRect(NSRect box, const pf::Color& color, double side);
    // The handle under the point on the real bounds; KRVNobNone.
    virtual unsigned long nobAtInnerPoint(KRVPoint point, double side);
    // The first of handles 1 to 8 on the box whose square holds the point; KRVNobNone.
    static unsigned long nobInRect(NSRect box, KRVPoint point, double side);
    // Whether the point lies on a handle square drawn for the selected shape. A press there
    // takes the shape as pressed: on a shape smaller than its handles they reach beyond what
    // isUnderPoint finds. Here, where a handle is found (the handles are the squares drawn).
    virtual bool isHandleUnderPoint(KRVPoint point, double side);
    // Whether the point lies on one of the squares of handles 1 to 4 on the box, the ones
    // drawHandlesWithReal draws in the base.
    static bool isCornerHandleInRect(NSRect box, KRVPoint point, double side);
    // The eight handle squares on the real bounds in display coordinates, in handle order.
    virtual QList<NSRect> addCursorRectWithReal(double side);
    // The eight squares on the box, each mapped by the transform when given, then converted to
    // display coordinates by the section (zero rects without one).
    QList<NSRect> addCursorRectInRect(NSRect box, double side,
                                      const pf::AffineTransform* transform) const;
    // Resizes the shape by the handle until the left button goes up; nothing in the base.
    virtual void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                                      KRVDrawingView& view);
    // The box resize loop: pulls left-drag and left-up events from the event pump and scales
    // the shape about the handle's anchor at each step. Undoable as one record of the shape's
    // geometry at the press, however many steps the drag takes; nothing when no step scaled.
    void resizeByMouseDraggedInRect(KRVRect box, const pf::Event& event, unsigned long nob,
                                    KRVDrawingView& view);
    // The section point under an event of a tracking loop, snapped by the view's snap mark
    // (taken as it is in a view without one); none for a shape outside a section, which
    // cannot place the pointer among its coordinates.
    std::optional<KRVPoint> trackedPointOfEvent(const pf::Event& event, KRVDrawingView& view);
    // One scale step from the current box: false (outputs untouched) when the dragged point is
    // level with the anchor on either axis.
    static bool resizeRect(KRVRect current, double& scaleX, double& scaleY, KRVPoint anchor,
                           KRVPoint dragged, int& quadrant);
    // Signs and quadrant when the pointer crosses the anchor; true on a crossing.
    static bool changeQuadrantToDeltaX(double& dx, double& dy, int& quadrant);

    // Moves and transforms.

    // Undoable in every condition: the undo puts the geometry back (geometryRestore), so that
    // undoing gives back exactly the shape there was, and redoing the shape there was moved.
    virtual void moveBySize(KRVSize delta);
    // Adds to the four points only: no undo, bounds or redraw.
    void relativeMoveP(KRVSize delta);
    // Maps the four points only: no undo, bounds or redraw.
    virtual void usingTransformToP(const pf::AffineTransform& transform);
    // Maps the shape; registers its geometry's restore unless the condition is normal.
    virtual void transformate(const pf::AffineTransform& transform, unsigned long mode);
    // The shape's geometry as it is now, taken whole: its points and whatever its kind keeps in
    // step with them (a rectangle and its angle and radii, a text's size and angle, a
    // dimension's style lengths), as an action that puts it back exactly, makes the bounds and
    // redraws; run while registration is on it registers its own opposite. The undo of moves
    // and transforms: an inverse transform gives a shape back only up to rounding, not at all
    // after a flattening one, and wrongly for kinds whose transform is no linear map of their
    // values. The base takes the four points.
    using GeometryRestore = std::function<void(KRVShape&)>;
    virtual GeometryRestore geometryRestore() const;
    // The offset form of the shape; false in the base.
    virtual bool offsetTransformate(double distance, KRVPoint sidePoint);
    // Moves what of the shape lies in the rect (KRVMoveElement…); undoable when something
    // moved.
    virtual long moveElementBySize(KRVSize delta, KRVRect rect);
    // Exchanges two of the four points; no undo.
    void swapAt(unsigned long i, unsigned long j);
    // Points 0, 1 and 2 turn clockwise.
    bool isClockWise() const;

    // The shape text form, the records in which scripts read shapes and make them from text
    // (KRVShapeTextForm.cpp). The script class name of the shape's exact class ("ellipse" for a
    // circle that is an ellipse, "line" for a polygon of two vertexes, "shape" for a class
    // without a name of its own).
    QString scriptClassName() const;
    // The maker of the class a script class name names; the base shape's for any other text.
    using Maker = std::shared_ptr<KRVShape> (*)();
    static Maker classFromScriptName(const QString& scriptName);
    // The record of the shape: each class adds its keys to its superclass's record.
    virtual QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const;
    // Fills this new shape from a record: each class reads its superclass's keys first. A value
    // of the wrong kind fails the record's reading (KRVShapeTextRecord).
    virtual void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                              KRVGeneralManager& general);
    // A new shape of the class the record names (a base shape for none or an unknown name), made
    // for the section (it becomes the shape's section item) or, for a group's child, for the
    // general manager alone, its bounds made; not added anywhere. nullptr and the reason in
    // `error` for a malformed record, which leaves the document as it was.
    static std::shared_ptr<KRVShape>
    unArchiveShapeFromDictionary(const QVariantMap& record,
                                 const std::shared_ptr<KRVSectionItem>& owner, QString& error);
    static std::shared_ptr<KRVShape>
    unArchiveShapeFromDictionary(const QVariantMap& record,
                                 const std::shared_ptr<KRVGeneralManager>& owner, QString& error);
    // The child of a group record, read as part of its group's record.
    static std::shared_ptr<KRVShape> unArchiveChildFromDictionary(const KRVShapeTextRecord& record);

    // Scripting (KRVShapeScripting.cpp). A shape is listed by its section, or by its group
    // while it is a group's child, under the element key of its exact class ("ellipses" for a
    // circle that is an ellipse, "lines" for a polygon of two vertexes; none for a class
    // without a list). Values are section millimetres; colours are pf::Color.
    std::shared_ptr<KRVScriptingObject> container() const override;
    QString containerProperty() const override;
    QString scriptingClassName() const { return scriptClassName(); }
    QString scriptingLayerName() const;
    void setScriptingLayerName(const QString& name);
    QString scriptingHatchName() const;
    void setScriptingHatchName(const QString& name);
    // The SXF code; -1 without a section item or a dash. Setting a code that no item of the
    // document carries (16, 99, 0) sets -10007 and keeps the shape's dash and line width.
    long scriptingDashCode() const;
    void setScriptingDashCode(long code);
    // The SXF code; LONG_MAX without a line width (a shape scripts never leave so), 0 without
    // a section item.
    long scriptingLineWidthCode() const;
    void setScriptingLineWidthCode(long code);
    QVariant scriptingStrokeColor() const;
    void setScriptingStrokeColor(const QVariant& color);
    // The plain fill colour; nothing for no fill or a gradient.
    QVariant scriptingFillColor() const;
    void setScriptingFillColor(const QVariant& color);
    // The plain fill colour as the list of four whole numbers red, green, blue and alpha, 0 to
    // 65535 each; nothing for no fill or a gradient. Setting takes such a list; any other
    // value is a script error (-1700) and the fill stays.
    QVariant scriptingFillColorWithAlpha() const;
    void setScriptingFillColorWithAlpha(const QVariant& color);
    // The gradient as data: its array archive in a binary property list; nothing without one.
    // Setting takes such data (or the same archive as a property-list text); it is outside
    // input, read bounded, and data that gives no gradient is a script error (-1700).
    QVariant scriptingFillGradient() const;
    void setScriptingFillGradient(const QVariant& value);
    // x, y, width and height of the real bounds as "%g" texts.
    QStringList scriptingBounds() const;
    bool scriptingIsSelected() const;
    // Corner i of the real bounds: 0 (min x, min y), 1 (min x, max y), 2 (max, max),
    // 3 (max x, min y); the classes with corner points of their own answer those.
    virtual KRVPoint scriptingCorner(int index) const;
    // The shadow's switch and values. A shape that draws no shadow (canHasShadow off: texts,
    // dimensions, leader notes, balloons, parts, markers) refuses each setter with -10007, but
    // for switching the shadow off.
    bool scriptingHasShadow() const { return hasShadow(); }
    void setScriptingHasShadow(bool on);
    long scriptingShadowType() const;
    void setScriptingShadowType(long type);
    double scriptingShadowBlurRadius() const;
    void setScriptingShadowBlurRadius(double radius);
    pf::Color scriptingShadowColor() const;
    void setScriptingShadowColor(const pf::Color& color);
    // Width and height at single precision; a list of fewer than two numbers is ignored.
    QVariantList scriptingShadowSize() const;
    void setScriptingShadowSize(const QVariantList& size);

    // The defaults of a shape a script makes (black stroke, the current layer, dash and line
    // width where the record names none), then every key of the record through its setter.
    void setShapeScriptingProperties(const QVariantMap& properties);
    // What a container sends to a shape it makes, with the element key it is made under: the
    // base applies the common properties; each class adds what it needs and sets -10008 on the
    // running command when the record lacks a key it must have.
    virtual void setScriptingProperties(const QVariantMap& properties, const QString& key);
    // A number a script gives: a number, or a text read as its leading number ("12abc" is 12,
    // "abc" 0).
    static double scriptingNumber(const QVariant& value);
    // A property setter's redraw: none while the shape is being made.
    void refreshUnlessCreating();
    // A geometry setter's: the bounds made again and the old and new place redrawn.
    void refreshBoundsUnlessCreating();
    // The shape commands; the kinds that cache more than their bounds drop those caches too.
    virtual void refreshScriptingCommand();
    double areaScriptingCommand() const { return areaOfShape(); }
    double perimeterScriptingCommand() const { return lengthOfShape(); }
    void addToSelectedShapesScriptCommand();
    void removeFromSelectedShapesScriptCommand();
    // The shapes, a whole list at once, become the selection of the views showing them.
    static void
    replaceSelectedShapesScriptCommand(const std::vector<std::shared_ptr<KRVShape>>& shapes);
    // The shape's record in the shape text form, moved by the offsets, as OpenStep text with
    // single-quoted strings (quotes inside escaped), which make-shapes-with-text reads back.
    // The shape itself stays as it is.
    QString getPropertyScriptingCommand(double offsetX, double offsetY) const;

    // The makes of scripts in a container (KRVShapeScriptMake.cpp). A new shape of the script
    // class (a base shape is made a rect; a dimension gets a fresh style of its kind from the
    // document's style manager when there is one); none for a class that is no shape's.
    static std::shared_ptr<KRVShape> newScriptingShape(const QString& scriptClassName,
                                                       KRVGeneralManager* general);
    // The properties of a shape being made, once it reaches its container's section and
    // managers: marked as being made, the record applied under the element key without undo,
    // the current layer where the record's layer name is unknown, the bounds made. A group's
    // member keeps the name of the layer it ends on.
    void applyScriptingMakeProperties(const QVariantMap& properties, const QString& key);
    // Whether the running script command was refused while a shape was made for it: the
    // container then adds nothing.
    static bool isRefusedScriptMake();

    // Keyed coding of the base shape (a file format); subclasses add their keys after it.
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

protected:
    // Whether the archive a shape is being read from holds its flag word. A stored word comes
    // back as it was saved, every bit of it; only a shape stored without one (word 0) takes
    // the flags its class starts with.
    static bool archiveHoldsFlagWord(const pf::KeyedUnarchiver& coder);
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVShape>&
    withScriptingProperties(pf::PropertyTableOf<KRVShape>&& table);
    // The scripting makes set their geometry while the shape is being made; a record that
    // lacks one of the keys sets -10008 on the running command, naming the shape's class and
    // the keys it lacks, and answers false.
    bool hasRequiredScriptingKeys(const QVariantMap& properties, const QStringList& keys) const;
    // Coordinates a script gives must be finite numbers: otherwise -1700 on the running
    // command and false, so that the caller changes nothing.
    static bool areFiniteScriptingNumbers(const QVariantList& values);
    // The lists "xCoordinate" and "yCoordinate" a make's record must hold; none, with -10008
    // or -1700 set, when one is missing, they differ in length or are empty, or one holds
    // something that is no finite number.
    std::optional<std::pair<QVariantList, QVariantList>>
    scriptingCoordinateLists(const QVariantMap& properties) const;
    // The index a remove command of a point or anchor list takes out: the given one, or the
    // last when none is given; none when the index is negative, and none with -10000 set on
    // the running command when the list would keep fewer than two `elements` ("points").
    static std::optional<unsigned long>
    scriptingRemovalIndex(unsigned long count, std::optional<long> index, const QString& elements);
    // A scripting setter of a geometry value: the model setter, then the bounds made again
    // and redrawn unless the shape is being made.
    template <class Class, class Value>
    static auto refreshingBoundsSetter(void (Class::*setter)(Value))
    {
        return [setter](Class& shape, std::remove_cvref_t<Value> value) {
            (shape.*setter)(value);
            shape.refreshBoundsUnlessCreating();
        };
    }

    // The ordinary shapes' SVG attributes; ownValues: set through this class's own setters,
    // so that a group keeps the values for itself instead of writing them into its members.
    void takeSVGAttributes(SVGParse_graphic& element, KRVGeneralManager& general, bool ownValues);
    // Observes "defaultFlatnessDidChange" for the shape's lifetime (curved shapes).
    void observeDefaultFlatness();
    // Observes "coordinateValueDidChange" from the sender for the shape's lifetime.
    void observeCoordinateValue(pf::ObjectId sender);

    // A default-made shape of the receiver's class, for copy().
    virtual std::shared_ptr<KRVShape> makeShapeOfSameClass() const = 0;

    bool flag(quint32 bit) const { return m_gFlags & bit; }
    void setFlag(quint32 bit, bool on) { m_gFlags = on ? m_gFlags | bit : m_gFlags & ~bit; }
    unsigned long flagField(int shift, int width) const
    {
        return (m_gFlags >> shift) & ((1u << width) - 1);
    }
    void setFlagField(int shift, int width, unsigned long value)
    {
        const quint32 mask = ((1u << width) - 1) << shift;
        m_gFlags = (m_gFlags & ~mask) | ((static_cast<quint32>(value) << shift) & mask);
    }

    // Registers the inverse with the undo manager (when there is one and it registers).
    template <class F> void registerUndo(F action);
    // Registers geometryRestore() as the inverse, taking it only when the undo manager
    // registers: a group changes its members with registration paused, and each member's
    // copy of all its points, made at every step of a drag only to be dropped, would cost as
    // much as the step.
    void registerGeometryRestore();
    // didChange while the undo manager undoes or redoes.
    void refreshIfUndoingOrRedoing();
    // One of the shape's members changed: its drawing, and with boundsChanged its bounds
    // too. A shape that keeps values made from its members (a group) drops them; nothing in
    // the base. didChange and didChangeBounds send it to the shape's group; a shape of a part
    // item reaches the parts placing the item (KRVPartItem::shapeDidChange).
    virtual void memberDidChange(bool /*boundsChanged*/) {}

    // The section whose rules draw the shape in the view: the previews show a section of
    // their own, every other view the shape's.
    std::shared_ptr<KRVSectionItem> sectionItemForView(const KRVDrawingOptions& options) const;

    // The layer part of checkUsedValuesAtGeneral.
    void checkUsedLayerAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const;
    // setCompositeCurveAtGeneral for a shape of one outline and that many holes.
    void setCompositeCurvesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary,
                                     unsigned long holes);
    // Whether every one of the outline's and the holes' composite curves has an element the
    // file can hold; the first that has none is counted with sxfExportLosses.
    bool sxfCompositeCurvesAreWritable(KRVGeneralManager& general, unsigned long holes);

    // This shape as its owners hold it; null while no shared_ptr owns it.
    std::shared_ptr<KRVShape> sharedShape();
    std::shared_ptr<const KRVShape> sharedShape() const;

private:
    // Undo and redo of a base transform: puts the points back, registering the ones replaced.
    void restorePointsOfTransform(const KRVFourPoints& points);
    // Tells the shape's owner that it changed: the group it is a member of, or the part item
    // it belongs to.
    void tellOwnerOfChange(bool boundsChanged);

    double zoomFactorOfSection() const;
    // drawOutlinesInView's drawing; the fill path may be the stroke path itself (or null).
    void drawOutlines(const KRVDrawingOptions& options, float ratio, const pf::BezierPath* fillPath,
                      pf::BezierPath& strokePath);
    // The shadow of the shape as drawOutlines paints it: a filled shape casts it as its
    // shadow type says; one without a fill (no fill outline, fill switched off or none) casts
    // the shadow of its stroke alone, and nothing when it has no stroke either.
    void drawOwnShadow(const KRVDrawingOptions& options, const pf::BezierPath* fillPath,
                       const KRVFill& fill, const pf::BezierPath& strokePath,
                       const std::optional<pf::Color>& stroke);
    // An attribute setter: a value other than the stored one registers the setter with the
    // stored one as its inverse and is stored, and the hatch lines cached are dropped; the
    // redraw rule applies either way.
    template <class T, class Setter> void setWithUndo(T& field, T value, Setter setter);
    // Undo calls the setter with the old value.
    void setFlagWithUndo(quint32 bit, bool on, void (KRVShape::*setter)(bool));
    // A shadow setter: the shadow value's getter and setter, and this shape's setter for undo.
    template <class T, class Getter, class Setter>
    void setShadowWithUndo(T value, Getter getter, Setter valueSetter,
                           void (KRVShape::*undoSetter)(T));

    // What drawing reads of every shape comes first, in as few cache lines as it takes and
    // ending with the outline the shape keeps: a redraw of many shapes waits mostly on memory.
    std::weak_ptr<KRVSectionItem> m_sectionItem;
    quint32 m_condition = KRVShapeConditionNormal;
    quint32 m_gFlags = newShapeFlags;
    KRVRect m_realBounds;
    KRVFill m_fillColor;
    std::optional<pf::Color> m_strokeColor = pf::Color::blackColor();
    std::shared_ptr<KRVLayerItem> m_layerItem;
    std::shared_ptr<KRVLineWidthItem> m_lineWidthItem;
    std::shared_ptr<KRVDashItem> m_dashItem;
    std::shared_ptr<KRVHatchItem> m_hatchItem;
    std::optional<pf::BezierPath> m_drawPath;
    KRVFourPoints m_p{};
    mutable std::shared_ptr<KRVShadowValue> m_shadowValue;
    std::shared_ptr<KRVAttributes> m_attributes;
    std::weak_ptr<KRVShape> m_parent;
    std::weak_ptr<KRVPartItem> m_partItemParent;
    QString m_layerName;
    QString m_hatchName;
    std::optional<pf::IndexSet> m_compositeCurveIndexSet;
    std::optional<QPainterPath> m_cgPath;
    QList<std::shared_ptr<KRVStrokePath>> m_hatchPaths;
    NSRect m_oldDrawingBounds;
    QString m_clipPathName;
    std::vector<pf::ObserverToken> m_observations;
};

template <class F> void KRVShape::registerUndo(F action)
{
    if (pf::UndoManager* manager = undoManager())
        manager->registerUndo(*this, std::move(action));
}
