#pragma once

#include <QRectF>

class QPainter;

// The drawer button's look: a light rounded frame over the button's own drawing, whatever
// its state.
class KRVDrawerIndicatorCell {
public:
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;
};
