#include "commands/create/KRVReferencePlacement.h"

#include "commands/core/KRVCommand.h"

KRVReferencePlacement::KRVReferencePlacement(KRVPoint start, const KRVSize& size,
                                             std::function<void(KRVPoint origin)> layAt)
    : m_size(size), m_layAt(std::move(layAt)), m_last(start)
{
}

void KRVReferencePlacement::lay()
{
    KRVRect rect{{0, 0, 0}, m_size};
    KRVCommand::changeRectByIndex(m_index, rect);
    m_layAt(KRVMakePoint(m_last.x + rect.origin.x, m_last.y + rect.origin.y));
}

void KRVReferencePlacement::step(int by)
{
    const int count = int(positions);
    m_index = quint32(((int(m_index) + by) % count + count) % count);
    lay();
}

KRVCreationLoop::Hooks KRVReferencePlacement::hooks(KRVCommand& command, KRVDrawingView* view)
{
    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [this](const pf::Event&, KRVPoint point) {
        m_last = point;
        m_placed = true;
        lay();
    };
    hooks.keyDown = [this, &command, view](const pf::Event& key, KRVPoint) {
        if (key.keyCode == Qt::Key_Tab)
            step(1);
        else
            command.keyDown(key, view);
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseDown = [this](const pf::Event&, KRVPoint) {
        m_pressed = true;
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseUp = [this](const pf::Event&, KRVPoint point) {
        // Any click drops the figure, the mouse moved or not; only a release whose press came
        // before placing began (the figure never having followed the mouse) does not.
        if (!m_placed && !m_pressed)
            return KRVCreationLoop::Step::Continue;
        m_last = point;
        lay();
        return KRVCreationLoop::Step::Finish;
    };
    return hooks;
}
