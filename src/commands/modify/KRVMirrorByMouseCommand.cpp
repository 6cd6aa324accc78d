#include "commands/modify/KRVMirrorByMouseCommand.h"

#include "commands/modify/KRVSelectionTransforms.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVTolerances.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVSelectManager.h"

KRVMirrorByMouseCommand::KRVMirrorByMouseCommand()
    : KRVCopyInPickCommand(QStringLiteral("mirrorByMouseMenu"), true)
{
}

bool KRVMirrorByMouseCommand::mirrorFirstPoint(KRVPoint first, KRVPoint second,
                                               pf::AffineTransform& transform)
{
    // Two clicks on one point: the angle of such a line says 90, which would reflect across
    // an arbitrary vertical line.
    if (!(KRVDistanceBetweenPoints(first, second) >= KRVAxisTolerance))
        return false;
    const double theta = KRVAngleOfLine(first, second);
    // Each step applies before the ones already given, so they read from the last up.
    pf::AffineTransform reflection;
    if (theta == 0 || theta == 180) {
        reflection.translateXBy(0, first.y);
        reflection.scaleXBy(1, -1);
        reflection.translateXBy(0, -first.y);
    } else if (theta == 90 || theta == 270) {
        reflection.translateXBy(first.x, 0);
        reflection.scaleXBy(-1, 1);
        reflection.translateXBy(-first.x, 0);
    } else {
        // Where the line meets the x axis: turned about it, the line lies on the axis.
        const KRVPoint c =
            KRVCrossPointOfLines(first, second, KRVMakePoint(0, 0), KRVMakePoint(100, 0));
        reflection.translateXBy(c.x, 0);
        reflection.rotateByDegrees(theta);
        reflection.scaleXBy(1, -1);
        reflection.rotateByDegrees(-theta);
        reflection.translateXBy(-c.x, 0);
    }
    transform.appendTransform(reflection);
    return true;
}

void KRVMirrorByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                   KRVDrawingView* view)
{
    m_copy = false;
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes() || !event) {
        pf::beep();
        return;
    }
    KRVPoint start = KRVSectionPointOfEvent(*event, *view, true);
    KRVPoint end;
    view->lineRubberBandFromStartPoint(start, end, true, m_copy);
    if (trackingCancelled())
        return;
    m_baseform = pf::AffineTransform();
    if (!mirrorFirstPoint(start, end, m_baseform)) {
        pf::beep();
        return;
    }
    KRVTransformSelectedShapes(*this, *view, m_baseform, KRVTransformModeMirroring, m_copy);
}
