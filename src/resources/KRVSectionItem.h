#pragma once

#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"
#include "platform/Color.h"
#include "platform/NotificationCenter.h"
#include "shapes/KRVFill.h"
#include "shapes/KRVScriptContainer.h"
#include "shapes/KRVScriptingObject.h"
#include "shapes/KRVSxfReadValues.h"

#include <QCursor>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class KRVDocument;
class KRVScriptCommand;
struct KRVDrawingOptions;
class KRVDrawingView;
class KRVGeneralManager;
class KRVLayerItem;
class KRVShape;
class KRVSnapReceiver;
class KRVStrokePath;
class KRVSectionManager;
class KRVShapeManager;
class KRVTabViewItem;

// How the edit handles of an outline look in a view: the colours (unset: the one in the
// graphics context stays), the handle square centred on the origin and the width of its
// frame.
struct KRVEditHandleStyle {
    std::optional<pf::Color> strokeColor;
    std::optional<pf::Color> fillColor;
    NSRect square;
    double frameWidth = 0;
};
struct Sfigloc_StructDF;
namespace pf {
class BezierPath;
class CodingClasses;
class UndoManager;
}

// Posted by the section tab view when the layout sheet's tab is selected; sections then bring
// their bounds up to date for the layout sheet.
inline const QString KRVShowLayoutViewNotification = QStringLiteral("showLayoutView");

// One sheet of a document with its own coordinate system and its own shapes.
//
// Shapes keep their geometry in inner coordinates: full-size millimetres of the drawn object,
// y up. The section's views draw in display coordinates: points at 72 per inch, y up. Five
// values map between the two: the display point where inner (0, 0) lies (the origin), a scale
// denominator per axis (ratio 100 for a 1:100 sheet), a rotation angle and a position of the
// sheet in paper millimetres. A display point p becomes the inner point
//     R(-angle) · S(ratio_x · k, ratio_y · k) · (p - origin) - (positionX · ratio_x,
//                                                              positionY · ratio_y)
// with k = 0.35277777777778 mm per point (25.4 / 72 rounded to 14 decimals, as the stored
// documents were made with it). Conversions to display coordinates first round inner values
// to single precision, as views have always drawn them.
//
// The section owns its shape store and its tab; it reaches its document through its section
// manager (held weakly), the manager's general manager and the general manager's document.
// A section without a manager is a plain value: its setters mark no document, it has no undo
// manager and it refreshes no view.
class KRVSectionItem : public KRVScriptingObject, public KRVScriptContainer {
    PF_KEY_VALUE_CODING
public:
    // A new section: "untitled", origin (16384, 16384) (the centre of the 32768-point drawing
    // view), position 0, angle 0, ratios 1, an empty shape store and a tab of its own, the
    // transforms built. With a manager, the section belongs to it (it is not added to its
    // list).
    static std::shared_ptr<KRVSectionItem>
    makeWithSectionManager(const std::shared_ptr<KRVSectionManager>& manager);
    static std::shared_ptr<KRVSectionItem> make() { return makeWithSectionManager(nullptr); }
    // The values of make() without the shape store and tab, which make() and the readers
    // supply; public for the keyed reader.
    KRVSectionItem();
    ~KRVSectionItem() override;

    static QStringList keysForStoreProperties();

    // A section of the receiver's class that has the receiver's name, origin, position, angle
    // and ratios, given through the setters without undo registration; no shapes, no manager,
    // and the default transforms until setTransform.
    virtual std::shared_ptr<KRVSectionItem> copy() const;

    std::shared_ptr<KRVSectionManager> manager() const { return m_manager.lock(); }
    void setManager(const std::shared_ptr<KRVSectionManager>& manager) { m_manager = manager; }
    // Through the manager; nullptr for a section without one.
    std::shared_ptr<KRVGeneralManager> generalManager() const;
    std::shared_ptr<KRVDocument> document() const;
    pf::UndoManager* undoManager() const;

