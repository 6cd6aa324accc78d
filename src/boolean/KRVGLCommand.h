#pragma once

#include "commands/core/KRVCommand.h"
#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class KRVDrawingView;
class KRVShape;

// The base of the boolean commands: the two selected closed shapes of a view, one engine
// area each, one operation, the result rings built into polygons or splines with nested
// holes, and the sources replaced by the results in one undo step. The application default
// "defaultGLOperation" picks the outline engine (YES) or the command's other road (NO or
// missing) afresh on every run.
//
// The first selected shape is the cutter: a subtraction takes it from the second.
class KRVGLCommand : public KRVCommand {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;

    // The small turn about the centre that the other engine's road gives both operands
    // before it computes: 3.141596 degrees (not radians, not pi).
    static pf::AffineTransform transformFromCenter(KRVPoint centre);

    // The outline engine's road: checks the selection (exactly two shapes, both areas; else
    // a beep and -1), builds the two areas, runs the operation named by the type ("add",
    // "sub", "int", "exc", "div"; any other: -1 without a beep) and appends the result
    // shapes, group after group, to the array; 0. A failure of the engine propagates as
    // KRVBooleanFailure.
    long gbActionMethodType(const QString& type, ShapeArray& result, KRVDrawingView* view);
    // Puts the results in place of the sources: removes the second source, and the first
    // too unless only one is to go, adds the results and selects them. Nothing is removed or
    // added for no results. Lets go of the view and the sources in every case.
    void replaceNewShapes(const ShapeArray& result, int numberOfRemove);
    // Turns each shape back by the inverse of the turn about oCenter.
    void invertTransformateToShapes(const ShapeArray& shapes);
    // The other engine's road; this base does nothing.
    virtual void boOperationResponce(const QString& type, KRVDrawingView* view);

    // The closed path that stands for an area shape that is neither a polygon nor a spline:
    // a rectangle without rounded corners (and any other shape) by its four points, a rounded
    // one, a circle or an ellipse by its outline, an arc or an ellipse arc by its sector.
    static std::optional<pf::BezierPath> bezierPathForGB(KRVShape& shape);

    KRVDrawingView* view() const { return m_view; }
    void setView(KRVDrawingView* view) { m_view = view; }
    const std::shared_ptr<KRVShape>& shape1() const { return m_shape1; }
    void setShape1(std::shared_ptr<KRVShape> shape) { m_shape1 = std::move(shape); }
    const std::shared_ptr<KRVShape>& shape2() const { return m_shape2; }
    void setShape2(std::shared_ptr<KRVShape> shape) { m_shape2 = std::move(shape); }
    KRVPoint oCenter() const { return m_oCenter; }
    void setOCenter(KRVPoint centre) { m_oCenter = centre; }

protected:
    // One run of a boolean command: the road "defaultGLOperation" picks; on the outline
    // engine's road a failure of the engine is shown as the alert with the message and
    // changes nothing; otherwise the results take the second source's attributes and
    // replace the sources.
    void runOperation(const QString& type, int numberOfRemove, const QString& alertMessage,
                      KRVDrawingView* view);

private:
    // Whether "defaultGLOperation" picks the outline engine; a missing entry does not.
    static bool usesOutlineEngine();

    KRVDrawingView* m_view = nullptr;
    std::shared_ptr<KRVShape> m_shape1;
    std::shared_ptr<KRVShape> m_shape2;
    KRVPoint m_oCenter{};
};
