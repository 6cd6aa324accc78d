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
    // Gives a pop-up or a button this look: flat, with the border only while the mouse is
    // inside. The cell lives as long as the control; cellOfControl finds it.
    static void setShowsBorderOnlyWhileMouseInside(QWidget& control);
    static const KRVItemCell* cellOfControl(const QWidget& control);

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