    const std::shared_ptr<KRVShapeManager>& shapeManager() const { return m_shapeManager; }
    // Sent by a shape whose real bounds changed, for the shape store's index and the
    // section's own bounds.
    void shapeBoundsDidChange(const KRVShape& shape);
    void setShapeManager(std::shared_ptr<KRVShapeManager> store)
    {
        m_shapeManager = std::move(store);
    }
    const std::shared_ptr<KRVTabViewItem>& tabViewItem() const { return m_tabViewItem; }
    void setTabViewItem(std::shared_ptr<KRVTabViewItem> item) { m_tabViewItem = std::move(item); }

    // The setters below that mark the document changed do so only for a real change: strings
    // that differ, doubles that differ by at least DBL_EPSILON, floats by at least FLT_EPSILON.
    // None registers undo or rebuilds the transforms: the caller sends setTransform when it
    // has set what it needs.
    const QString& sectionName() const { return m_sectionName; }
    void setSectionName(const QString& name);
    double positionX() const { return m_positionX; }
    void setPositionX(double x);
    double positionY() const { return m_positionY; }
    void setPositionY(double y);
    // Degrees, counter-clockwise.
    double angle() const { return m_angle; }
    void setAngle(double degrees);
    float ratio_x() const { return m_ratioX; }
    // First sets scaleRatio to the old ratio divided by the new one.
    void setRatio_x(float ratio);
    float ratio_y() const { return m_ratioY; }
    void setRatio_y(float ratio);
    // The factor of the last change of ratio_x (old / new).
    float scaleRatio() const { return m_scaleRatio; }
    void setScaleRatio(float ratio) { m_scaleRatio = ratio; }
    // Stored only: no change mark.
    NSPoint originPoint() const { return m_originPoint; }
    void setOriginPoint(NSPoint origin) { m_originPoint = origin; }
    // The origin in the platform's point text form "{x, y}".
    QString originPointValue() const;
    void setOriginPointValue(const QString& text);
    // Marks the document changed; the argument is not looked at.
    void setDirtyFlag(bool dirty);

