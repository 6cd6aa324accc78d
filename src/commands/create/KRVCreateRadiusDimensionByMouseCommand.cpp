/*
 * Runs a two-click tool: the press that starts it picks the shape, the mouse turns the dimension,
 * and the release of the second click fixes it. The picked shape goes through takeShape, which
 * sets centre and size once; setObjectValue then changes just the direction at each mouse point.
 * Those two, with dimensionClassName and refusedShapeReason, are virtual, so a derived tool can
 * reuse the loop with another dimension class.
 */
#include "commands/create/KRVCreateRadiusDimensionByMouseCommand.h"

#include "annotations/KRVRadiusDimension.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

#include <typeinfo>

KRVCreateRadiusDimensionByMouseCommand::KRVCreateRadiusDimensionByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

QString KRVCreateRadiusDimensionByMouseCommand::dimensionClassName() const
{
    return KRVRadiusDimension::className();
}

bool KRVCreateRadiusDimensionByMouseCommand::createRadiusDimension(KRVRadiusDimension& dimension,
                                                                   const KRVSnappedShape& picked)
{
    const KRVShape* shape = picked.object;
    // The null test must come before typeid, which throws std::bad_typeid for a dereferenced null
    // pointer.
    if (!shape)
        return false;
    // Exact classes: a subclass (an ellipse arc is a circle) has no single radius.
    if (typeid(*shape) == typeid(KRVCircle)) {
        const auto& circle = static_cast<const KRVCircle&>(*shape);
        if (circle.isEllipse())
            return false;
        dimension.setCenterOPoint(circle.centerOPoint());
        // With ellipses refused above, the width of the bounds is the diameter: bounds 30 wide
        // give a radius of 15.
        dimension.setRadius(circle.realBounds().size.width / 2);
        return true;
    }
    if (typeid(*shape) == typeid(KRVArc)) {
        const auto& arc = static_cast<const KRVArc&>(*shape);
        dimension.setCenterOPoint(arc.centerOPoint());
        // The arc's start lies on its curve, so its distance from the centre is the radius: centre
        // (0, 0) and start (3, 4) give 5.
        dimension.setRadius(KRVDistanceBetweenPoints(arc.centerOPoint(), arc.startOPoint()));
        return true;
    }
    return false;
}

bool KRVCreateRadiusDimensionByMouseCommand::takeShape(KRVDimension& dimension,
                                                       const KRVSnappedShape& picked) const
{
    // A dimension of another class ends as a refusal, so a derived tool that makes one must
    // override this step.
    auto* radius = dynamic_cast<KRVRadiusDimension*>(&dimension);
    return radius && createRadiusDimension(*radius, picked);
}

QString KRVCreateRadiusDimensionByMouseCommand::refusedShapeReason() const
{
    return QStringLiteral("The radius dimension takes a circle or an arc, not an ellipse.");
}

void KRVCreateRadiusDimensionByMouseCommand::setObjectValue(KRVDimension& dimension,
                                                            KRVPoint cursor, bool) const
{
    if (auto* radius = dynamic_cast<KRVRadiusDimension*>(&dimension))
        radius->setAngle(KRVAngleOfLine(radius->centerOPoint(), cursor));
}

void KRVCreateRadiusDimensionByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    // Copied now: every snap search of the loop empties the snapped stack.
    const KRVSnapMark* mark = view ? view->snapMark() : nullptr;
    const KRVSnappedShape picked = mark ? mark->snappedStack().snappedShape1() : KRVSnappedShape{};
    if (!picked.object) {
        reportInStatusLine(view, KRVNoCircleOrArcUnderPointer);
        return;
    }
    KRVCreationLoop loop(*this, view, dimensionClassName());
    const auto dimension = std::dynamic_pointer_cast<KRVDimension>(loop.shape());
    if (!dimension)
        return;
    if (!takeShape(*dimension, picked)) {
        // Leaving the loop unfinished drops the dimension.
        reportInStatusLine(view, refusedShapeReason());
        return;
    }
    const auto turn = [&](KRVPoint cursor) {
        setObjectValue(*dimension, cursor, false);
        KRVCreationLoop::refreshShape(*dimension);
    };
    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.returnEnds = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) { turn(point); };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint point) {
        // The starting press counts as click 1, so its own release must not end the tool.
        if (loop.clickCount() < 2)
            return Step::Continue;
        // Turning once more at the release point gives a direction even when the mouse never moved
        // between the clicks.
        turn(point);
        return Step::Finish;
    };
    if (loop.run(hooks))
        loop.finish();
}
