#pragma once

#include "ui/controls/KRVCellState.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;

// The look of the tool panel's and the inspector's buttons: a border with a light gradient
// while the mouse is inside the enabled button. The button's own drawing goes on top.
class KRVItemCell {
public:
    // The button the cell draws; redrawn when the border comes or goes.
    void setControlView(QWidget* view) { m_controlView = view; }
    bool showBorder() const { return m_showBorder; }
    void mouseEntered();
    void mouseExited();

    void drawWithFrame(QPainter& painter, const QRectF& frame, const KRVCellState& state) const;

private:
    QPointer<QWidget> m_controlView;
    bool m_showBorder = false;
};