    // ratio_x widened: turns a length at paper scale (a line width, a text height, a dash)
    // into an inner length. The setter narrows into ratio_x without change mark or transform.
    virtual double scaleFactor() const;
    void setScaleFactor(double factor);
    // The zoom of the section's tab and its reciprocal; 1 without a tab.
    double zoomFactor() const;
    double recipZoom() const;
    // The sheet's view in the window, through the section's tab; none before the window shows
    // the tab.
    KRVDrawingView* graphicView() const;

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }

    // The working transform of the SVG writer; none otherwise.
    const std::optional<pf::AffineTransform>& svgTransform() const { return m_svgTransform; }
    void setSvgTransform(std::optional<pf::AffineTransform> transform)
    {
        m_svgTransform = std::move(transform);
    }

    // Rebuilds the four transforms from the current values. A ratio of 0 (or one whose scale
    // is not finite) cannot be inverted: the transforms to display coordinates then stay the
    // identity. After a change of position, angle or ratio the sheet's own view is drawn
    // again, and so is the layout view where the sheet lay and where it lies now, whoever
    // made the change (the layout's drag, the section's edit sheet, a script, Undo).
    void setTransform();
    const pf::AffineTransform& toInnerTransform() const { return m_toInnerTransform; }
    const pf::AffineTransform& toInnerLengthTransform() const { return m_toInnerLengthTransform; }
    const pf::AffineTransform& toDisplayTransform() const { return m_toDisplayTransform; }
    const pf::AffineTransform& toDisplayLengthTransform() const
    {
        return m_toDisplayLengthTransform;
    }

    // Display → inner. Sizes and lengths go through the scale alone. A rect becomes the rect
    // that covers it as the sheet's turn lies it in the other coordinates (the bounds of its
    // four turned corners); on an unturned sheet, its mapped origin and size. z of every
    // result is 0.
    KRVPoint convertPointToInnerFromDisplay(KRVPoint p) const;
    KRVSize convertSizeToInnerFromDisplay(KRVSize s) const;
    KRVRect convertRectToInnerFromDisplay(KRVRect r) const;
    double convertLengthToInnerFromDisplay(double length) const;
    pf::BezierPath convertPathToInnerFromDisplay(const pf::BezierPath& path) const;
    // Inner → display, the inner values first rounded to single precision; z is ignored. A
    // rect is covered as above.
    NSPoint convertPointToDisplayFromInner(KRVPoint p) const;
    NSSize convertSizeToDisplayFromInner(KRVSize s) const;
    NSRect convertRectToDisplayFromInner(KRVRect r) const;
    float convertLengthToDisplayFromInner(double length) const;
    pf::BezierPath convertPathToDisplayFromInner(const pf::BezierPath& path) const;

    // Cached inner bounds of the section's shapes; the zero rect stands for "not computed",
    // so reading it computes it first. A shape filed, taken out or changing its bounds drops
    // it.
    KRVRect realBounds();
    void setRealBounds(KRVRect bounds) { m_realBounds = bounds; }
    void makeRealBounds();
    // realBounds in display coordinates.
    NSRect drawingBounds();
    bool sectionItemIsContainedTheRect(NSRect rect);
    bool sectionItemIsIntersectedTheRect(NSRect rect);
    // Four squares in the handle colour inside the corners of drawingBounds, six screen
    // points wide at the zoom of the view's section's tab (this section's tab without one, 1
    // without either), into the current graphics context in display coordinates.
    void drawHandlesInView(const KRVDrawingView* view);
    // The cursor rects the section as a whole adds to the view: none, as its handles do not
    // resize it.
    QList<NSRect> addCursorRectInView(const KRVDrawingView* view, const QCursor& cursor) const;

    // Moves the sheet by (dx, dy) paper millimetres, with undo, and rebuilds the transforms,
    // which redraws the old and the new place. Undo and redo put back the exact positions
    // held before, not the sums of the moves. The sheet's own tab scrolls along, so that its
    // drawing stays where it was on its screen: moving the sheet on the layout leaves the
    // sheet's own view as the user left it.
    void moveBySize(NSSize delta);

    // Marks the display rect of the section's graphic view for redrawing.
    void refreshGraphicViewWithRect(NSRect rect) const;
    // The snap walk: in the square of side 3 screen points (the tab's zoom, the section's
    // scale) around the point, the shapes of the visible and snappable layers whose real
    // bounds meet or touch the square, in drawing order, are asked snappedPointAtRect with
    // the square, the mask and the mark; the first that answers true ends the walk with true.
    bool snappedPointSnapMask(quint64 mask, KRVSnapReceiver& mark, KRVPoint point) const;
    // The shapes in drawing order (the shape store's allShapes).
    std::vector<std::shared_ptr<KRVShape>> shapes() const;
    // 0 for a layer without a list.
    long shapesCountAtLayerItem(const KRVLayerItem* layer) const;
    // The letters whose line is a "$$" placeholder measure their text again and make their
    // bounds, also inside groups and the part items that parts place; the shapes holding them
    // make their bounds and are drawn again: their document's values or the user defaults
    // changed.
    void refreshRefernceLetter();
    // Files the shapes without recording undo: the readers fill a new sheet so.
    void addShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
    // Moves the shape from the old layer's list to the end of the new one's, undoably;
    // nothing when the old list does not hold it.
    void changeLayerItemOfShape(const std::shared_ptr<KRVShape>& shape,
                                const std::shared_ptr<KRVLayerItem>& oldLayer,
                                const std::shared_ptr<KRVLayerItem>& newLayer);

    // Draws the shapes of the visible layers that meet the display rect into the current
    // graphics context, each through the to-display transform, bottom layer first.
    void drawShapesInRect(NSRect rect, const KRVDrawingView* view) const;

    // How reOrderShape restacks a shape inside its layer's list.
    enum StackingOrder : int {
        BringToFront = 1,
        BringForward = 2,
        SendBackward = 3,
        SendToBack = 4,
    };
    // Undoable; nothing for a shape without layer, an unknown order or a move past either end.
    void reOrderShape(const std::shared_ptr<KRVShape>& shape, int order);
    // Moves every shape by the inner distance; the SXF reader shifts a sheet it read so.
    void transformShapesToSize(KRVSize delta);

    // Picking works in inner coordinates on the shapes of visible and editable layers whose
    // real bounds meet or touch the pick square around the point.
    //
    // The top-most shape under the point within six screen points: 2.11666666666668 × the
    // scale (in single precision) × the view's reciprocal zoom (the view's section's tab;
    // without a view this section's tab).
    std::shared_ptr<KRVShape> selectShapeByPoint(KRVPoint point, const KRVDrawingView* view) const;
    // Rubber band into `selected` (emptied first), in drawing order: with isContain the
    // shapes whose bounds lie in the rect; otherwise also those with an element over it.
    void selectShapeByRect(KRVRect rect, std::vector<std::shared_ptr<KRVShape>>& selected,
                           bool isContain) const;
    // The first shape, bottom layer first, with an element within real × 2.11666666666668 of
    // the point fills the record; whether one did.
    bool selectElementByPoint(KRVPoint point, double real, QVariantMap& record) const;
    // A record for each shape with an element in the rect, appended in drawing order.
    bool selectElementInRect(KRVRect rect, QVariantList& records) const;
    // Whether a shape lies under the display point, as selectShapeByPoint picks it.
    bool sectionItemIsUnderPoint(NSPoint displayPoint, const KRVDrawingView* view) const;

    // The look of the edit handles of the shape's outline in the view. In the layout view
    // black frames on white; elsewhere frames that stand out from the sheets' background
    // (white on a dark one, black otherwise), filled with the background, or with the frame
    // colour while the shape is being created. The square's side is 2.11666666666668 mm at
    // the section's scale and the tab's zoom, in single precision; the frame is 0.4 of the
    // same unit wide when the current context antialiases, 0.1 when it does not. No shape:
    // no colours and an empty square.
    KRVEditHandleStyle editHandleStyle(const KRVDrawingView* view, const KRVShape* shape) const;

    // How the section's shapes are drawn under the options of a drawing: the options' answers
    // (see KRVDrawingOptions).
    // A kind of section with rules of its own (a palette's preview) overrides these three.
    virtual double strokeWidthOnShape(const KRVShape& shape, const KRVDrawingOptions& options,
                                      float ratio) const;
    virtual std::optional<pf::Color> strokeColorOnShape(const KRVShape& shape,
                                                        const KRVDrawingOptions& options) const;
    virtual KRVFill fillColorOnShape(const KRVShape& shape, const KRVDrawingOptions& options) const;
    double strokeWidthOnPath(const KRVStrokePath& path, const KRVShape& shape,
                             const KRVDrawingOptions& options, float ratio) const;
    std::optional<pf::Color> strokeColorOnPath(const KRVStrokePath& path, const KRVShape& shape,
                                               const KRVDrawingOptions& options) const;
    void stringRectWidth(double& width, double& judgeValue, const KRVDrawingOptions& options,
                         const KRVShape& shape, float ratio) const;
    // Gives the shape's outline path its line attributes for the drawing: the shape's dash (in
    // points in PDF output, else at this section's scale), the effective stroke width, the
    // shape's cap and join.
    void setAttributesToLinePath(pf::BezierPath& path, const KRVShape& shape,
                                 const KRVDrawingOptions& options, double ratio) const;
    // The shape's dash on the path: lengths in points in PDF output, else times scale × mm per
    // point.
    void setDash(pf::BezierPath& path, const KRVShape& shape, const KRVDrawingOptions& options,
                 double scale) const;

    // Positional form of the binary property-list document: [class name, name, origin text,
    // position x, position y (doubles), angle, ratio x, ratio y (floats), shape store's array,
    // tab's array].
    QVariantList arrayOfArchiveSectionItem() const;
    // A section of the class that element 0 names, belonging to the manager, with the values
    // set through the setters (which mark the manager's document) and the transforms built.
    // A tab of a class not built here leaves the section the tab it was made with.
    // A class name that names no section class, and an array it cannot read, give nullptr and
    // an error.
    static std::shared_ptr<KRVSectionItem> unArchiveSectionItemFromArray(
        const QVariant& entry, const std::shared_ptr<KRVSectionManager>& manager, QString& error);

    // Keyed form. A section read so has scaleRatio 0 and no bounds computed yet.
    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
    // The section classes and the classes they hold, for a keyed reader's allow-list.
    static void addCodingClasses(pf::CodingClasses& classes);

    // The sheet's placement for the SXF writer: name (CP932, cut between characters to fit),
    // position, angle and the reciprocal ratios computed in single precision.
    bool archiveSfiglocToSXFStruct(Sfigloc_StructDF* record) const;
    // The layer an SXF file placed the section on the sheet on, for the next write to place it
    // there again; none for a section the program made. Not stored with the document.
    std::shared_ptr<KRVLayerItem> sxfPlacementLayerItem() const
    {
        return m_sxfPlacementLayer.lock();
    }
    void setSxfPlacementLayerItem(const std::shared_ptr<KRVLayerItem>& layer)
    {
        m_sxfPlacementLayer = layer;
    }
    // The reciprocal ratios an SXF file placed the section with, the ratios being the ones
    // made of them: written back with the file's digits while the ratios stay (a float
    // reciprocal would write 0.002 as 0.0020000000949949026). Not stored with the document.
    void keepSxfPlacementRatios(double placementRatioX, double placementRatioY)
    {
        m_sxfRatioX = KRVSxfReadNumber{placementRatioX, m_ratioX};
        m_sxfRatioY = KRVSxfReadNumber{placementRatioY, m_ratioY};
    }

    // Scripting (KRVSectionItemScripting.cpp). To scripts a section is an element of its
    // document's "sections" and the container of its shapes: the shapes of the visible and
    // editable layers under the element key of each one's exact class, all of them under
    // "shapes", the view's selection under "selectedShapes". A shape on a hidden or locked
    // layer is in no class list, but is found by its identifier under any of the keys.
    KRVScriptReference objectSpecifier() const override;
    QString containerProperty() const override { return QStringLiteral("sections"); }
    // The shapes of the visible and editable layers, in drawing order.
    std::vector<std::shared_ptr<KRVShape>> editableShapes() const;
    // Those listed under the element key (KRVShapeElementKeys).
    QVariantList shapesWithElementKey(const QString& key) const;
    QVariantList scriptingShapes() const;
    QVariantList selectedShapes() const;
    // The scale denominator of both axes; a value that is not a finite positive number sets
    // -10008 on the running command and changes nothing.
    double scriptingScale() const { return double(ratio_x()); }
    void setScriptingScale(double scale);
    // The view's visible rect in section millimetres, four "%f" texts; setting takes at least
    // four numbers x, y, width, height and fits the view to them (width or height of 0 or
    // less, or fewer numbers: -10008, nothing changes).
    QStringList scriptingVisibleRect() const;
    void setScriptingVisibleRect(const QStringList& rect);

    QVariant valueAtIndex(long index, const QString& key) const override;
    QVariant valueWithName(const QString& name, const QString& key) const override;
    QVariant valueWithUniqueID(const QString& uniqueID, const QString& key) const override;
    long countOfValues(const QString& key) const override;
    // A shape of the class (a base shape is made a rect), made in this section with the
    // properties and added to it undoably; none for a class that is no shape's.
    std::shared_ptr<pf::KeyValueCoding>
    newScriptingObjectOfClass(const QString& className, const QString& key,
                              const QVariant& contents, const QVariantMap& properties) override;
    // A shape made is in the section already; shapes are deleted by the delete command.
    void insertValue(const QVariant&, const QString&) override {}
    void insertValueAtIndex(const QVariant&, long, const QString&) override {}
    void removeValueAtIndex(long, const QString&) override {}
    bool answersInvalidIndex(const QString& key) const override;

    // Script commands. The undo groups are the document's, counted per client.
    void beginUndoGroupingScriptCommand(KRVScriptCommand& command);
    void endUndoGroupingScriptCommand(KRVScriptCommand& command);
    // "WithRect": fits the view to the rect as the visible rect does.
    void fitViewScriptCommand(KRVScriptCommand& command);
    void clearSelectedShapesScriptCommand(KRVScriptCommand& command);
    // "withProperties": a list of shape records in the shape text form; "xOffset",
    // "yOffset", "layerName", "lineWidthCode", "dashCode". Every shape is built before any is
    // added, and the adds are one undo step; a text that is not a list of readable records
    // sets -10009, a line width or dash code none of the document's items carries -10007
    // naming the codes they carry, and nothing is added.
    void makeShapeWithTextScriptCommand(KRVScriptCommand& command);
    // The shapes of that command's arguments, every one read, given the layer, line width and
    // dash asked for and moved by the offsets, made for this section and added nowhere; none
    // without "withProperties", and none with -10009 set for a text that is not a list of
    // readable records or -10007 for a code no item carries.
    std::optional<std::vector<std::shared_ptr<KRVShape>>>
    shapesFromTextScriptCommand(KRVScriptCommand& command);

