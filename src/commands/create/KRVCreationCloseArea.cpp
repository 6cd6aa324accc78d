#include "commands/create/KRVCreationCloseArea.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/CursorStack.h"
#include "view/KRVCursor.h"

KRVCreationCloseArea::~KRVCreationCloseArea()
{
    restoreCursor();
}

bool KRVCreationCloseArea::contains(KRVPoint p) const
{
    return KRVPointInRect(p, m_rect);
}

void KRVCreationCloseArea::judgeClosePoint(KRVPoint p, unsigned long count)
{
    const QCursor& onSnap = KRVCursor::creationOnSnapCursor();
    const std::optional<QCursor> current = pf::CursorStack::currentCursor();
    const bool showing = current && pf::CursorStack::isSameCursor(*current, onSnap);
    if (count > 1 && contains(p)) {
        if (!showing) {
            pf::CursorStack::push(onSnap);
            m_pushed = true;
        }
    } else {
        restoreCursor();
    }
}

void KRVCreationCloseArea::restoreCursor()
{
    // Only what this area pushed: a creation-on-snap cursor below it belongs to someone else.
    if (!m_pushed)
        return;
    pf::CursorStack::pop();
    m_pushed = false;
}
