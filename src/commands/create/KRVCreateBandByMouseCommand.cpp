/*
 * Holds the state shared by the band tools: the edges and the two flags set by the context menu's
 * actions. A tool calls startBand before each band, since nothing else here clears the flags.
 */
#include "commands/create/KRVCreateBandByMouseCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "view/KRVCursor.h"

KRVCreateBandByMouseCommand::KRVCreateBandByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreateBandByMouseCommand::~KRVCreateBandByMouseCommand() = default;

QMenu* KRVCreateBandByMouseCommand::commandContextMenu(KRVDrawingView*)
{
    if (!m_contextMenu.get())
        m_contextMenu.reset(KRVMakeAxisOnlyMenu([this] { reflectOnlyVirticalValue(); },
                                                [this] { reflectOnlyHorizontalValue(); }));
    return m_contextMenu.get();
}

void KRVCreateBandByMouseCommand::setDoubleLineEachPointsFromCurPoint(KRVPoint c, long index)
{
    m_edges.setDoubleLineEachPointsFromCurPoint(c, index, bandWidth());
}

void KRVCreateBandByMouseCommand::startBand()
{
    m_xOnlyVirticalValue = false;
    m_xOnlyHorizontalValue = false;
    m_edges.reset();
}

std::optional<KRVPoint> KRVCreateBandByMouseCommand::endFromContextMenu(const pf::Event& click,
                                                                        KRVPoint p,
                                                                        KRVDrawingView* view)
{
    // The flags are read only after this call, during which a chosen item sets one. From an origin
    // of (2, 3), a click at (8, 9) ends the band at (2, 9) for vertical or (8, 3) for horizontal;
    // vertical is tested first.
    rightMouseDown(click, view);
    const KRVPoint origin = m_edges.origin();
    if (m_xOnlyVirticalValue)
        return KRVMakePoint(origin.x, p.y);
    if (m_xOnlyHorizontalValue)
        return KRVMakePoint(p.x, origin.y);
    return std::nullopt;
}
