#pragma once

#include "curves/KRVCurves.h"
#include "shapes/KRVEditAnchor.h"
#include "shapes/KRVSelected.h"
#include "shapes/KRVShape.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct Spline_StructDF;
class SVGShapeWriter;

class KRVGeneralManager;

using KRVCurvesArray = std::vector<std::shared_ptr<KRVCurves>>;

// A figure of cubic Bezier segments: an open curve, or a closed one that may have holes.
// The geometry lives in anchor lists, not in the base points: one outline and any number of
// holes, each list linked back to the spline (which gives it the document's undo manager and
// lets it redraw the spline). A list leaving the spline through setOutCurve or
// setInsideCurves loses that link; one removed by removeInsideCurve keeps it.
//
// Stroke colour, line width item, dash item and stroke switch live in the lists, not in the
// base shape: the getters answer the outline's, the setters set the outline's and then every
// hole's, each list registering its own inverse.
//
// Closed means isSmoothEnd of the outline (a curve from the last anchor back to the first);
// an outline closed only by isPathClosed (a straight line) is drawn closed but is no area.
//
// The holes array is absent until something asks for it (insideCurves, hasInside,
// addInsideCurve): a copy and the keyed form keep that difference. The real bounds are the
// outline's, with its control points while the spline is created or edited; holes never
// widen them.
class KRVSpline : public KRVShape {
    PF_KEY_VALUE_CODING
public:
    // An empty outline and no holes array; curved and an area by the flag word; follows the
    // default flatness.
    KRVSpline();
    ~KRVSpline() override;

