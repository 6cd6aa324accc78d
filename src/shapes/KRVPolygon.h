#pragma once

#include "curves/KRVVertexes.h"
#include "shapes/KRVShape.h"

#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct Line_StructDF;
struct Polyline_StructDF;
class SVGShapeWriter;

using KRVVertexesArray = std::vector<std::shared_ptr<KRVVertexes>>;

// The shape of straight segments: a line (two vertexes), an open polyline, or a closed
// polygon with holes. Its geometry lives in point lists, not in the base's four points: one
// outline and, in order, the inner lines (holes), which the even-odd rule leaves out of fill
// and hatch.
//
// Attributes. Stroke colour, line width item, dash item and the stroke switch live in the
// point lists: the getters answer the outline's, the setters set the outline's and then each
// hole's, and every list registers its own inverse. The base's own four are not used.
//
// Back-links. Every list held as outline or hole refers back to the polygon (it reaches the
// undo manager and redraws the shape through it). A polygon made with std::make_shared links
// its first, empty outline when the outline is first asked for: the link needs the owning
// shared_ptr, which the constructor has not got yet.
//
// Holes. "No holes" has two forms, none (the field is unset, as a new polygon and an archive
// without holes give) and an empty array (what removing the last hole leaves); hasInside
// treats both alike, the copy keys keep the difference.
//
// Degenerate outlines are kept as they are: below two vertexes there are no real bounds (the
// zero rect), no path and nothing to snap to; element rules that compare with the polygon's
// extent take a one-point outline as the box of its point, so that a rect about the origin
// does not take a point that lies elsewhere.
class KRVPolygon : public KRVShape {
    PF_KEY_VALUE_CODING
public:
    // An empty open outline; no holes.
    KRVPolygon();
    ~KRVPolygon() override;

