/*
 * Draws a star in a loop of two clicks: the first sets the centre, and each mouse point after it
 * rebuilds the whole outline. The point count and length ratio are copied from the command panel
 * into members before the loop starts, and makeShapeOfStar reads just those copies, so the star
 * keeps its proportions while it follows the mouse. Both are checked first, and unusable values
 * end the command with a beep before a shape is made.
 */
#include "commands/create/KRVCreateShapeOfStarByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/Alert.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"

#include <QLineEdit>

#include <cmath>

namespace {

const QString starPointsKey = QStringLiteral("numberOfPoints");
const QString starRatioKey = QStringLiteral("ratioOfLength");

// Zero passes and gives an outline without vertices; the upper limit bounds the work done at each
// mouse move.
bool starCountIsUsable(long count)
{
    return count >= 0 && count <= KRVCreateShapeOfStarByMouseCommand::maximumNumberOfPoints;
}

} // namespace

KRVCreateShapeOfStarByMouseCommand::KRVCreateShapeOfStarByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreateShapeOfStarByMouseCommand::~KRVCreateShapeOfStarByMouseCommand() = default;

long KRVCreateShapeOfStarByMouseCommand::numberOfPoints() const
{
    return KRVCommandViewController::sharedCommandViewController().integerForKey(starPointsKey);
}

double KRVCreateShapeOfStarByMouseCommand::ratioOfLength() const
{
    return KRVCommandViewController::sharedCommandViewController().doubleForKey(starRatioKey);
}

// Fields of other names pass untested. For the count, just the sign is tested here: 5000 gets
// through and is turned down when the next star starts.
bool KRVCreateShapeOfStarByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control)
        return true;
    const QString key = control->objectName();
    if (key != starPointsKey && key != starRatioKey)
        return true;
    const std::optional<double> value = KRVCreationLoop::typedValue(*control);
    if (!value)
        return false;
    return key != starPointsKey || *value >= 0;
}

void KRVCreateShapeOfStarByMouseCommand::makeShapeOfStar(KRVPolygon& star, KRVPoint c,
                                                         KRVPoint p) const
{
    KRVVertexes& outline = *star.outLine();
    outline.removeAllPoints();
    // The count was checked when the star started; a count out of range draws no vertex
    // rather than looping for ever.
    const long corners = starCountIsUsable(m_numberOfPoints) ? 2 * m_numberOfPoints : 0;
    const double radius = KRVDistanceBetweenPoints(c, p);
    const double first = KRVAngleOfLine(c, p);
    for (long i = 0; i < corners; ++i) {
        // Vertices step evenly by 360 / corners: 5 points make 10 corners 36° apart, so a first
        // angle of 90 goes on to 54 and 18. With radius 50 and ratio 0.4 the distances alternate
        // 50, 20, 50. The 360.0 keeps the division in floating point.
        const double angle = KRVNormalizeAngle(first - i * 360.0 / corners);
        const double distance = i % 2 == 0 ? radius : m_ratioOfLength * radius;
        outline.appendPoint(KRVPointAtDistanceAndAngle(distance, angle, c));
    }
    outline.setIsPathClosed(true);
}

void KRVCreateShapeOfStarByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    m_ratioOfLength = ratioOfLength();
    m_numberOfPoints = numberOfPoints();
    // A ratio that is infinite or not a number would carry into the coordinates of every second
    // vertex.
    if (!starCountIsUsable(m_numberOfPoints) || !std::isfinite(m_ratioOfLength)) {
        pf::beep();
        return;
    }
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    const auto star = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    if (!star)
        return;
    const KRVPoint centre = loop.pointOfEvent(*event);
    // Shift turns the first vertex about the centre.
    loop.setStart(centre);
    const auto follow = [&](KRVPoint point) {
        makeShapeOfStar(*star, centre, point);
        KRVCreationLoop::refreshShape(*star);
    };

    // The mouse-down that started the tool is the first click.
    int clicks = 1;
    KRVCreationLoop::Hooks hooks;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) { follow(point); };
    hooks.leftMouseDown = [&](const pf::Event&, KRVPoint) {
        ++clicks;
        return Step::Continue;
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint point) {
        // The release of the starting press arrives with clicks still 1 and must not end the star.
        if (clicks < 2)
            return Step::Continue;
        follow(point);
        return Step::Finish;
    };
    // No key ends the star: every key goes to the keyboard focus.
    hooks.keyDown = [this, view](const pf::Event& key, KRVPoint) {
        keyDown(key, view);
        return Step::Continue;
    };
    if (loop.run(hooks))
        loop.finish();
}
