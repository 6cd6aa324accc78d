#pragma once

#include "commands/core/KRVCommand.h"
#include "platform/ApplicationOwned.h"

#include <QMenu>

// Moves the selected points of the polygon or spline edited in the view by a line dragged in
// the view (snapped at both ends). The context menu during the drag ends it keeping only the
// vertical or only the horizontal part of the move.
class KRVEditPolygonMoveElementByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVEditPolygonMoveElementByMouseCommand"); }

    KRVEditPolygonMoveElementByMouseCommand();
    ~KRVEditPolygonMoveElementByMouseCommand() override;

    QMenu* commandContextMenu(KRVDrawingView* view) override;
    void reflectOnlyVirticalValue();
    void reflectOnlyHorizontalValue();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    bool m_xOnlyVirticalValue = false;
    bool m_xOnlyHorizontalValue = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
