#pragma once

#include <QCursor>
#include <QPoint>
#include <QSize>

// The application's own cursors. Each is made from its bundle image on first use and kept
// for the life of the process: every call answers the same cursor. Hot spots are worked
// out from the image's size, from its top-left corner (Qt's origin as well).
//
// A missing image gives the arrow, so that a broken bundle costs a picture, not a tool.
class KRVCursor {
public:
    static const QCursor& mouseDragCursor();
    static const QCursor& zoomInCursor();
    static const QCursor& zoomOutCursor();
    static const QCursor& creationCursor();
    static const QCursor& creationOnSnapCursor();
    static const QCursor& resizeCursor();
    static const QCursor& disposeCursor();
    static const QCursor& pointedHandCursor();
    static const QCursor& selectElementCursor();
    static const QCursor& eyedropperCursor();
    static const QCursor& fillBucketCursor();

    // The hot spot of an image of the size at the fractions of its width and height from
    // the top-left corner, to the nearest pixel.
    static QPoint hotSpot(QSize imageSize, double xFraction, double yFraction);
};
