#include "commands/create/KRVCreateLeaderNoteByMouseCommand.h"

#include "annotations/KRVLeaderNote.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "shapes/KRVDrawingView.h"
#include "ui/palettes/KRVRequestStringPaletteController.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

#include <QScopeGuard>

KRVCreateLeaderNoteByMouseCommand::KRVCreateLeaderNoteByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreateLeaderNoteByMouseCommand::~KRVCreateLeaderNoteByMouseCommand() = default;

QString KRVCreateLeaderNoteByMouseCommand::shapeClassName() const
{
    return KRVLeaderNote::className();
}

long KRVCreateLeaderNoteByMouseCommand::paletteWindowType() const
{
    return KRVRequestStringPaletteController::leaderNoteWindow;
}

// A note lays its text out from the start of its last leg unless its arrangement names the
// leg's far end (the third column: 3, 6, 9); on a leader of two points that start is the
// arrow, so the text would stand at the wrong end.
void KRVCreateLeaderNoteByMouseCommand::prepareShape(KRVLeaderShape& shape) const
{
    const int arrangement = shape.stringArrangement();
    const int aboveRow = 2;
    const int row = arrangement >= 1 && arrangement <= 9 ? (arrangement - 1) / 3 : aboveRow;
    shape.setStringArrangement(3 * row + 3);
}

QMenu* KRVCreateLeaderNoteByMouseCommand::commandContextMenu(KRVDrawingView*)
{
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    m_contextMenu.reset(KRVMakePointByPointContextMenu([this] { removeJustBeforePoint(); },
                                                       [this] { finishPolygon(); }));
    return m_contextMenu.get();
}

void KRVCreateLeaderNoteByMouseCommand::removeJustBeforePoint()
{
    if (!m_creating)
        return;
    KRVVertexes& leader = *m_creating->vertexes();
    if (leader.count() == 0 || leader.lastIndex() == 0)
        return;
    leader.removePointAtIndex(leader.lastIndex());
    m_creating->makeRealBounds();
    m_creating->didChangeBounds();
}

void KRVCreateLeaderNoteByMouseCommand::setValueToNewObject(KRVLeaderShape& shape, KRVPoint point,
                                                            KRVDrawingView* view, bool shift) const
{
    KRVVertexes& leader = *shape.vertexes();
    // Without a fixed point there is no leader to lengthen.
    if (leader.count() == 0)
        return;
    if (leader.lastIndex() == 0)
        leader.appendPoint(point);
    const KRVPoint fixed = leader.pointAtIndex(leader.lastIndex() - 1);
    if (shift)
        if (const KRVSnapMark* mark = view ? view->snapMark() : nullptr)
            point = mark->snapOnAngle(fixed, point);
    leader.replacePointAtIndex(leader.lastIndex(), point);
    if (textFollowsLastLeg())
        shape.setStringAngle(KRVAngleOfLine(fixed, point));
}

void KRVCreateLeaderNoteByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                             KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    m_canBreak = false;
    KRVCreationLoop loop(*this, view, shapeClassName());
    m_creating = std::dynamic_pointer_cast<KRVLeaderShape>(loop.shape());
    if (!m_creating)
        return;
    const auto clear = qScopeGuard([this] { m_creating.reset(); });
    KRVLeaderShape& shape = *m_creating;
    prepareShape(shape);
    shape.setVisible(false);

    KRVRequestStringPaletteController& palette =
        KRVRequestStringPaletteController::sharedRequestStringPaletteController();
    palette.setWindowType(paletteWindowType());
    // Cancel: leaving the loop unfinished drops the shape.
    if (palette.runModal() == KRVNumericPaletteController::cancelCode)
        return;
    shape.setNumberString(palette.requestString());
    shape.setIsNumberString(true);
    takePaletteValues(shape, palette);

    KRVVertexes& leader = *shape.vertexes();
    // Leader points clicked so far, and the last of them.
    unsigned long clicked = 0;
    KRVPoint lastClicked;
    const auto pointOf = [&](const pf::Event& e, KRVPoint point) {
        const KRVSnapMark* mark = view->snapMark();
        return e.isShiftDown() && clicked > 0 && mark ? mark->snapOnAngle(lastClicked, point)
                                                      : point;
    };
    const auto follow = [&](const pf::Event& e, KRVPoint point) {
        setValueToNewObject(shape, point, view, e.isShiftDown());
        KRVCreationLoop::refreshShape(shape);
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.returnEnds = false;
    hooks.leftMouseDown = [&](const pf::Event& click, KRVPoint mouse) {
        const KRVPoint point = pointOf(click, mouse);
        if (click.clickCount >= 2) {
            // The first click of the double click added a point where the second lands.
            stopPeriodicEventsAtView(view);
            if (leader.count() > 0)
                leader.removePointAtIndex(leader.lastIndex());
            follow(click, point);
            return Step::Finish;
        }
        leader.appendPoint(point);
        lastClicked = point;
        ++clicked;
        return Step::Continue;
    };
    hooks.leftMouseUp = [](const pf::Event&, KRVPoint) { return Step::Continue; };
    hooks.mouseMoved = [&](const pf::Event& move, KRVPoint mouse) {
        if (clicked == 0)
            return;
        shape.setVisible(true);
        follow(move, pointOf(move, mouse));
    };
    hooks.rightMouseDown = [&](const pf::Event& click, KRVPoint) {
        rightMouseDown(click, view);
        return m_canBreak ? Step::Finish : Step::Continue;
    };
    if (!loop.run(hooks))
        return;
    // A leader ended without a move after its first click was never shown: it must not join
    // the sheet unseen.
    shape.setVisible(true);
    loop.finish();
}
