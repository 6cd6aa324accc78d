#pragma once

#include "ui/panels/KRVGradientDragView.h"

#include <QPainterPath>

// The gradient panel's editor view: the edit gradient over the whole view and, for a radial
// gradient, a cross at its centre that the user drags to move the centre. A double click fills
// the selected shapes with the edit gradient; a press elsewhere may start a drag of it.
//
// Positions are in the view's own coordinates with y growing upwards; the centre (rPosition)
// runs from −1 to 1 across each side, (0, 0) being the middle of the view.
class KRVGradientView : public KRVGradientDragView {
public:
    explicit KRVGradientView(QWidget* parent = nullptr);

    // The handle's displacement during a drag, in relative units; zero otherwise.
    QPointF offset() const { return m_offset; }
    // Where the edit gradient's centre is shown.
    QPointF handleCentre() const;
    // Within the 12 × 12 square about the centre of a gradient that is not linear.
    bool hitTestRelativeCursorAtPoint(QPointF point) const;
    void applyGradient();

    QPointF ownPoint(QPointF widgetPoint) const
    {
        return {widgetPoint.x(), height() - widgetPoint.y()};
    }
    QSize sizeHint() const override { return {100, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void trackHandle(QPointF widgetPoint);

    QPainterPath m_base;
    QPainterPath m_edge;
    QPointF m_offset;
    std::optional<QPointF> m_handlePress;
};
