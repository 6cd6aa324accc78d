#pragma once

#include "platform/Color.h"

#include <QGradientStops>
#include <QRectF>

class QPainter;

// The framed look of the palettes' pop-ups: a rounded frame over a one-pixel base line and a
// light gradient inside, paler while the pop-up is disabled. The pop-up's own drawing goes on
// top.
class KRVDrawFrameCell {
public:
    struct Colors {
        pf::Color base;
        pf::Color frame;
        QGradientStops gradient;
    };
    static Colors normalColors();
    static Colors paleColors();

    void drawWithFrame(QPainter& painter, const QRectF& frame, bool enabled) const;
};