    static QString className() { return QStringLiteral("KRVPolygon"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVPolygonTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;

    // Outline and holes.

    const std::shared_ptr<KRVVertexes>& outLine() const;
    // Undoable; the replaced outline loses its back-link, the new one gets it; bounds made and
    // redrawn. The outline held, or none, changes nothing.
    void setOutLine(const std::shared_ptr<KRVVertexes>& outLine);
    const std::optional<KRVVertexesArray>& insideLines() const { return m_insideLines; }
    // The undoable replacement of all holes: the leaving lists lose their back-links, the new
    // ones get theirs; bounds made and redrawn. The same lists in the same order (or none
    // again) change and register nothing.
    void setInsideLinesWithProcedure(std::optional<KRVVertexesArray> insideLines);
    // Stores the array as it is: no undo, no back-links, no bounds (readers and the offset,
    // which link the lists themselves).
    void setInsideLines(std::optional<KRVVertexesArray> insideLines)
    {
        m_insideLines = std::move(insideLines);
    }
    // Undoable; the bounds are left to the caller. A removed list keeps its back-link (its
    // undo re-adds it), and the array stays, possibly empty. Removing a list that is no hole
    // changes and registers nothing.
    void addInsideLine(const std::shared_ptr<KRVVertexes>& insideLine);
    void removeInsideLine(const std::shared_ptr<KRVVertexes>& insideLine);

    // Derived properties; the flag word's bits play no part.
    // Exactly two outline vertexes.
    bool isLine() const;
    // Three or more outline vertexes, closed.
    bool isArea() const override;
    // More than two outline vertexes, closed or not.
    bool drawsHatch() const override;
    // Anything but a line, so also an empty or one-point polygon and an open polyline.
    bool canDrawFill() const override;
    // At least one hole.
    bool hasInside() const;

    // Fanned-out attributes (see the class comment).
    std::optional<pf::Color> strokeColor() const override;
    void setStrokeColor(std::optional<pf::Color> color) override;
    std::shared_ptr<KRVLineWidthItem> lineWidthItem() const override;
    void setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item) override;
    std::shared_ptr<KRVDashItem> dashItem() const override;
    void setDashItem(std::shared_ptr<KRVDashItem> item) override;
    bool canDrawStroke() const override;
    void setCanDrawStroke(bool on) override;
    // The base colours, then each hole's stroke colour.
    void checkUsedColorAtGeneral(KRVGeneralManager& general,
                                 QVariantMap& dictionary) const override;
    // The outline's and every hole's dash, line width and stroke colour; a line without a
    // stroke colour counts as black.
    void checkUsedDashAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const override;
    void checkUsedLineWidthAtGeneral(KRVGeneralManager& general,
                                     QVariantMap& dictionary) const override;
    void checkUsedStrokeColorAtGeneral(KRVGeneralManager& general,
                                       QVariantMap& dictionary) const override;
    // One composite curve for the outline and one per hole.
    void setCompositeCurveAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) override;
    // SXF records (KRVPolygonSXFExport.cpp): the outline as a polyline (closed: the first
    // point again) or, for a line, its two points; the outline's or a hole's composite curve
    // with its own stroke attributes, traced by one polyline.
    void archivePolylineToSXFStruct(Polyline_StructDF& record, KRVGeneralManager& general) const;
    void archiveLineToSXFStruct(Line_StructDF& record, KRVGeneralManager& general) const;
    bool archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                               long count) const override;
    std::optional<sxf::Feature> compositeCurveElement(long count,
                                                      KRVGeneralManager& general) override;

    // Point tests: in the outline (non-zero crossing count) and in no hole; the side of the
    // outline's nearest segment, holes not consulted.
    bool isContainsPoint(KRVPoint p) const;
    bool isLeftSidePoint(KRVPoint p) const;

    // Measures. The area is the outline's minus every hole's, each taken without sign, so the
    // directions the lists run in play no part; a line has none. The length adds every list's.
    double areaOfShape() const override;
    double lengthOfShape() const override;
    // The outline's box (holes do not widen it; zero below two vertexes), no turn by the
    // section's angle; the cached paths are dropped first.
    void makeRealBounds() override;

    // The outline's path with every hole's appended, even-odd; cached as the drawing path.
    // None below two outline vertexes. The ratio plays no part.
    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;
    // The outline's Qt path with every hole's added, even-odd; kept. None below two outline
    // vertexes.
    std::optional<QPainterPath> cgPathRefWithRatio(float ratio) override;
    // The base drawing; while editing, the vertex handles on top.
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    // The vertex handles of the outline and then of each hole; nothing when invisible. The
    // view only decides the layout sheet's colours; none is the graphic sheet's.
    void drawEditHandlesInView(const KRVDrawingView* view) const;
    // In the handle colour: nothing while editing; a line's two end squares; otherwise the
    // eight handles on the real bounds.
    void drawHandlesWithReal(double side) override;

    // Hit tests: the outline first, then each hole, the first hit deciding. The interior is
    // no hit.
    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementOverRect(KRVRect rect) override;
    // The list's segment record with "object" added on a hit.
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;
    // Rubber-band selection of outline vertexes (holes take no part): a rect that holds the
    // whole outline reports every index and leaves the outline's selection alone; otherwise
    // the outline's selection becomes the vertexes in the rect, and none is no hit.
    bool isElementInRect(KRVRect rect, QVariantMap& record) override;

    // Snapping, by mask bit in this order, the outline before the holes: vertexes (0x2),
    // segment midpoints (0x4), points on segments (0x8, 0x20; recorded with the mark, which
    // may answer a crossing), then element highlighting (0x1000, when the mark's highlight
    // type has bit 0x1). Nothing while ignoreSnap is set.
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    // The record's fourth point: the place on the segment nearest the snap rect's centre.
    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override;

    // Moves and transforms; each ends with the bounds made and redrawn.

    // Every list by delta; undone by the opposite move.
    void moveBySize(KRVSize delta) override;
    // KRVMoveElementWhole when the rect holds the outline's extent (everything moves),
    // otherwise the vertexes in the rect of the outline and of every hole move, and the
    // answer is KRVMoveElementPart when an outline vertex moved, else KRVMoveElementNone.
    // The undo moves back exactly the vertexes that moved.
    long moveElementBySize(KRVSize delta, KRVRect rect) override;
    // Every vertex of every list through the transform; the undo puts the points back as
    // they were, so that a transform without an inverse (a flattening) is undone too. The
    // mode makes no difference.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The points of the outline and the holes.
    GeometryRestore geometryRestore() const override;
    // The parallel outline at the distance on the side of the point, holes offset the other
    // way, loops cut off by the overlap removal becoming holes. The new outline is set
    // undoably, the holes are stored without undo. False, nothing changed, for an outline of
    // fewer than two vertexes and for a distance or point that is no finite number.
    bool offsetTransformate(double distance, KRVPoint sidePoint) override;

    // The two end handles of a line (9 on vertex 0, 10 on vertex 1); the base's eight
    // handles on the real bounds otherwise.
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    // A line's end follows the pointer (snapped; with Shift in steps of 15 degrees from the
    // fixed end) until the button goes up; with Control held at the release the line ends
    // vertical, with Option horizontal. Other polygons take the base's box resize.
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    // Editing in the view (KRVPolygonEditing.cpp). A polygon that is not a line becomes the
    // view's editing shape with an empty vertex selection; a line goes to its palette.
    void startEditingWithEvent(const pf::Event* event, KRVGraphicView& view) override;
    // Only a selection of lines opens the palette; other polygons are edited in the view.
    void startEditingSelectionWithEvent(const pf::Event* event, KRVGraphicView& view) override;
    // One press while edited: Option drags a rect that selects the vertexes in it (with Shift
    // added to the selection, without it in place of it, a rect that catches none ending the
    // editing); Shift toggles the vertex under the press; a plain press on a selected vertex
    // drags every selected vertex, on an unselected one selects it alone, and beside every
    // vertex ends the editing.
    bool editWithEvent(const pf::Event& event, KRVGraphicView& view) override;
    // The vertex under the point (section coordinates; the outline first, then the holes in
    // order) into picked, KRVNoPoint without one. True only for a press without appending on
    // a vertex already selected, which changes nothing. Otherwise appending toggles the
    // vertex, and a press without appending selects it alone.
    bool selectedPoint(KRVPoint& picked, KRVPoint point, bool appending);
    // Drags the selected vertexes of outline and holes together until the button goes up: the
    // one that started at `start` lands on each snapped pointer position. The polygon's own
    // vertexes are no snap targets meanwhile. Every step is undoable.
    bool moveSelectedPoint(KRVPoint start, KRVDrawingView& view);
    // Adds the vertexes inside the rect (view coordinates) to the selection of their lists;
    // whether any was added.
    bool selectedIndexesInRect(NSRect rect);
    // Empties the vertex selection of the outline and of every hole.
    void clearSelectedIndexes();

    // The element menu while the polygon is edited (the move-by-mouse element tool's own
    // while that tool runs), built once and shared by all polygons.
    QMenu* contextMenu(KRVDrawingView* view) const override;
    // Its items: the tools of the elements (chosen by name), and the delete, which takes out
    // the selected vertexes at once and the polygon itself when its outline keeps fewer than
    // two.
    void moveElementByNumber(KRVDrawingView* view);
    void moveElementByMouse(KRVDrawingView* view);
    void moveElementByDistanceAndDirection(KRVDrawingView* view);
    void addElement(KRVDrawingView* view);
    void divideElement(KRVDrawingView* view);
    void closePath(KRVDrawingView* view);
    void deleteElement(KRVDrawingView* view);
    // Takes out the selected vertexes, undoably; false, the holes untouched, when the outline
    // keeps fewer than two. A hole left with two vertexes or fewer goes.
    bool deleteElementWithView(KRVDrawingView* view);

    // Edit keys of a line: the direction from vertex 0 to vertex 1 in degrees [0, 360) and
    // its length. The setters keep vertex 0 and the other measure and replace vertex 1
    // undoably, without bounds (the line edit palette works on a copy); a value that is no
    // finite number changes nothing.
    double angleAtLine() const;
    void setAngleAtLine(double degrees);
    double lengthAtLine() const;
    void setLengthAtLine(double length);

    // Copy keys: the lists themselves; setting stores copies through the undoable setters.
    // The holes travel as a list of objects, none for no array; setting none does nothing.
    std::shared_ptr<KRVVertexes> outLineCopy() const { return outLine(); }
    void setOutLineCopy(const std::shared_ptr<KRVVertexes>& outLine);
    QVariant insideLinesCopy() const;
    void setInsideLinesCopy(const QVariant& insideLines);

    // Positional forms for the native document: the outline's point-list form, and a list of
    // the holes' forms (none without holes). The readers take none as nothing to do; the
    // outline's form fills the current outline, the holes' forms make new linked lists stored
    // without undo. A malformed form changes nothing and answers false with an error.
    QVariantList outLineValueWithGeneral(const KRVGeneralManager& general) const;
    QVariant insideLinesValueWithGeneral(const KRVGeneralManager& general) const;
    bool setOutLineValue(const QVariant& value, const KRVGeneralManager& general, QString& error);
    bool setInsideLinesValue(const QVariant& value, const KRVGeneralManager& general,
                             QString& error);
    // The same as store keys, through the general manager of the polygon's section; without
    // one the values are none and setting does nothing.
    QVariant outLineValue() const;
    void setOutLineValue(const QVariant& value);
    QVariant insideLinesValue() const;
    void setInsideLinesValue(const QVariant& value);

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // The base copy, then copies of the outline and the holes, registering nothing.
    std::shared_ptr<KRVShape> copy() const override;

    // Keyed form: the base's keys, "outsideLine" and, only with holes, "insideLines". Reading
    // refuses lists of another class and a list held twice.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVPolygonScripting.cpp). A make under "polygons" takes the two coordinate
    // lists, any other (a line) the start and end; the coordinate keys change nothing later.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    // The outline's vertex at the index, KRVNoPoint's coordinate when it has none.
    double scriptingVertexCoordinate(unsigned long index, bool x) const;
    QVariantList scriptingCoordinates(bool x) const;
    void setScriptingClosedPath(bool closed);
    // The point commands: undoable outline edits, then the bounds made and redrawn. None
    // given does nothing; an index out of range is ignored; a remove keeps two vertexes.
    void addPointScriptingCommand(KRVPoint point);
    void insertPointScriptingCommand(KRVPoint point, long index);
    void removePointScriptingCommand(std::optional<long> index);

