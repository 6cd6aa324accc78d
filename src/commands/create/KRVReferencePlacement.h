#pragma once

#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVPoint.h"

#include <QtGlobal>

#include <functional>

class KRVCommand;
class KRVDrawingView;

// A figure of a given size that hangs on the mouse by one of the nine reference positions of
// its bounds (KRVCommand::changeRectByIndex, the centre first): Tab steps to the next, and
// a click drops it at the mouse, whether the mouse has moved or not. Until the first move it
// hangs from the point placing began at.
class KRVReferencePlacement {
public:
    static constexpr quint32 positions = 9;

    // layAt puts the figure's lower-left corner at the point and redraws it; size is read
    // whenever the figure is laid, so a tool may change it while placing.
    KRVReferencePlacement(KRVPoint start, const KRVSize& size,
                          std::function<void(KRVPoint origin)> layAt);

    quint32 referenceIndex() const { return m_index; }
    // Lays the figure by the current position at the last point.
    void lay();
    // Steps forward (1) or back (-1) through the positions and lays the figure again.
    void step(int by);

    // The loop's hooks for the above: moves, Tab, the dropping release; other keys go to the
    // command's keyDown.
    KRVCreationLoop::Hooks hooks(KRVCommand& command, KRVDrawingView* view);

private:
    const KRVSize& m_size;
    std::function<void(KRVPoint)> m_layAt;
    KRVPoint m_last;
    quint32 m_index = 0;
    bool m_placed = false;
    bool m_pressed = false;
};
