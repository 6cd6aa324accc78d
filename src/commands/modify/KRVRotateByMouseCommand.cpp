/*
 * Turns the selection by an angle shown with three points, and supplies the turn about a centre
 * that the other rotation commands use. The action gathers the points, rotateatCenter makes an
 * angle and a transform of them, and KRVTransformSelectedShapes applies that to the shapes or to
 * copies.
 */
#include "commands/modify/KRVRotateByMouseCommand.h"

#include "commands/modify/KRVSelectionTransforms.h"
#include "geometry/KRVAngles.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVSelectManager.h"

#include <cmath>

KRVRotateByMouseCommand::KRVRotateByMouseCommand()
    : KRVCopyInPickCommand(QStringLiteral("rotateByMouseMenu"), false)
{
}

// Traced for centre (10, 0) and 90 degrees: the point (12, 0) goes to (2, 0), turns to (0, 2) and
// comes back as (10, 2).
void KRVRotateByMouseCommand::rotateAtCenter(KRVPoint center, double angle,
                                             pf::AffineTransform& transform)
{
    if (!std::isfinite(angle))
        return;
    pf::AffineTransform turn;
    // Each step applies before the ones already given: to the origin, turn, back.
    turn.translateXBy(center.x, center.y);
    turn.rotateByDegrees(KRVNormalizeAngle(angle));
    turn.translateXBy(-center.x, -center.y);
    transform.appendTransform(turn);
}

void KRVRotateByMouseCommand::rotateatCenter(KRVPoint center, KRVPoint start, KRVPoint end,
                                             KRVDrawingView& view, bool copy)
{
    // The difference may be negative or cross zero: a start at 350 and an end at 10 degrees give
    // -340, which rotateAtCenter brings to 20.
    const double angle = KRVAngleOfLine(center, end) - KRVAngleOfLine(center, start);
    // rotateAtCenter appends to what it is given, so the turn of an earlier run has to be cleared
    // first.
    m_baseform = pf::AffineTransform();
    rotateAtCenter(center, angle, m_baseform);
    KRVTransformSelectedShapes(*this, view, m_baseform, KRVTransformModeRotation, copy);
}

void KRVRotateByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                   KRVDrawingView* view)
{
    // The flag is a member and would otherwise carry the copy choice of the last run into this
    // one.
    m_copy = false;
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    KRVPoint center, start, end;
    view->lineRubberBandForRotateCommandAtCenter(center, start, end, m_copy);
    if (trackingCancelled())
        return;
    rotateatCenter(center, start, end, *view, m_copy);
}
