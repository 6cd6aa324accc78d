/*
 * Draws two edge segments side by side from a start point to the mouse and keeps them either as
 * two lines or as one closed band. Width, index and the band switch live in the command panel, so
 * keys and fields change the same values. Each move recomputes the edges and writes them into both
 * shapes; a second click's release or the context menu does so a last time before ending the loop.
 * finishLines then decides what is added.
 */
#include "commands/create/KRVCreateDoubleLineByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"

#include <QLineEdit>

namespace {

const QString doubleLineWidthKey = QStringLiteral("lineWidth");
const QString doubleLineIndexKey = QStringLiteral("doubleLineIndex");
const QString doubleLinePolygonKey = QStringLiteral("isPolygon");

KRVCommandViewController& doubleLineValues()
{
    return KRVCommandViewController::sharedCommandViewController();
}

// Replaces points 0 and 1, so the line must already have both.
void doubleLineSetSegment(KRVPolygon& line, KRVPoint start, KRVPoint end)
{
    line.outLine()->replacePointAtIndex(0, start);
    line.outLine()->replacePointAtIndex(1, end);
    KRVCreationLoop::refreshShape(line);
}

} // namespace

KRVCreateDoubleLineByMouseCommand::KRVCreateDoubleLineByMouseCommand() = default;

KRVCreateDoubleLineByMouseCommand::~KRVCreateDoubleLineByMouseCommand() = default;

double KRVCreateDoubleLineByMouseCommand::doubleLineWidth()
{
    return doubleLineValues().doubleForKey(doubleLineWidthKey);
}

void KRVCreateDoubleLineByMouseCommand::setDoubleLineWidth(double width)
{
    doubleLineValues().setDouble(width, doubleLineWidthKey);
}

long KRVCreateDoubleLineByMouseCommand::doubleLineIndex()
{
    return doubleLineValues().integerForKey(doubleLineIndexKey);
}

void KRVCreateDoubleLineByMouseCommand::setDoubleLineIndex(long index)
{
    doubleLineValues().setInteger(index, doubleLineIndexKey);
}

long KRVCreateDoubleLineByMouseCommand::isPolygon()
{
    return doubleLineValues().integerForKey(doubleLinePolygonKey);
}

void KRVCreateDoubleLineByMouseCommand::setIsPolygon(long polygon)
{
    doubleLineValues().setInteger(polygon, doubleLinePolygonKey);
}

bool KRVCreateDoubleLineByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    return widthFieldShouldEndEditing(control);
}

bool KRVCreateDoubleLineByMouseCommand::widthFieldShouldEndEditing(QLineEdit* control)
{
    // Other fields may end editing freely; the width field holds on until its text is a number.
    if (!control || control->objectName() != doubleLineWidthKey)
        return true;
    return KRVCreationLoop::typedValue(*control).has_value();
}

KRVCreateDoubleLineByMouseCommand::Key
KRVCreateDoubleLineByMouseCommand::switchOnKey(const pf::Event& key, bool stepsIndex)
{
    // Comes first so that a "1" or "2" meant for a text field is typed there instead of switching
    // the drawing.
    if (KRVCreationLoop::keyGoesToText(key))
        return Key::Other;
    if (key.characters == QLatin1String("1")) {
        // Any value other than 0 counts as on and goes back to 0.
        setIsPolygon(isPolygon() == 0 ? 1 : 0);
        return Key::SwitchedPolygon;
    }
    if (key.characters == QLatin1String("2")) {
        // The index cycles 0, 1, 2, 0. With stepsIndex false it stays put, yet the key still
        // reports SteppedIndex, so the caller does not treat it as an ordinary key.
        if (stepsIndex)
            setDoubleLineIndex((doubleLineIndex() + 1) % 3);
        return Key::SteppedIndex;
    }
    return Key::Other;
}

void KRVCreateDoubleLineByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                             KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    startBand();
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    const auto first = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    const auto second =
        std::dynamic_pointer_cast<KRVPolygon>(loop.addShape(KRVPolygon::className()));
    if (!first || !second)
        return;
    const KRVPoint origin = loop.pointOfEvent(*event);
    setOriginPoint(origin);
    loop.setStart(origin);
    // The segments take their real points at the first move.
    for (KRVPolygon* line : {first.get(), second.get()}) {
        // Two placeholders per line, because doubleLineSetSegment replaces points and does not
        // append any.
        line->outLine()->appendPoint(KRVPoint());
        line->outLine()->appendPoint(KRVPoint());
    }
    // Remembered so that a change of index can redraw without a mouse move; until the first move
    // it is the start point.
    KRVPoint lastMoved = origin;
    const auto showEdgesTo = [&](KRVPoint p) {
        // The edges have to be computed before they are read below. The index is fetched anew each
        // time, so a step by key counts at once.
        setDoubleLineEachPointsFromCurPoint(p, doubleLineIndex());
        doubleLineSetSegment(*first, edges().sPoint1(), edges().ePoint1());
        doubleLineSetSegment(*second, edges().sPoint2(), edges().ePoint2());
    };
    // Both segments from the start to p, as the line is kept.
    const auto endAt = [&](KRVPoint p) {
        showEdgesTo(p);
        return Step::Finish;
    };

    KRVCreationLoop::Hooks hooks;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint p) {
        showEdgesTo(p);
        lastMoved = p;
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint p) {
        // The first click's release only leaves the start in place; from the second on, a release
        // ends the line where it happens.
        return loop.clickCount() >= 2 ? endAt(p) : Step::Continue;
    };
    hooks.rightMouseDown = [&](const pf::Event& click, KRVPoint p) {
        // An empty result means the menu gave no end point, and drawing goes on.
        const std::optional<KRVPoint> end = endFromContextMenu(click, p, view);
        return end ? endAt(*end) : Step::Continue;
    };
    hooks.keyDown = [&](const pf::Event& key, KRVPoint) {
        switch (switchOnKey(key, true)) {
        case Key::Other:
            keyDown(key, view);
            break;
        case Key::SteppedIndex:
            showEdgesTo(lastMoved);
            break;
        // Needs no redraw: the switch is read only in finishLines, and both segments look the same
        // until then.
        case Key::SwitchedPolygon:
            break;
        }
        return Step::Continue;
    };
    if (!loop.run(hooks))
        return;
    finishLines(loop, first, second, [&] {
        // One band: start 1, end 1, end 2, start 2.
        KRVVertexes& band = *first->outLine();
        // The second edge is added end first, since start first would make the outline cross
        // itself. Edges (0, 0)-(10, 0) and (0, 2)-(10, 2) become (0, 0), (10, 0), (10, 2), (0, 2),
        // and closing the path supplies the last side.
        band.appendPoint(second->outLine()->pointAtIndex(1));
        band.appendPoint(second->outLine()->pointAtIndex(0));
        band.setIsPathClosed(true);
        return first;
    });
}

void KRVCreateDoubleLineByMouseCommand::finishLines(
    KRVCreationLoop& loop, const std::shared_ptr<KRVPolygon>& first,
    const std::shared_ptr<KRVPolygon>& second,
    const std::function<std::shared_ptr<KRVPolygon>()>& joined)
{
    // The first line stands for both here. Without extent the loop is finished with an empty list,
    // so neither line is added.
    if (!KRVCreationLoop::hasExtent(*first)) {
        loop.finishAdding({});
        return;
    }
    if (isPolygon() == 0) {
        loop.finishAdding({first, second});
        return;
    }
    // Called only when a band is wanted, because building it may alter the first line's outline,
    // which the two-line case above must add unchanged.
    const std::shared_ptr<KRVPolygon> result = joined();
    // The joined outline was changed after the last refresh, so the shape is refreshed again
    // before it is added.
    KRVCreationLoop::refreshShape(*result);
    loop.finishAdding({result});
}
