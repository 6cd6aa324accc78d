#pragma once

#include "ui/panels/KRVGradientDragView.h"

// The gradient panel's swatch view: the edit gradient inside a grey frame, and a drag source
// of it. It stands beside the editor view whatever the gradient's type, so every change of the
// edit gradient repaints it: one that kept a linear gradient's old look would show another
// gradient, or nothing when none was edited before.
class KRVPatternView : public KRVGradientDragView {
public:
    explicit KRVPatternView(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {60, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
