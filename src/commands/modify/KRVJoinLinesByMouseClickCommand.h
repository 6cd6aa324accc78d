#pragma once

#include "commands/core/KRVCommand.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

// Joins a line to a second line, polygon edge or rectangle side by a drag from the first to
// the second: the ends go to the crossing of their infinite lines, and where a segment
// crosses the other line the part the drag started or ended on is cut away. Both lines
// change (an L join) unless the T join is chosen from the context menu during the drag,
// which changes the first line only and ends the drag at once; a second shape that is no
// line never changes.
class KRVJoinLinesByMouseClickCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVJoinLinesByMouseClickCommand"); }

    KRVJoinLinesByMouseClickCommand();
    ~KRVJoinLinesByMouseClickCommand() override;

    // The end on the same side of base as judgePoint: point1 when (judgePoint - base) and
    // (point1 - base) point the same way (a positive dot product), else point2.
    static KRVPoint nearPointAtBase(KRVPoint base, KRVPoint judgePoint, KRVPoint point1,
                                    KRVPoint point2);
    // The end nearer to base: point1 when strictly nearer, else point2.
    static KRVPoint nearPointAtBase(KRVPoint base, KRVPoint point1, KRVPoint point2);

    // "TtypeCross", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;
    // The menu's action: the running drag ends now, as a T join.
    void TtypeCross();
    bool isTtypeCross() const { return m_isTtypeCross; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    bool m_isTtypeCross = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
