#include "ui/controls/KRVRectInVisibleFrame.h"

#include <QScreen>

QRect KRVRectInVisibleFrame(const QRect& visibleFrame, const QRect& rect)
{
    QRect moved = rect;
    const int visibleRight = visibleFrame.x() + visibleFrame.width();
    const int visibleBottom = visibleFrame.y() + visibleFrame.height();
    if (rect.x() + rect.width() > visibleRight)
        moved.moveLeft(visibleRight - rect.width());
    else if (rect.x() < visibleFrame.x())
        moved.moveLeft(visibleFrame.x());
    if (rect.y() < visibleFrame.y())
        moved.moveTop(visibleFrame.y());
    else if (rect.y() + rect.height() > visibleBottom)
        moved.moveTop(visibleBottom - rect.height());
    return moved;
}

QRect KRVRectInVisibleFrame(const QScreen* screen, const QRect& rect)
{
    return screen ? KRVRectInVisibleFrame(screen->availableGeometry(), rect) : rect;
}
