#include "platform/CursorStack.h"

#include <QGuiApplication>
#include <QPixmap>

namespace pf {

namespace {

struct CursorStackState {
    int depth = 0;
    std::optional<QCursor> setCursor;
};

CursorStackState& cursorStackState()
{
    static CursorStackState state;
    return state;
}

} // namespace

void CursorStack::push(const QCursor& cursor)
{
    QGuiApplication::setOverrideCursor(cursor);
    CursorStackState& state = cursorStackState();
    ++state.depth;
    state.setCursor.reset();
}

void CursorStack::pop()
{
    CursorStackState& state = cursorStackState();
    if (state.depth == 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --state.depth;
}

void CursorStack::popIfCurrent(const QCursor& cursor)
{
    const std::optional<QCursor> shown = currentCursor();
    if (shown && isSameCursor(*shown, cursor))
        pop();
}

void CursorStack::set(const QCursor& cursor)
{
    CursorStackState& state = cursorStackState();
    if (state.depth > 0)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        state.setCursor = cursor;
}

std::optional<QCursor> CursorStack::currentCursor()
{
    const CursorStackState& state = cursorStackState();
    if (state.depth > 0) {
        if (const QCursor* top = QGuiApplication::overrideCursor())
            return *top;
    }
    return state.setCursor;
}

int CursorStack::depth()
{
    return cursorStackState().depth;
}

bool CursorStack::isSameCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    if (a.shape() != Qt::BitmapCursor)
        return true;
    return a.pixmap().cacheKey() == b.pixmap().cacheKey() && a.hotSpot() == b.hotSpot();
}

} // namespace pf