protected:
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVSectionItem>&
    withScriptingProperties(pf::PropertyTableOf<KRVSectionItem>&& table);
    // Gives the copy the receiver's values through the setters.
    void copyValuesTo(KRVSectionItem& copy) const;
    // The new tab of a section of this class.
    virtual std::shared_ptr<KRVTabViewItem> makeTabViewItem() const;
    // Gives a new section its shape store and tab and starts its observation.
    static void setUp(const std::shared_ptr<KRVSectionItem>& section,
                      const std::shared_ptr<KRVSectionManager>& manager);

private:
    void documentChangeDone() const;
    // The shapes of the layers with every bit of the mask whose bounds meet or touch the
    // rect, in drawing order.
    std::vector<std::shared_ptr<KRVShape>> shapesCrossingRect(KRVRect rect,
                                                              quint32 layerMask) const;
    double shapePickRange(const KRVDrawingView* view) const;
    template <class Real> void storeMarkingChange(Real& field, Real value);
    // A place, turn or scale is about to change: the layout view draws the area the sheet
    // leaves now, and setTransform the area it comes to.
    void placementWillChange();
    // The sheet's drawing bounds, grown by 2 points, are drawn again in the layout view.
    void refreshPlacementOnLayout();
    void buildTransforms();
    void observeShowLayoutView();
    // Sets the position, registering the restoration of the current one, rebuilds the
    // transforms and redraws the old and new places.
    void moveToPosition(double x, double y);

    QString m_sectionName = QStringLiteral("untitled");
    pf::AffineTransform m_toInnerTransform;
    pf::AffineTransform m_toInnerLengthTransform;
    pf::AffineTransform m_toDisplayTransform;
    pf::AffineTransform m_toDisplayLengthTransform;
    std::shared_ptr<KRVShapeManager> m_shapeManager;
    std::shared_ptr<KRVTabViewItem> m_tabViewItem;
    double m_positionX = 0;
    double m_positionY = 0;
    double m_angle = 0;
    float m_ratioX = 1;
    float m_ratioY = 1;
    float m_scaleRatio = 1;
    NSPoint m_originPoint{16384, 16384};
    KRVRect m_realBounds;
    bool m_isSelected = false;
    // Set from a change of place, turn or scale until setTransform has made it.
    bool m_placementChanging = false;
    std::weak_ptr<KRVSectionManager> m_manager;
    std::weak_ptr<KRVLayerItem> m_sxfPlacementLayer;
    std::optional<KRVSxfReadNumber> m_sxfRatioX;
    std::optional<KRVSxfReadNumber> m_sxfRatioY;
    std::optional<pf::AffineTransform> m_svgTransform;
    pf::ObserverToken m_showLayoutViewObservation;
};
