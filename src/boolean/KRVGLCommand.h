#pragma once

#include "commands/core/KRVCommand.h"
#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"

#include <QString>

#include <memory>
#include <vector>

class KRVDrawingView;
class KRVGLOperationController;
class KRVSectionItem;
class KRVShape;

// The base of the boolean commands: the two selected closed shapes of a view (a group counts
// as the closed areas among its members, KRVBooleanOperands.h), one operation of an engine,
// the result rings built into polygons or splines with nested holes, and the sources replaced
// by the results in one undo step; the results take the second shape's attributes (a group's:
// its first closed member's). A source is removed only where its area went into the result:
// a subtraction whose cutter takes nothing away, like an empty result, changes nothing; of a
// group only the closed members go, and the group stays with the rest of its members. The
// preference "defaultGLOperation" (the application default of that name until the user
// chooses) picks the outline engine (YES) or the command's other road (NO or missing) afresh
// on every run.
//
// The first selected shape is the cutter: a subtraction takes it from the second.
//
// A third road runs an external boolean tool (the user default "externalBooleanTool") on the
// two shapes written as path strings and builds its answer; it is asynchronous, and the
// command must be owned by a shared_ptr to hear the answer.
class KRVGLCommand : public KRVCommand, public std::enable_shared_from_this<KRVGLCommand> {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;

    // The small turn about the centre that the other engine's road gives both operands
    // before it computes: 3.141596 degrees (not radians, not pi).
    static pf::AffineTransform transformFromCenter(KRVPoint centre);
    // Whether "defaultGLOperation" picks the outline engine: the user's choice in the
    // preferences, or until one is stored the application default of that name; a missing
    // entry does not.
    static bool usesOutlineEngine();

    // The outline engine's road: checks the selection (exactly two shapes, both areas, a
    // group being one when a member is; else a beep and -1), runs the operation named by the
    // type ("add", "sub", "int", "exc", "div"; any other: -1 without a beep) and appends the
    // result shapes, group after group, to the array; 0. A failure of the engine propagates
    // as KRVBooleanFailure.
    long gbActionMethodType(const QString& type, ShapeArray& result, KRVDrawingView* view);
    // The other engine's road: the section's scale, unrounded, becomes that engine's grid
    // value before anything else; the same checks and operation table as above, computed on
    // copies of the sources turned about the centre of their joint bounds (oCenter); the
    // results are turned back before they are appended. The sources are never touched, so a
    // kept source stays exactly where it was and a failure or an empty result leaves no
    // trace. A failure of the engine propagates as KRVBooleanFailure.
    long BOActionMethodType(const QString& type, ShapeArray& result, KRVDrawingView* view);
    // Puts the results in place of the sources: removes the second source, and the first
    // too unless only one is to go (of a group, its closed members), adds the results and
    // selects them. Nothing is removed or
    // added for no results. Lets go of the view and the sources in every case.
    void replaceNewShapes(const ShapeArray& result, int numberOfRemove);
    // Turns each shape back by the inverse of the turn about oCenter.
    void invertTransformateToShapes(const ShapeArray& shapes);
    // The other engine's road of the command; this base does nothing.
    virtual void boOperationResponce(const QString& type, KRVDrawingView* view);

    // The external tool's road: exactly two selected areas, the second selected being
    // shape1 and the first shape2 here; when either is curved the palette asks for flat or
    // curved results (Cancel stops). Curved operands go as copies turned about the centre of
    // their joint bounds. Runs the tool on "<operation>_0" and the two path strings. Without a
    // tool set, a shape that has no path string, or a command no shared_ptr owns, it beeps,
    // says why in the status line and changes nothing.
    void glActionInternalCommandMethod(const QString& operation, KRVDrawingView* view);
    // The tool's answer: its shapes replace both sources (one undo step); an answer that does
    // not read gives a beep and the status line's message, and nothing changes.
    virtual void glOperationResponce(const QString& answer, KRVGLOperationController& controller);
    // The results of the road, turned back when curved, take shape2's attributes and replace
    // shape1 (numberOfRemove 1) or both sources, in one undo step. Nothing for no results.
    // Lets go of the view and the sources in every case.
    void glReplaceNewShapes(const ShapeArray& result, int numberOfRemove);
    // The tool's run failed: a beep, the reason in the status line, the operands let go.
    void glOperationFailed(const QString& reason);
    // Lets go of the view and the sources without a word.
    void releaseOperands();
    bool isFlat() const { return m_isFlat; }

    KRVDrawingView* view() const { return m_view; }
    void setView(KRVDrawingView* view) { m_view = view; }
    const std::shared_ptr<KRVShape>& shape1() const { return m_shape1; }
    void setShape1(std::shared_ptr<KRVShape> shape) { m_shape1 = std::move(shape); }
    const std::shared_ptr<KRVShape>& shape2() const { return m_shape2; }
    void setShape2(std::shared_ptr<KRVShape> shape) { m_shape2 = std::move(shape); }
    KRVPoint oCenter() const { return m_oCenter; }
    void setOCenter(KRVPoint centre) { m_oCenter = centre; }

protected:
    // The answer's shapes replace the sources, numberOfRemove of them as glReplaceNewShapes
    // takes it.
    void glOperationResponceRemoving(const QString& answer, KRVGLOperationController& controller,
                                     int numberOfRemove);
    // One run of a boolean command: the road "defaultGLOperation" picks; the other road is
    // the command's boOperationResponce.
    void runOperation(const QString& type, int numberOfRemove, const QString& alertMessage,
                      KRVDrawingView* view);
    // The other engine's road with the same failure handling, for the commands'
    // boOperationResponce.
    void runBOOperation(const QString& type, int numberOfRemove, const QString& alertMessage,
                        KRVDrawingView* view);
    // A copy outside any section and group, turned: turning it registers nothing, and the
    // shape itself stays exactly where it is.
    static std::shared_ptr<KRVShape> turnedCopy(const KRVShape& shape,
                                                const pf::AffineTransform& turn);
    // The alert of a failed operation: the message (looked up in the alert table), that the
    // outlines cross in a way that could not be followed, and OK.
    static void showFailureAlert(const QString& alertMessage);

private:
    using ActionMethod = long (KRVGLCommand::*)(const QString&, ShapeArray&, KRVDrawingView*);

    // Takes the view and the two selected shapes as the operands; false (after a beep) unless
    // exactly two shapes are selected and both are areas.
    bool takeOperands(KRVDrawingView* view);
    // Computes through the road's method; a failure of the engine is shown as the alert with
    // the message and changes nothing; otherwise the results take the second source's
    // attributes and replace the sources in one undo step.
    void runRoad(ActionMethod road, const QString& type, int numberOfRemove,
                 const QString& alertMessage, KRVDrawingView* view);

    // Puts the results in place of the sources to remove (of a group, its closed members)
    // and selects them.
    void replaceSources(const ShapeArray& result, const ShapeArray& removed);

    KRVDrawingView* m_view = nullptr;
    // The section the external tool's operands were taken from: the answer comes later, and
    // is put in only while the section (and with it its view) lives and holds both sources.
    std::weak_ptr<KRVSectionItem> m_glSection;
    std::shared_ptr<KRVShape> m_shape1;
    std::shared_ptr<KRVShape> m_shape2;
    KRVPoint m_oCenter{};
    bool m_isFlat = true;
};