    static QString className() { return QStringLiteral("KRVSpline"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVSplineTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;

    // Derived from the outline (the flag word's bits are not read): a line below three
    // anchors; an area with three or more closed by isSmoothEnd; hatched with three or more.
    bool isLine() const;
    bool isArea() const override;
    bool drawsHatch() const override;
    // A hole exists (the holes array is made when missing).
    bool hasInside() const;

    // Stroke attributes, kept in the anchor lists (see the class comment). The base shape's
    // own fields and its canDrawStroke bit are not used.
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
    // SXF records (KRVSplineSXFExport.cpp): the outline's control polygon (false, nothing
    // filled, for an outline of fewer than two anchors); the outline's or a hole's composite
    // curve with its own stroke attributes, traced by one spline.
    bool archiveSplineToSXFStruct(Spline_StructDF& record, KRVGeneralManager& general) const;
    bool archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                               long count) const override;
    std::optional<sxf::Feature> compositeCurveElement(long count,
                                                      KRVGeneralManager& general) override;

    // The outline. The link back to the spline is made on the first request once a
    // shared_ptr owns the spline (the constructor cannot make it).
    std::shared_ptr<KRVCurves> outCurve() const;
    // Undoable replacement; the same list again does nothing, none is refused. The old
    // outline loses its link, the new one gets it; bounds made and redrawn.
    void setOutCurve(std::shared_ptr<KRVCurves> curve);
    // The holes, the array made empty when missing.
    const KRVCurvesArray& insideCurves() const;
    // The holes array as it is: none until made.
    const std::optional<KRVCurvesArray>& insideCurvesIfAny() const { return m_insideCurves; }
    // Undoable replacement of the whole array (none allowed); an array of the same lists in
    // the same order does nothing. Leaving holes lose their link, new ones get it; bounds made
    // and redrawn.
    void setInsideCurves(std::optional<KRVCurvesArray> curves);
    // Undoable; bounds and redraw are left to the caller. A list that is not a hole is not
    // removed.
    void addInsideCurve(const std::shared_ptr<KRVCurves>& curve);
    void removeInsideCurve(const std::shared_ptr<KRVCurves>& curve);

    // The selection record, read and written in place.
    KRVSelected& selected() { return m_selected; }
    const KRVSelected& selected() const { return m_selected; }
    // Names nothing afterwards; the lists' selected indexes stay.
    void clearSelected() { m_selected = KRVSelected(); }

    // Editing in the view (KRVSplineEditing.cpp); the selection record follows the anchors
    // the lists select after every press.
    // One press while edited: Option drags a rect that selects the anchors in it (with Shift
    // added to the selection, without it in place of it, a rect that catches none ending the
    // editing); Shift adds what is under the press; a plain press picks a control handle, an
    // anchor or a segment and drags what it picked, and beside everything ends the editing.
    bool editWithEvent(const pf::Event& event, KRVGraphicView& view) override;
    // The selection record and every list's selection emptied, then the base end.
    void endEditingInView(KRVGraphicView& view) override;
    // Picks, in this order, a control handle shown for the selection record, an anchor (the
    // outline's, then the holes'), a segment; selects it (alone, unless appending) and fills
    // the record with what is to be dragged. False when nothing lies under the point.
    bool selectedAnchor(KRVEditAnchor& edit, KRVPoint point, bool appending);
    // Adds the anchors inside the rect (view coordinates) to the selection of their lists;
    // whether any was added.
    bool selectedIndexesInRect(NSRect rect);
    // How a Command-drag treats the anchor: 0 moves it (an end anchor of an open list whose
    // outer handle lies on it), otherwise handles are pulled out of it, 2 when only its
    // outgoing handle was retracted. An anchor with one retracted handle that may grow it is
    // given the break flag.
    long isCornerdAnchorInCurve(KRVCurves& curve, unsigned long index);
    // The drag loops of a press: the anchor follows the snapped pointer; handles are pulled
    // out of the anchor mirrored (independently with the break flag, which a key toggles);
    // one handle follows the pointer (Shift: on the snap angles; Option: in its own
    // direction). Every step is undoable.
    void moveSelectedAnchor(const KRVEditAnchor& edit, KRVDrawingView& view);
    void makeSmoothedAnchor(const KRVEditAnchor& edit, KRVDrawingView& view);
    void transformSelectedAnchor(const KRVEditAnchor& edit, KRVDrawingView& view);
    // Empties the selection of the outline and of every hole; the record stays.
    void clearSelectedIndexes();
    // Rebuilds the selection record from the lists' selections: one selected anchor, or two
    // neighbours (a segment, run backwards when the list's last pick was), over all lists
    // together; anything else names nothing.
    void checkTheSelectedIndexes();
    // One control handle: a line from the anchor to the control point and a dot on it, in
    // the colour of "controlOfSplineColor"; ratio is the section's scale over the zoom.
    static void drawControlHandlesFromPoint(KRVPoint anchor, KRVPoint control, float ratio);

    // The element menu while the spline is edited (the move-by-mouse element tool's own
    // while that tool runs), built once and shared by all splines.
    QMenu* contextMenu(KRVDrawingView* view) const override;
    // Its items (KRVSplineElements.cpp): the tools of the elements (the moves and the add only
    // from a graphic view) chosen by name, and the operations on the selected anchors, each
    // one undo step.
    void moveElementByNumber(KRVDrawingView* view);
    void moveElementByMouse(KRVDrawingView* view);
    void moveElementByDistanceAndDirection(KRVDrawingView* view);
    void addElement(KRVDrawingView* view);
    void divideElement(KRVDrawingView* view);
    // Takes out the selected anchors, and the spline itself when its outline keeps fewer
    // than two.
    void deleteElement(KRVDrawingView* view);
    // The break flag set (bent) or cleared (smooth); both handles on the anchor (corner);
    // handles from the neighbours (curve).
    void changeElementToBent(KRVDrawingView* view);
    void changeElementToSmooth(KRVDrawingView* view);
    void changeElementToCorner(KRVDrawingView* view);
    void changeElementToCurve(KRVDrawingView* view);
    // Closes the open outline by a curve: coinciding ends merge into the first anchor,
    // others get a straight closing segment. One undo step. A beep for a closed outline, one
    // with holes and one of fewer than two anchors.
    void closePath(KRVDrawingView* view);
    // Takes out the selected anchors, undoably; false, the holes untouched, when the outline
    // keeps fewer than two. A hole left with fewer than two goes.
    bool deleteElementWithView(KRVDrawingView* view);

    // Inside the outline and in no hole.
    bool isContainsPoint(KRVPoint point) const;
    // Left of the outline's direction; the holes are not asked.
    bool isLeftSidePoint(KRVPoint point) const;

    // The outline's area less the holes'; the lengths of outline and holes together.
    double areaOfShape() const override;
    double lengthOfShape() const override;
    void makeRealBounds() override;
    // The base caches, then the lists' paths.
    void clearCacheValue() override;

    // The outline's path with the holes' appended, even-odd, at the default flatness; cached.
    // None for an empty outline. The ratio plays no part.
    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;
    // The base drawing, then, while created or edited, the anchor handles.
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    // Nothing when invisible; otherwise the control handles of the anchor or segment the
    // selection record names (KRVSplineEditing.cpp), then a square on every anchor of the
    // outline and the holes.
    void drawEditHandlesInView(const KRVDrawingView* view) const;
    // All eight handles on the real bounds, unless invisible or edited.
    void drawHandlesWithReal(double side) override;

    // Hit testing, element records and snapping: the outline, then each hole.
    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementOverRect(KRVRect rect) override;
    // The first segment within range (parameter step 0.01), with "object" the spline.
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;
    // The outline's anchors in the rect (its selection is refilled unless the rect holds
    // the whole spline); holes take no part.
    bool isElementInRect(KRVRect rect, QVariantMap& record) override;
    // Anchors (kind 1), segment middles (2), points on segments recorded as curves (3) and a
    // straight segment recorded for highlighting (12), each kind over every list first.
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    // The point of a recorded curve at its parameter; KRVNoPoint for other records.
    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override;

    // Moves and transforms, each undoable as one step in every condition.
    void moveBySize(KRVSize delta) override;
    // 0 when the rect holds the whole spline (moved whole), 1 when anchors moved, 2 when none
    // did; never 3.
    long moveElementBySize(KRVSize delta, KRVRect rect) override;
    // The base resize over the real bounds.
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;
    // Every anchor and control point mapped; the mode plays no part.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The anchors and control points of the outline and the holes.
    GeometryRestore geometryRestore() const override;
    // Outline and holes replaced by their offset at the distance on the side of the point;
    // false, and the spline as it was, when the offset cannot be made.
    bool offsetTransformate(double distance, KRVPoint sidePoint) override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();

    // Copy keys: the lists themselves; setting stores copies through the undoable setters.
    // None (for the holes: no array) sets nothing.
    QVariant outCurveCopy() const;
    void setOutCurveCopy(const QVariant& value);
    QVariant insideCurvesCopy() const;
    void setInsideCurvesCopy(const QVariant& value);

    // The positional forms of the native document (KRVCurves::curvesValueWithGeneral): the
    // outline's, and a list of the holes' (none without a hole).
    QVariantList outCurveValueWithGeneral(const KRVGeneralManager& general) const;
    QVariant insideCurvesValueWithGeneral(const KRVGeneralManager& general) const;
    // None sets nothing. The outline takes the anchors and attributes of the form; the holes
    // are replaced (undoable) by lists made from the forms. A malformed form changes nothing
    // and answers false with an error.
    bool setOutCurveValue(const QVariant& value, const KRVGeneralManager& general, QString& error);
    bool setInsideCurvesValue(const QVariant& value, const KRVGeneralManager& general,
                              QString& error);

    // The base copy, then the copy keys with registration off: the copy owns copies of the
    // lists and names nothing in its selection record.
    std::shared_ptr<KRVShape> copy() const override;

    // The base keys, "outsideCurve" and, only with a hole, "insideCurves".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVSplineScripting.cpp). A make takes the two anchor coordinate lists; the
    // coordinate keys change nothing later. The closed flag scripts see is isSmoothEnd.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    void setScriptingClosedPath(bool closed);
    // The anchors as a to-many key, 0-based; edits are undoable and leave the bounds alone.
    unsigned long countOfAnchors() const;
    std::shared_ptr<KRVAnchor> objectInAnchorsAtIndex(unsigned long index) const;
    void insertObjectInAnchorsAtIndex(const std::shared_ptr<KRVAnchor>& anchor,
                                      unsigned long index);
    void removeObjectFromAnchorsAtIndex(unsigned long index);
    // The anchor commands, as the polygon's point commands.
    void addAnchorScriptingCommand(const std::shared_ptr<KRVAnchor>& anchor);
    void insertAnchorScriptingCommand(const std::shared_ptr<KRVAnchor>& anchor, long index);
    void removeAnchorScriptingCommand(std::optional<long> index);

protected:
    static pf::PropertyTableOf<KRVSpline>&
    withScriptingProperties(pf::PropertyTableOf<KRVSpline>&& table);
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;

private:
    // The outline, then the holes (none made).
    KRVCurvesArray allCurves() const;
    void adopt(const std::shared_ptr<KRVCurves>& curve) const;
    // addInsideCurve at a position (clamped to the end).
    void insertInsideCurve(const std::shared_ptr<KRVCurves>& curve, std::size_t index);
    // The undo of an element move and its redo: the anchors at the indexes of each list move
    // by delta.
    struct AnchorMove {
        std::shared_ptr<KRVCurves> curve;
        pf::IndexSet indexes;
    };
    void moveAnchors(const std::vector<AnchorMove>& moves, KRVSize delta);
    // The undo of a transform and its redo: every anchor of each list as it was.
    struct AnchorPositions {
        std::shared_ptr<KRVCurves> curve;
        KRVAnchorArray anchors;
    };
    std::vector<AnchorPositions> anchorPositions() const;
    void restoreAnchorPositions(const std::vector<AnchorPositions>& positions);

    // The edited anchor alone selected, at the first step of its drag.
    void selectOnly(const KRVEditAnchor& edit);
    // Counts the list's selected anchors into the running total and updates the record.
    void checkTheSelectedIndexesAtCurve(const std::shared_ptr<KRVCurves>& curve, long& total);
    // The kind change of every selected anchor, outline first, as one undo step.
    void changeSelectedAnchors(const std::function<void(KRVCurves&, unsigned long)>& change);

    std::shared_ptr<KRVCurves> m_outCurve;
    mutable std::optional<KRVCurvesArray> m_insideCurves;
    KRVSelected m_selected;
};
