/*
 * Grows two parallel outlines side by side from one stream of mouse events. For each event the
 * last vertex and the current point give a leaving direction, setDoubleLineFromCurPoint turns it
 * and the arriving one into a four-point record, and the record is written into both outlines at
 * the same index. The last point of each outline follows the mouse until a click fixes it. An
 * ending drops that free point, closes the outlines if the click fell in the close area, and
 * leaves finishLines to choose between two lines and one joined shape.
 */
#include "commands/create/KRVCreateDoublePolygonByMouseCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "commands/create/KRVCreateDoubleLineByMouseCommand.h"
#include "commands/create/KRVCreatePolygonByMouseCommand.h"
#include "commands/create/KRVCreationCloseArea.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "platform/Alert.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"

#include <cmath>

namespace {

// Below this the mitre's cosine stands for a segment that doubles back: the corner would lie
// some 1e17 widths away.
constexpr double doublePolygonFoldCosine = 1e-9;

// Moves only point 0, because the last vertex already has its mitre toward the closing segment. A
// first segment from (0, 0) to (100, 0) and a closing one from (10, 80) to (10, 5) cross at (10,
// 0), the new start. The outline must have two points or more.
void doublePolygonCloseOutline(KRVVertexes& outline, KRVPoint from, KRVPoint to)
{
    const KRVPoint crossing =
        KRVCrossPointOfLines(outline.pointAtIndex(0), outline.pointAtIndex(1), from, to);
    if (KRVEqualPoints(crossing, KRVNoPoint))
        return;
    outline.replacePointAtIndex(0, crossing);
    outline.setIsPathClosed(true);
}

} // namespace

KRVCreateDoublePolygonByMouseCommand::KRVCreateDoublePolygonByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreateDoublePolygonByMouseCommand::~KRVCreateDoublePolygonByMouseCommand() = default;

QMenu* KRVCreateDoublePolygonByMouseCommand::commandContextMenu(KRVDrawingView*)
{
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    auto* menu = new QMenu(QStringLiteral("createDoublePolygonMenu"));
    KRVAddToolContextMenuItem(*menu, QStringLiteral("finish"), [this] { finishDoublePolygon(); });
    m_contextMenu.reset(menu);
    return menu;
}

bool KRVCreateDoublePolygonByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    return KRVCreateDoubleLineByMouseCommand::widthFieldShouldEndEditing(control);
}

void KRVCreateDoublePolygonByMouseCommand::setDoubleLineFromCurPoint(KRVPoint c, KRVPoint v,
                                                                     double a, double b, double w,
                                                                     long i, Corner& points)
{
    if (i < 0 || i > 2) {
        pf::beep();
        return;
    }
    // Half the turn sets the mitre length: b = 0, a = 90 and w = 100 give cos 45 = 0.707 and k =
    // 141.4. A straight run has cosine 1, so k stays w.
    const double cosine = std::cos(std::abs(a - b) * 0.5 / 180 * KRVPi);
    // The absolute value covers directions on both sides of 0 degrees: a = 350 and b = 10 differ
    // by 340, whose half has the cosine -0.985, yet k is 1.015 w, as for the true turn of 20.
    double k = std::abs(w / cosine);
    double beta = KRVBisectorAngle(b, a);
    if (std::abs(cosine) < doublePolygonFoldCosine) {
        k = w;
        beta = a + 90;
    }
    const auto at = [](double d, double theta, KRVPoint q) {
        return KRVPointAtDistanceAndAngle(d, theta, q);
    };
    // The first line takes the a + 90 side and the second the a + 270 side; the index only shares
    // out the width. With w = 100, the offsets on a straight run are 0 and 100 for index 0, 50 and
    // 50 for 1, 100 and 0 for 2.
    switch (i) {
    case 0:
        points = {v, c, at(k, beta + 180, v), at(w, a + 270, c)};
        break;
    case 1:
        points = {at(k / 2, beta, v), at(w / 2, a + 90, c), at(k / 2, beta + 180, v),
                  at(w / 2, a + 270, c)};
        break;
    default:
        points = {at(k, beta, v), at(w, a + 90, c), v, c};
        break;
    }
}

void KRVCreateDoublePolygonByMouseCommand::closePolygons(KRVPolygon& first, KRVPolygon& second,
                                                         const Corner& points)
{
    doublePolygonCloseOutline(*first.outLine(), points[0], points[1]);
    doublePolygonCloseOutline(*second.outLine(), points[2], points[3]);
}

void KRVCreateDoublePolygonByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    using Values = KRVCreateDoubleLineByMouseCommand;
    if (!event)
        return;
    // An earlier run may have left the flag set, and then the first right click here would end the
    // figure.
    m_canBreak = false;
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    const auto first = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    const auto second =
        std::dynamic_pointer_cast<KRVPolygon>(loop.addShape(KRVPolygon::className()));
    if (!first || !second)
        return;
    KRVVertexes& firstLine = *first->outLine();
    KRVVertexes& secondLine = *second->outLine();

    const KRVPoint start = loop.pointOfEvent(*event);
    loop.setStart(start);
    KRVCreationCloseArea closeArea;
    closeArea.setRect(KRVCreatePolygonByMouseCommand::closeRectAroundPoint(
        start, view->sectionItem()->scaleFactor(), view->zoomFactor()));
    // The hooks replace points by index, so point 0 and the free end must exist before the first
    // event. While drawing goes on, each outline holds n + 2 points.
    for (KRVVertexes* outline : {&firstLine, &secondLine}) {
        outline->appendPoint(KRVPoint());
        outline->appendPoint(KRVPoint());
    }
    KRVPoint previous = start;
    KRVPoint lastMoved = start;
    // Segments fixed so far; the free end is point n + 1.
    unsigned long n = 0;
    double beforeAngle = 0;
    double curAngle = 0;
    Corner corner{};

    const auto refresh = [&] {
        KRVCreationLoop::refreshShape(*first);
        KRVCreationLoop::refreshShape(*second);
    };
    // Nothing arrives at the start, so until the first vertex is fixed both directions are the
    // same and the line gets no mitre there.
    const auto takeAngles = [&](KRVPoint p) {
        curAngle = KRVAngleOfLine(previous, p);
        if (n == 0)
            beforeAngle = curAngle;
    };
    const auto fillCorner = [&](KRVPoint c, KRVPoint v, double a, double b) {
        setDoubleLineFromCurPoint(c, v, a, b, Values::doubleLineWidth(), Values::doubleLineIndex(),
                                  corner);
    };
    // The last vertex's corner and the free end from the record.
    const auto showCorner = [&](unsigned long vertex) {
        firstLine.replacePointAtIndex(vertex, corner[0]);
        secondLine.replacePointAtIndex(vertex, corner[2]);
        firstLine.replacePointAtIndex(vertex + 1, corner[1]);
        secondLine.replacePointAtIndex(vertex + 1, corner[3]);
        refresh();
    };
    // The free end is where the mouse was, not a vertex.
    const auto dropFreeEnd = [&] {
        for (KRVVertexes* outline : {&firstLine, &secondLine})
            if (outline->count() > 0)
                outline->removePointAtIndex(outline->lastIndex());
        refresh();
        return Step::Finish;
    };

    KRVCreationLoop::Hooks hooks;
    hooks.leftMouseDown = [&](const pf::Event& click, KRVPoint p) {
        takeAngles(p);
        // The first press of the double click has already fixed this vertex, so the second only
        // removes the free end and adds no segment without length.
        if (click.clickCount >= 2)
            return dropFreeEnd();
        fillCorner(p, previous, curAngle, beforeAngle);
        // The order matters: showCorner gives the last vertex its mitre toward the closing
        // segment, then the free end goes, and only then does point 0 move. The record still holds
        // the closing segment's ends, which closePolygons needs.
        if (n >= 2 && closeArea.contains(p)) {
            showCorner(n);
            dropFreeEnd();
            closePolygons(*first, *second, corner);
            refresh();
            return Step::Finish;
        }
        // Only now is the direction leaving vertex n final, so its mitre is written for good. The
        // first click, with n = 0, sets points 0 and 1 and appends point 2 as the new free end,
        // lying on point 1 until the mouse moves.
        firstLine.replacePointAtIndex(n, corner[0]);
        secondLine.replacePointAtIndex(n, corner[2]);
        ++n;
        firstLine.replacePointAtIndex(n, corner[1]);
        secondLine.replacePointAtIndex(n, corner[3]);
        firstLine.appendPoint(corner[1]);
        secondLine.appendPoint(corner[3]);
        refresh();
        previous = p;
        beforeAngle = curAngle;
        // Shift turns the next segment about this vertex.
        loop.setStart(p);
        return Step::Continue;
    };
    // The figure ends by its clicks above, never by a release.
    hooks.leftMouseUp = [](const pf::Event&, KRVPoint) { return Step::Continue; };
    hooks.rightMouseDown = [&](const pf::Event& click, KRVPoint) {
        // The menu's action may set m_canBreak during this call, so the flag is read after it. The
        // right click's own point does not become a vertex.
        rightMouseDown(click, view);
        return m_canBreak ? dropFreeEnd() : Step::Continue;
    };
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint p) {
        takeAngles(p);
        fillCorner(p, previous, curAngle, beforeAngle);
        closeArea.judgeClosePoint(p, n);
        showCorner(n);
        lastMoved = p;
    };
    hooks.keyDown = [&](const pf::Event& key, KRVPoint) {
        // Once a segment is fixed the placement stays as it began.
        switch (Values::switchOnKey(key, n == 0)) {
        case Values::Key::Other:
            keyDown(key, view);
            break;
        case Values::Key::SteppedIndex:
            if (n == 0) {
                // The last mouse position is used to redraw the first segment under the new index
                // at once, without waiting for a move.
                fillCorner(lastMoved, start, beforeAngle, beforeAngle);
                showCorner(0);
            }
            break;
        case Values::Key::SwitchedPolygon:
            break;
        }
        return Step::Continue;
    };
    if (!loop.run(hooks))
        return;
    Values::finishLines(loop, first, second, [&] {
        // The clockwise outline carries the result; the other becomes its hole or its far
        // side.
        const bool firstIsOuter = firstLine.isClockwise();
        const std::shared_ptr<KRVPolygon>& result = firstIsOuter ? first : second;
        const std::shared_ptr<KRVVertexes> other = (firstIsOuter ? second : first)->outLine();
        KRVVertexes& outline = *result->outLine();
        if (outline.isPathClosed()) {
            result->setInsideLinesWithProcedure(KRVVertexesArray{other});
        } else {
            // The far side is walked backwards so that the border goes round the band: A0 A1 A2
            // and B0 B1 B2 give A0 A1 A2 B2 B1 B0, and closing joins B0 to A0. Testing before the
            // decrement lets the unsigned index stop after 0.
            for (unsigned long i = other->count(); i-- > 0;)
                outline.appendPoint(other->pointAtIndex(i));
            outline.setIsPathClosed(true);
        }
        return result;
    });
}
