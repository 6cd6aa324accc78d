#pragma once

#include "commands/core/KRVCommand.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

#include <memory>

class KRVSpline;

// Draws a Bezier spline anchor by anchor: each click adds an anchor, and dragging with the
// button held pulls its handles, the dragged one under the mouse and the other mirrored
// through the anchor. Letting go of "b" turns the newest anchor into a corner whose dragged
// handle moves alone (and back again). A double click or "finish" from the context menu ends
// the curve open; a click in the close square around the first anchor, once there are two,
// ends it with a smooth end and adds no anchor. The view shows the newest anchor's handles
// while the curve grows. Under Shift a dragged handle turns in 15-degree steps about its
// anchor.
class KRVCreateBezierPathCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateBezierPathCommand"); }

    KRVCreateBezierPathCommand();
    ~KRVCreateBezierPathCommand() override;

    // "remove just before control", a separator and "finish", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;

    // The menu's actions. Finishing ends the running curve once the menu has closed; removing
    // takes the newest anchor away (nothing while no curve is under way or only its first
    // anchor is left).
    void finishBezierPath() { m_canBreak = true; }
    void removeJustBeforeAnchor();

    // The close square: (section scale × 5) ÷ zoom, both factors in single precision first,
    // centred on the first anchor, in section millimetres.
    static KRVRect closeRectAroundPoint(KRVPoint first, double scaleFactor, double zoomFactor);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // The curve under creation; none between runs.
    std::shared_ptr<KRVSpline> m_creating;
    // Anchors in its outline.
    unsigned long m_count = 0;
    bool m_canBreak = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
