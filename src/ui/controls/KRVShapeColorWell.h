#pragma once

#include "ui/controls/KRVColorWell.h"

#include <QPoint>

// The colour well of the attribute panels. Pressed, it pops up the shape colour grid hanging
// down and to the right from its centre, kept inside the screen; while it is held the cell
// under the pointer is highlighted. A release on a cell (or off the grid, taking the cell
// highlighted last) goes through setColor and lets the colour panel go; a release on the
// "show color panel" row under the grid connects the well alone to the colour panel and
// sends nothing. Crossing the row clears the highlight, so a release elsewhere after it gives
// no colour. The bevel is darker at the top while the well is connected to the panel.
class KRVShapeColorWell : public KRVColorWell {
    Q_OBJECT
public:
    explicit KRVShapeColorWell(QWidget* parent = nullptr);

    // The pop-up's top-left corner on screen while a pick runs.
    QPoint popUpTopLeft() const { return m_popUpTopLeft; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void trackTo(QPointF globalPoint);

    bool m_tracking = false;
    QPoint m_popUpTopLeft;
};
