#pragma once

#include "commands/core/KRVCommand.h"
#include "commands/create/KRVDoubleLineEdges.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

#include <optional>

// What the tools that draw a straight band by click, move, click share: the band's two edges
// placed about the picked line (KRVDoubleLineEdges), with the width and placement each tool
// keeps in the command panel, and the context menu that ends the band vertically or
// horizontally from its start.
class KRVCreateBandByMouseCommand : public KRVCommand {
public:
    KRVCreateBandByMouseCommand();
    ~KRVCreateBandByMouseCommand() override;

    // "vertical only" and "horizontal only", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;

    void setOriginPoint(KRVPoint origin) { m_edges.setOriginPoint(origin); }
    // Both edges from the origin to c, the tool's width apart, placed by the index.
    void setDoubleLineEachPointsFromCurPoint(KRVPoint c, long index);
    const KRVDoubleLineEdges& edges() const { return m_edges; }

    // The menu's actions: the band under creation ends on the start's x or y.
    void reflectOnlyVirticalValue() { m_xOnlyVirticalValue = true; }
    void reflectOnlyHorizontalValue() { m_xOnlyHorizontalValue = true; }

protected:
    // The distance between the edges, from the command panel.
    virtual double bandWidth() const = 0;

    // A new band: the menu's choices cleared, the edges and origin back to (0, 0, 0).
    void startBand();
    // The right click at p: the view shows the context menu; the end the chosen item puts on
    // the start's x or y, none when no item was chosen.
    std::optional<KRVPoint> endFromContextMenu(const pf::Event& click, KRVPoint p,
                                               KRVDrawingView* view);

private:
    KRVDoubleLineEdges m_edges;
    bool m_xOnlyVirticalValue = false;
    bool m_xOnlyHorizontalValue = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