protected:
    static pf::PropertyTableOf<KRVPolygon>&
    withScriptingProperties(pf::PropertyTableOf<KRVPolygon>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;

private:
    // The outline and then each hole.
    KRVVertexesArray allLines() const;
    std::shared_ptr<KRVPolygon> sharedPolygon() const;
    void link(const std::shared_ptr<KRVVertexes>& line) const;
    // The box of the outline's points, a one-point outline's point included; none when empty.
    std::optional<KRVRect> outlineExtent() const;
    void refreshGeometry();

    // One list's part of an element move: the list and the indexes that moved.
    struct MovedVertexes {
        std::shared_ptr<KRVVertexes> line;
        std::vector<unsigned long> indexes;
    };
    // Moves the indexes of each list by delta, registering the opposite move.
    void moveVertexesBySize(const std::vector<MovedVertexes>& moves, KRVSize delta);
    // One list's points as they were before a transform.
    struct VertexesSnapshot {
        std::shared_ptr<KRVVertexes> line;
        std::vector<KRVPoint> points;
    };
    std::vector<VertexesSnapshot> snapshotOfLines() const;
    // Puts every list's points back, registering the points replaced.
    void restoreLines(const std::vector<VertexesSnapshot>& snapshots);

    void dragLineEnd(unsigned long nob, KRVDrawingView& view);

    std::shared_ptr<KRVVertexes> m_outLine;
    std::optional<KRVVertexesArray> m_insideLines;
};
