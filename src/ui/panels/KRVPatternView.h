#pragma once

#include "ui/panels/KRVGradientDragView.h"

// The gradient panel's swatch view: the edit gradient inside a grey frame, and a drag source
// of it. Only patterns (and the loss of the edit gradient) repaint it.
class KRVPatternView : public KRVGradientDragView {
public:
    explicit KRVPatternView(QWidget* parent = nullptr);

    void editGradientDidChange() override;
    QSize sizeHint() const override { return {60, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
