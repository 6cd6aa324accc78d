/*
 * Builds a door symbol from two jambs and a side. The second press fixes the opening's direction
 * and the leaf's length; from then on the mouse's quadrant about the second jamb picks one of four
 * variants. For a variant, thirdPointFromRadius must run first, since setLine and setArc both use
 * the m_thirdPoint it leaves behind along with the two jamb points. The third release draws the
 * final variant and ends the run.
 */
#include "commands/create/KRVCreateDoorSwingByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/Alert.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"

#include <QLineEdit>

namespace {

const QString doorAngleKey = QStringLiteral("angleA");

} // namespace

KRVCreateDoorSwingByMouseCommand::KRVCreateDoorSwingByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreateDoorSwingByMouseCommand::~KRVCreateDoorSwingByMouseCommand() = default;

double KRVCreateDoorSwingByMouseCommand::openingAngle()
{
    return KRVCommandViewController::sharedCommandViewController().doubleForKey(doorAngleKey);
}

bool KRVCreateDoorSwingByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control || control->objectName() != doorAngleKey)
        return true;
    // Only checks that the text is a number; nothing is redrawn here, because the angle is read
    // from the panel whenever a symbol is drawn.
    return KRVCreationLoop::typedValue(*control).has_value();
}

unsigned long KRVCreateDoorSwingByMouseCommand::quadrantFromBaseAngle(double b, double a)
{
    // Normalizing keeps the difference right across 0 degrees: b = 350 and a = 10 give -340, which
    // becomes 20 and so quadrant 1.
    const double d = KRVNormalizeAngle(a - b);
    if (d > 0 && d <= 90)
        return 1;
    if (d > 90 && d <= 180)
        return 2;
    if (d > 180 && d <= 270)
        return 3;
    // Takes d above 270 and also d = 0, a mouse exactly in line with the opening.
    return 4;
}

void KRVCreateDoorSwingByMouseCommand::thirdPointFromRadius(double r, double b, unsigned long q)
{
    const double a = openingAngle();
    const auto at = [r](double degrees, KRVPoint hinge) {
        return KRVPointAtDistanceAndAngle(r, KRVNormalizeAngle(degrees), hinge);
    };
    // The closed leaf points along b from the first jamb and along b + 180 from the second; each
    // case turns it by the opening angle towards the mouse's side. With b = 0 and an angle of 60,
    // the leaf points to 120 from the second jamb in quadrant 1, to 60 from the first in 2, to 300
    // from the first in 3 and to 240 from the second in 4.
    switch (q) {
    case 1:
        m_thirdPoint = at(180 - a + b, m_secondPoint);
        break;
    case 2:
        m_thirdPoint = at(a + b, m_firstPoint);
        break;
    case 3:
        m_thirdPoint = at(360 - a + b, m_firstPoint);
        break;
    case 4:
        m_thirdPoint = at(180 + a + b, m_secondPoint);
        break;
    default:
        pf::beep();
        break;
    }
}

void KRVCreateDoorSwingByMouseCommand::setLine(KRVPolygon& line, unsigned long q) const
{
    KRVVertexes& outline = *line.outLine();
    // Tops up a shorter outline, because the calls below replace points and need both to exist.
    while (outline.count() < 2)
        outline.appendPoint(KRVPoint());
    // The hinge must be the same jamb that thirdPointFromRadius measured from: the second for
    // quadrants 1 and 4, the first for 2 and 3.
    outline.replacePointAtIndex(0, q == 1 || q == 4 ? m_secondPoint : m_firstPoint);
    outline.replacePointAtIndex(1, m_thirdPoint);
}

void KRVCreateDoorSwingByMouseCommand::setArc(KRVArc& arc, unsigned long q) const
{
    KRVPoint centre, start, end;
    // The arc is set clockwise in every case, so start and end trade roles to keep the sweep
    // between closed and open leaf. With b = 0 and an angle of 60, quadrant 1 runs from the closed
    // leaf at 180 down to the open one at 120, while quadrant 2 runs from the open leaf at 60 down
    // to the closed one at 0.
    switch (q) {
    case 1:
        centre = m_secondPoint, start = m_firstPoint, end = m_thirdPoint;
        break;
    case 2:
        centre = m_firstPoint, start = m_thirdPoint, end = m_secondPoint;
        break;
    case 3:
        centre = m_firstPoint, start = m_secondPoint, end = m_thirdPoint;
        break;
    case 4:
        centre = m_secondPoint, start = m_thirdPoint, end = m_firstPoint;
        break;
    default:
        pf::beep();
        return;
    }
    arc.setCenterOPoint(centre);
    arc.setStartOPoint(start);
    arc.setEndOPoint(end);
    arc.setClockwise(true);
}

void KRVCreateDoorSwingByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                            KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    // Matches none of the quadrants 1 to 4, so the first move after the second click is sure to
    // draw.
    m_quadrant = 5;
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    const auto leaf = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    const auto swing = std::dynamic_pointer_cast<KRVArc>(loop.addShape(KRVArc::className()));
    if (!leaf || !swing)
        return;
    m_firstPoint = loop.pointOfEvent(*event);
    m_secondPoint = m_firstPoint;
    leaf->outLine()->appendPoint(m_firstPoint);
    leaf->outLine()->appendPoint(m_firstPoint);
    // Taken at the second click: the opening's direction and the leaf's length.
    double opening = 0;
    double leafLength = 0;
    const auto draw = [&](unsigned long q) {
        thirdPointFromRadius(leafLength, opening, q);
        setLine(*leaf, q);
        setArc(*swing, q);
        KRVCreationLoop::refreshShape(*leaf);
        KRVCreationLoop::refreshShape(*swing);
        m_quadrant = q;
    };
    const auto quadrantOf = [&](KRVPoint p) {
        // Measured about the second jamb even where the hinge is the first one.
        return quadrantFromBaseAngle(opening, KRVAngleOfLine(m_secondPoint, p));
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.leftMouseDown = [&](const pf::Event&, KRVPoint p) {
        // Jambs (0, 0) and (90, 0) give direction 0 and a leaf 90 long.
        if (loop.clickCount() == 2) {
            m_secondPoint = p;
            opening = KRVAngleOfLine(m_firstPoint, m_secondPoint);
            leafLength = KRVDistanceBetweenPoints(m_firstPoint, m_secondPoint);
        }
        return Step::Continue;
    };
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint p) {
        if (loop.clickCount() != 2)
            return;
        const unsigned long q = quadrantOf(p);
        // Moves within one quadrant change nothing in the symbol, so they are skipped. An angle
        // edited meanwhile shows at the next change of quadrant or at the final release.
        if (q != m_quadrant)
            draw(q);
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint p) {
        if (loop.clickCount() != 3)
            return Step::Continue;
        // The release decides, whichever variant the last move showed.
        draw(quadrantOf(p));
        return Step::Finish;
    };
    // No key ends the door: every key goes to the keyboard focus.
    hooks.keyDown = [&](const pf::Event& key, KRVPoint) {
        keyDown(key, view);
        return Step::Continue;
    };
    if (!loop.run(hooks))
        return;
    // Three clicks on one spot draw nothing to keep.
    if (KRVCreationLoop::hasExtent(*leaf) && KRVCreationLoop::hasExtent(*swing))
        loop.finishAdding({leaf, swing});
    else
        loop.finishAdding({});
}
