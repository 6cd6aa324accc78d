#pragma once

#include "commands/core/KRVCommand.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

#include <memory>

class KRVCreationCloseArea;
class KRVPolygon;

// Draws a polyline point by point: each click fixes a point and a rubber point follows the
// mouse. A double click or "finish" from the context menu ends the outline open; a click in
// the close square around the start, once two points are fixed after it, ends it closed
// without adding a point. "remove just before point" takes back the last fixed point. Return
// ends nothing. Under Shift each point turns in 15-degree steps about the previous fixed one.
class KRVCreatePolygonByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreatePolygonByMouseCommand"); }

    KRVCreatePolygonByMouseCommand();
    ~KRVCreatePolygonByMouseCommand() override;

    // "remove just before point", a separator and "finish", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;

    // The menu's actions. Finishing ends the running outline open once the menu has closed;
    // removing drops the rubber point, so that the next move drags the last fixed point
    // (nothing while no outline is under way or only its start is left).
    void finishPolygon() { m_canBreak = true; }
    void removeJustBeforePoint();

    // The close square: 5 × (section scale ÷ zoom), the quotient in single precision,
    // centred on the start, in section millimetres.
    static KRVRect closeRectAroundPoint(KRVPoint start, double scaleFactor, double zoomFactor);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // The outline under creation; none between runs.
    std::shared_ptr<KRVPolygon> m_creating;
    bool m_canBreak = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
