#pragma once

#include "boolean/KRVBooleanRegions.h"
#include "boolean/KRVGLCommand.h"

#include <functional>
#include <optional>

// Cuts every selected shape along the straight element the snap mark has picked in the view
// (an edge of a polygon, rectangle, spline or dimension), always with the other engine:
// closed shapes fall into closed polygons or splines with their holes, open polylines and
// curves into open runs, and a group is cut as the union of its closed members: the members
// of what the line crosses go, and the group keeps the others (those the line misses, open
// lines, texts) as they were. The pieces replace the shapes they came from in one undo step
// and become the selection.
class KRVCutoffOperationCommand : public KRVGLCommand {
public:
    KRVCutoffOperationCommand();

    // The move that takes the picked line onto the x axis: its end with the smaller x (the
    // first when both have the same) to the origin, the other end onto the positive side.
    // None for ends that coincide or are not finite.
    static std::optional<pf::AffineTransform> lineTransform(KRVPoint a, KRVPoint b);

    // Cuts every selected shape the line crosses, appending its pieces (with its attributes
    // and section) to newShapes and the shape (of a group, the members cut) to oldShapes;
    // shapes the line misses, and shapes that are neither areas nor polylines or curves,
    // stay. 0, or -1 after a beep when
    // nothing is selected or no usable line is picked. A failure of the engine propagates as
    // KRVBooleanFailure.
    long boCutoffOperationWithEvent(const pf::Event* event, ShapeArray& newShapes,
                                    ShapeArray& oldShapes, KRVDrawingView* view);
    // Removes the cut shapes (a group that keeps members stays with them), adds the pieces
    // and selects them; lets go of the view.
    void replaceNewShapes(const ShapeArray& newShapes, const ShapeArray& oldShapes);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // The pieces of a shape cut along the picked line; none when the line misses it.
    using PiecesOfCut = std::function<std::optional<ShapeArray>(const std::shared_ptr<KRVShape>&)>;

    // Cuts the union of the group's closed members: the pieces of the union the line crosses
    // fall into parts, which go to newShapes and take the place of the members they hold in
    // oldShapes. The members of the pieces it misses, and the group's other members, stay.
    void cutGroup(const std::shared_ptr<KRVShape>& group, double scale, const PiecesOfCut& cut,
                  ShapeArray& newShapes, ShapeArray& oldShapes);
    // The union of a group's closed members (KRVBooleanOperands.h) as pieces made here, at
    // the areas' scale, each with the places of its members among them.
    std::vector<KRVUnitedPiece> outlineOfGroup(const std::shared_ptr<KRVShape>& group,
                                               double scale);
};
