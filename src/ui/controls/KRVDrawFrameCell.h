#pragma once

#include "platform/Color.h"

#include <QGradientStops>
#include <QRectF>

class QComboBox;
class QPainter;
class QWidget;

// The framed look of the palettes' pop-ups: a rounded frame over a one-pixel base line and a
// light gradient inside, paler while the pop-up is disabled. The pop-up's title and arrow go on
// top.
class KRVDrawFrameCell {
public:
    // Gives the pop-up this look in place of the style's bezel. The cell lives as long as the
    // pop-up; cellOfControl finds it.
    static void frameControl(QComboBox& popUp);
    static const KRVDrawFrameCell* cellOfControl(const QWidget& control);
    // Every pop-up of the window gets the look; the editable ones (number fields with a list)
    // are fields, not pop-ups, and keep theirs.
    static void frameEveryPopUp(QWidget& window);

    struct Colors {
        pf::Color base;
        pf::Color frame;
        QGradientStops gradient;
    };
    static Colors normalColors();
    static Colors paleColors();

    void drawWithFrame(QPainter& painter, const QRectF& frame, bool enabled) const;
};
